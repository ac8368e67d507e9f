/*
 * Turns report font descriptions into Qt fonts, taking the family that is actually installed
 * before applying the size and style.
 */
#include "reportfont.h"

#include "fontfamilies.h"

namespace ReportFonts {

QString resolvedFamily(const QString& family)
{
    return FontFamilies::installed(family);
}

QFont font(const TextFont& textFont)
{
    QFont result(resolvedFamily(textFont.family));
    result.setPointSizeF(textFont.pointSize);
    result.setBold(textFont.bold);
    result.setItalic(textFont.italic);
    result.setUnderline(textFont.underline);
    result.setKerning(false);
    result.setHintingPreference(QFont::PreferNoHinting);
    // Outline glyphs scale with the device, unlike bitmap fonts.
    result.setStyleStrategy(QFont::PreferOutline);
    return result;
}

} // namespace ReportFonts
