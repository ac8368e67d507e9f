/*
 * Fits form values into their boxes by trying the font's own size and then half points down to the
 * smallest, measuring each size with FontMetricsMm. Blocks are wrapped with wrapWords at each size
 * and must fit both the box's width and its height. When no size fits, the text is cut at the
 * smallest size, line by line, to the longest prefix that fits. sizeForRows uses the same ladder
 * of sizes for stacked rows, and fittingMessage turns a FitReport into the text shown before a
 * preview.
 */
#include "textfit.h"

#include "textlayout.h"

#include <QLocale>

#include <algorithm>

namespace {

TextFont sized(TextFont font, double pointSize)
{
    font.pointSize = pointSize;
    return font;
}

// The sizes tried, largest first: the font's own, then half a point less
// each time down to the smallest.
QList<double> sizesFrom(double own, double smallest)
{
    QList<double> sizes{own};
    // For example, own 10.3 gives 10.3, 10.0, 9.5 … 6.0, and own 10 gives 10, 9.5 … with 10 listed
    // once. When own is below smallest, only own is tried.
    for (double size = std::floor(own * 2) / 2; size >= smallest; size -= 0.5) {
        if (size < own)
            sizes << size;
    }
    return sizes;
}

QString prefixThatFits(const QString& text, Mm width, const FontMetricsMm& metrics)
{
    // The longest prefix whose advance fits, found by halving.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        // The middle rounds up so that low always moves forward; for example, low 3 and high 4
        // test 4.
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.advance(text.left(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    // A surrogate pair is never split.
    if (low > 0 && text.at(low - 1).isHighSurrogate())
        --low;
    // Trimming drops the spaces left at the cut edge.
    return text.left(low).trimmed();
}

bool fits(const QStringList& lines, SizeMm box, const FontMetricsMm& metrics)
{
    // The height is checked first, which needs no advance measured.
    if (metrics.height() * lines.size() > box.height)
        return false;
    return std::all_of(lines.begin(), lines.end(),
                       [&](const QString& line) { return metrics.advance(line) <= box.width; });
}

} // namespace

FittedLine fitLine(const QString& text, const TextFont& font, Mm width, double smallest)
{
    for (const double size : sizesFrom(font.pointSize, smallest)) {
        if (FontMetricsMm(sized(font, size)).advance(text) <= width)
            return {text, size, size == font.pointSize ? Fit::Whole : Fit::Smaller};
    }
    // A font whose own size is already below smallest stays at its own size.
    const double size = std::min(smallest, font.pointSize);
    return {prefixThatFits(text, width, FontMetricsMm(sized(font, size))), size, Fit::Cut};
}

Fit fitLabel(TextLabel& label, const QString& text, double ownPointSize, Mm width)
{
    label.font.pointSize = ownPointSize;
    // A negative width is clamped to zero, so the text is cut to nothing rather than measured
    // against a negative box.
    const FittedLine fitted = fitLine(text, label.font, std::max(width, 0_mm));
    label.caption = fitted.text;
    label.font.pointSize = fitted.pointSize;
    label.autoSize = false;
    label.wordWrap = false;
    label.geometry.width = std::max(width, 0_mm);
    // The label is one line high, at the fitted size.
    label.geometry.height = FontMetricsMm(label.font).height();
    return fitted.fit;
}

FittedBlock fitBlock(const QString& text, const TextFont& font, SizeMm box, double smallest)
{
    for (const double size : sizesFrom(font.pointSize, smallest)) {
        const FontMetricsMm metrics(sized(font, size));
        const QStringList lines = wrapWords(text, box.width, metrics);
        if (fits(lines, box, metrics))
            return {lines, size, size == font.pointSize ? Fit::Whole : Fit::Smaller};
    }
    const double size = std::min(smallest, font.pointSize);
    const FontMetricsMm metrics(sized(font, size));
    const QStringList wrapped = wrapWords(text, box.width, metrics);
    QStringList lines;
    for (const QString& line : wrapped) {
        // Lines that would pass the box's height are dropped, and each kept line is cut to the
        // width.
        if (metrics.height() * (lines.size() + 1) > box.height)
            break;
        lines << prefixThatFits(line, box.width, metrics);
    }
    return {lines, size, Fit::Cut};
}

double sizeForRows(const TextFont& font, const QList<Mm>& tops, Mm bottom, double smallest)
{
    const auto fitsRows = [&](double size) {
        const Mm height = FontMetricsMm(sized(font, size)).height();
        for (qsizetype i = 0; i < tops.size(); ++i) {
            // Each row's top plus the line height must not pass the next row's top, and the last
            // row must not pass bottom. For example, tops {10, 14} with height 4.2 fail.
            const Mm below = i + 1 < tops.size() ? tops[i + 1] : bottom;
            if (tops[i] + height > below)
                return false;
        }
        return true;
    };
    for (const double size : sizesFrom(font.pointSize, smallest)) {
        if (fitsRows(size))
            return size;
    }
    return std::min(smallest, font.pointSize);
}

QString fittingMessage(const QStringList& cut)
{
    // The plain list has no smaller fields, so only the cut lines are written.
    return fittingMessage(FitReport{cut, {}, 0});
}

QString fittingMessage(const FitReport& report)
{
    QStringList lines;
    for (const QString& field : report.cut)
        lines << QStringLiteral("Text pole „%1“ se nevejde do rámečku formuláře a byl zkrácen.")
                     .arg(field);
    if (!report.smaller.isEmpty()) {
        QStringList quoted;
        for (const QString& field : report.smaller)
            quoted << QStringLiteral("„%1“").arg(field);
        // The Czech locale uses a decimal comma with up to three digits; for example, 7.5 prints
        // as "7,5".
        const QString size = QLocale(QLocale::Czech).toString(report.smallerSize, 'g', 3);
        lines << QStringLiteral("Pole %1 a %2 jsou vytištěna menším písmem (%3 b.), aby se jejich "
                                "řádky nepřekrývaly a vešly do rámečku formuláře.")
                     .arg(quoted.mid(0, quoted.size() - 1).join(QStringLiteral(", ")),
                          quoted.last(), size);
    }
    return lines.join(u'\n');
}
