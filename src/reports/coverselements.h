#pragma once

#include "reportelements.h"

// The elements of the covers by their names in the layout; the A3 and the
// A4 covers have the same ones.
namespace CoversElements {

inline constexpr ElementId<Picture> QRImagelogo2{"QRImagelogo2"};

// The captions and the values beside them.
inline constexpr ElementId<TextLabel> okres{"okres"};
inline constexpr ElementId<TextLabel> QRLabelkp{"QRLabelkp"};
inline constexpr ElementId<TextLabel> obec{"obec"};
inline constexpr ElementId<TextLabel> QRLabelob{"QRLabelob"};
inline constexpr ElementId<TextLabel> kat{"kat"};
inline constexpr ElementId<TextLabel> QRLabelku{"QRLabelku"};
inline constexpr ElementId<TextLabel> km{"km"};
inline constexpr ElementId<TextLabel> QRLabelkm{"QRLabelkm"};
inline constexpr ElementId<TextLabel> cgp{"cgp"};
inline constexpr ElementId<TextLabel> QRLabelcgp{"QRLabelcgp"};
inline constexpr ElementId<TextLabel> obj{"obj"};
inline constexpr ElementId<TextLabel> QRLabelobj{"QRLabelobj"};
inline constexpr ElementId<TextLabel> dz{"dz"};

// The purpose, in a box where its words wrap.
inline constexpr ElementId<TextMemo> QRMemodz{"QRMemodz"};

// The logo line and the credit line.
inline constexpr ElementId<TextLabel> QRLabel1{"QRLabel1"};
inline constexpr ElementId<TextLabel> QRLabel2{"QRLabel2"};

} // namespace CoversElements
