/*
 * Typed handles naming each element of the ZPMZ title page by its name in the page layout; the
 * type parameter fixes which kind of element page[] returns for it, so a label handle cannot reach
 * a picture. The groups follow how fill treats them: the frame and logo, fixed texts, values
 * written at every print, the credit line, and the acknowledgement block whose labels are enabled
 * together.
 */
#pragma once

#include "reportelements.h"

#include <array>

// The elements of the ZPMZ title page by their names in its layout.
namespace ZpmzElements {

// The header frame, drawn under everything else, and the logo box.
inline constexpr ElementId<VectorPicture> QRImage1{"QRImage1"};
// Receives a copy of the main window's logo at every fill.
inline constexpr ElementId<Picture> QRImagelogo{"QRImagelogo"};

// Fixed texts.
inline constexpr ElementId<TextLabel> QRLabel12{"QRLabel12"};
inline constexpr ElementId<TextLabel> QRLabel3{"QRLabel3"};
inline constexpr ElementId<TextLabel> QRLabel13{"QRLabel13"};
inline constexpr ElementId<TextLabel> QRLabel28{"QRLabel28"};
inline constexpr ElementId<TextLabel> QRLabel30{"QRLabel30"};
inline constexpr ElementId<TextLabel> QRLabel2{"QRLabel2"};
inline constexpr ElementId<TextLabel> QRLabel27{"QRLabel27"};
inline constexpr ElementId<TextLabel> QRLabel26{"QRLabel26"};
inline constexpr ElementId<TextLabel> QRLabel14{"QRLabel14"};
inline constexpr ElementId<TextLabel> QRLabel25{"QRLabel25"};
inline constexpr ElementId<TextLabel> QRLabel10{"QRLabel10"};
inline constexpr ElementId<TextLabel> QRLabel16{"QRLabel16"};
inline constexpr ElementId<TextLabel> QRLabel24{"QRLabel24"};
inline constexpr ElementId<TextLabel> QRLabel31{"QRLabel31"};
// QRLabel33 to QRLabel37 belong to acknowledgementBlock, so whether they print follows its enabled
// flag.
inline constexpr ElementId<TextLabel> QRLabel33{"QRLabel33"};
inline constexpr ElementId<TextLabel> QRLabel34{"QRLabel34"};
inline constexpr ElementId<TextLabel> QRLabel35{"QRLabel35"};
inline constexpr ElementId<TextLabel> QRLabel36{"QRLabel36"};
inline constexpr ElementId<TextLabel> QRLabel37{"QRLabel37"};

// Texts filled in at every print.
inline constexpr ElementId<TextLabel> Qrlabelrok{"Qrlabelrok"};
// Each of these gets its text in fill's value table with its own size and the right edge of its
// box.
inline constexpr ElementId<TextLabel> QRLabelkraj{"QRLabelkraj"};
inline constexpr ElementId<TextLabel> QRLabelcz1{"QRLabelcz1"};
inline constexpr ElementId<TextLabel> QRLabelcz2{"QRLabelcz2"};
inline constexpr ElementId<TextLabel> QRLabelcz3{"QRLabelcz3"};
inline constexpr ElementId<TextLabel> QRLabelcz4{"QRLabelcz4"};
inline constexpr ElementId<TextLabel> QRLabelcz5{"QRLabelcz5"};
inline constexpr ElementId<TextLabel> QRLabelkp{"QRLabelkp"};
inline constexpr ElementId<TextLabel> QRLabelob{"QRLabelob"};
inline constexpr ElementId<TextLabel> QRLabelku{"QRLabelku"};
inline constexpr ElementId<TextLabel> QRLabelcgp{"QRLabelcgp"};
inline constexpr ElementId<TextLabel> QRLabelcku1{"QRLabelcku1"};
inline constexpr ElementId<TextLabel> QRLabelcku2{"QRLabelcku2"};
inline constexpr ElementId<TextLabel> QRLabelcku3{"QRLabelcku3"};
inline constexpr ElementId<TextLabel> QRLabelcku4{"QRLabelcku4"};
inline constexpr ElementId<TextLabel> QRLabelcku5{"QRLabelcku5"};
inline constexpr ElementId<TextLabel> QRLabelcku6{"QRLabelcku6"};
// Set in 7 pt when CheckBox18 is ticked, otherwise 10 pt.
inline constexpr ElementId<TextLabel> QRLabelkm{"QRLabelkm"};
// Set in 6 pt when CheckBox17 is ticked, otherwise 10 pt.
inline constexpr ElementId<TextLabel> QRLabelzam{"QRLabelzam"};
// This and QRLabelzdp2 have their tops set to 210 and 220 report pixels at each fill and always
// share one size.
inline constexpr ElementId<TextLabel> QRLabelzdp{"QRLabelzdp"};
inline constexpr ElementId<TextLabel> QRLabelzdp2{"QRLabelzdp2"};
inline constexpr ElementId<TextLabel> QRLabeldz{"QRLabeldz"};
// QRLabel32 and QRLabel29 are filled values and also members of acknowledgementBlock, so they
// print only with that block.
inline constexpr ElementId<TextLabel> QRLabel32{"QRLabel32"};
inline constexpr ElementId<TextLabel> QRLabel29{"QRLabel29"};
// Its caption is the formatted date only when CheckBox23 is ticked and the date is valid;
// otherwise it is empty.
inline constexpr ElementId<TextLabel> QRLabel38{"QRLabel38"};

// The credit line.
inline constexpr ElementId<TextLabel> QRLabel1{"QRLabel1"};

// The eight labels of the acknowledgement block, printed only when enabled.
inline constexpr std::array acknowledgementBlock{QRLabel33, QRLabel34, QRLabel35, QRLabel32,
                                                 QRLabel36, QRLabel29, QRLabel37, QRLabel38};

} // namespace ZpmzElements
