#include "textfit.h"

#include "textlayout.h"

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
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.advance(text.left(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    // A surrogate pair is never split.
    if (low > 0 && text.at(low - 1).isHighSurrogate())
        --low;
    return text.left(low).trimmed();
}

bool fits(const QStringList& lines, SizeMm box, const FontMetricsMm& metrics)
{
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
    const double size = std::min(smallest, font.pointSize);
    return {prefixThatFits(text, width, FontMetricsMm(sized(font, size))), size, Fit::Cut};
}

Fit fitLabel(TextLabel& label, const QString& text, double ownPointSize, Mm width)
{
    label.font.pointSize = ownPointSize;
    const FittedLine fitted = fitLine(text, label.font, std::max(width, 0_mm));
    label.caption = fitted.text;
    label.font.pointSize = fitted.pointSize;
    label.autoSize = false;
    label.wordWrap = false;
    label.geometry.width = std::max(width, 0_mm);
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
        if (metrics.height() * (lines.size() + 1) > box.height)
            break;
        lines << prefixThatFits(line, box.width, metrics);
    }
    return {lines, size, Fit::Cut};
}

QString fittingMessage(const QStringList& fields)
{
    QStringList lines;
    for (const QString& field : fields)
        lines << QStringLiteral("Text pole „%1“ se nevejde do rámečku formuláře a byl zkrácen.")
                     .arg(field);
    return lines.join(u'\n');
}
