/*
 * Gives each element of the application page a name typed by the kind of element added under it: a
 * VectorPicture for the form drawing and TextLabel for the values, the X marks and the credit
 * line. addApplicationElements adds them in exactly the order declared here, the picture first,
 * and fillApplicationPage later reaches the labels again through the same ids. Being inline
 * constexpr, each id is one object shared by every file that includes this header.
 */
#pragma once

#include "reportelements.h"

// The elements of the application page by their names in its layout.
namespace ApplicationElements {

// The drawing of the official form, under everything else.
inline constexpr ElementId<VectorPicture> QRImage1{"QRImage1"};

// The values, in overlay order.
inline constexpr ElementId<TextLabel> QRLabel13{"QRLabel13"};
inline constexpr ElementId<TextLabel> QRLabel14{"QRLabel14"};
// The number in a name says nothing about position: QRLabel2 (Editcgp) comes before QRLabel1
// (Comboku), matching the values table in applicationpage.cpp.
inline constexpr ElementId<TextLabel> QRLabel2{"QRLabel2"};
inline constexpr ElementId<TextLabel> QRLabel1{"QRLabel1"};
inline constexpr ElementId<TextLabel> QRLabel3{"QRLabel3"};
inline constexpr ElementId<TextLabel> QRLabel6{"QRLabel6"};
inline constexpr ElementId<TextLabel> QRLabel16{"QRLabel16"};
inline constexpr ElementId<TextLabel> QRLabel15{"QRLabel15"};
inline constexpr ElementId<TextLabel> QRLabel8{"QRLabel8"};
inline constexpr ElementId<TextLabel> QRLabel4{"QRLabel4"};
inline constexpr ElementId<TextLabel> QRLabel7{"QRLabel7"};
inline constexpr ElementId<TextLabel> QRLabel17{"QRLabel17"};
inline constexpr ElementId<TextLabel> QRLabel9{"QRLabel9"};
inline constexpr ElementId<TextLabel> QRLabel5{"QRLabel5"};
inline constexpr ElementId<TextLabel> QRLabel10{"QRLabel10"};
inline constexpr ElementId<TextLabel> QRLabel11{"QRLabel11"};
inline constexpr ElementId<TextLabel> QRLabel19{"QRLabel19"};
inline constexpr ElementId<TextLabel> QRLabel20{"QRLabel20"};
// QRLabel36 opens section III with the authorised person's surname (Editprijmeni2); QRLabel19 and
// QRLabel20 before it close section II.
inline constexpr ElementId<TextLabel> QRLabel36{"QRLabel36"};
inline constexpr ElementId<TextLabel> QRLabel21{"QRLabel21"};
inline constexpr ElementId<TextLabel> QRLabel22{"QRLabel22"};
inline constexpr ElementId<TextLabel> QRLabel23{"QRLabel23"};
inline constexpr ElementId<TextLabel> QRLabel24{"QRLabel24"};
inline constexpr ElementId<TextLabel> QRLabel25{"QRLabel25"};
inline constexpr ElementId<TextLabel> QRLabel27{"QRLabel27"};
inline constexpr ElementId<TextLabel> QRLabel28{"QRLabel28"};
// QRLabel12 holds the authorised person's part of municipality (Editcastobce2), despite its low
// number.
inline constexpr ElementId<TextLabel> QRLabel12{"QRLabel12"};
inline constexpr ElementId<TextLabel> QRLabel26{"QRLabel26"};
inline constexpr ElementId<TextLabel> QRLabel29{"QRLabel29"};
inline constexpr ElementId<TextLabel> QRLabel30{"QRLabel30"};
inline constexpr ElementId<TextLabel> QRLabel31{"QRLabel31"};
// QRLabel48 is the signature line (Edit1), placed between the date and the number of copies.
inline constexpr ElementId<TextLabel> QRLabel48{"QRLabel48"};
inline constexpr ElementId<TextLabel> QRLabel32{"QRLabel32"};
inline constexpr ElementId<TextLabel> QRLabel33{"QRLabel33"};
inline constexpr ElementId<TextLabel> QRLabel37{"QRLabel37"};
inline constexpr ElementId<TextLabel> QRLabel34{"QRLabel34"};
inline constexpr ElementId<TextLabel> QRLabel35{"QRLabel35"};

// The "X" marks of the check squares, in overlay order.
inline constexpr ElementId<TextLabel> QRLabel38{"QRLabel38"};
inline constexpr ElementId<TextLabel> QRLabel39{"QRLabel39"};
inline constexpr ElementId<TextLabel> QRLabel40{"QRLabel40"};
// QRLabel42 crosses CheckBox6's square and QRLabel41 CheckBox8's, hence the swapped numbers.
inline constexpr ElementId<TextLabel> QRLabel42{"QRLabel42"};
inline constexpr ElementId<TextLabel> QRLabel41{"QRLabel41"};
inline constexpr ElementId<TextLabel> QRLabel43{"QRLabel43"};
inline constexpr ElementId<TextLabel> QRLabel44{"QRLabel44"};
inline constexpr ElementId<TextLabel> QRLabel45{"QRLabel45"};
inline constexpr ElementId<TextLabel> QRLabel46{"QRLabel46"};
// The last mark, for CheckBox20.
inline constexpr ElementId<TextLabel> QRLabel47{"QRLabel47"};

// The credit line.
inline constexpr ElementId<TextLabel> QRLabel18{"QRLabel18"};

} // namespace ApplicationElements
