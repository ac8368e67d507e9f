/*
 * Measures text in millimetres against a 1200 dpi image and lays out labels, memos and text shapes
 * as lines stacked one line height apart. FontMetricsMm converts Qt's device units to millimetres
 * and caches its metrics per font in each thread. wrapWords breaks paragraphs at single spaces.
 * The three layout functions key a per-thread bounded cache on every input that their layout
 * reads, and they measure only on a miss.
 */
#include "textlayout.h"

#include "boundedcache.h"

#include <QImage>
#include <algorithm>

namespace {

// At 1200 dpi one device unit is 25.4 / 1200 ≈ 0.0212 mm.
constexpr double referenceDpi = 1200.0;

// A device of the reference resolution for measuring; fonts measured against
// it give advances that scale linearly to any other resolution.
const QImage& referenceDevice()
{
    // The image is built once, on first use. 1200 / 0.0254 rounds to 47244 dots per metre.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(referenceDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

QList<TextLine> stackLines(const QStringList& texts, PointMm topLeft, const FontMetricsMm& metrics)
{
    QList<TextLine> lines;
    // The first baseline lies one ascent below the top, and each further line one height lower.
    // For example, with ascent 3 and height 4, top 10 gives baselines 13 and 17.
    Mm baseline = topLeft.y + metrics.ascent();
    for (const QString& text : texts) {
        lines.append({text, {topLeft.x, baseline}});
        baseline += metrics.height();
    }
    return lines;
}

// What a layout depends on, one key per element kind. Limits far above the
// few hundred texts of the largest page.
constexpr qsizetype cachedLayouts = 4096;

struct LabelKey
{
    QString caption;
    RectMm geometry;
    TextFont font;
    bool autoSize;
    bool wordWrap;
    Mm bandWidth;

    bool operator==(const LabelKey&) const = default;
};

// The hash uses the same fields as the comparison, so equal keys hash alike.
size_t qHash(const LabelKey& key, size_t seed)
{
    return qHashMulti(seed, key.caption, key.geometry, key.font, key.autoSize, key.wordWrap,
                      key.bandWidth);
}

struct MemoKey
{
    QStringList lines;
    RectMm geometry;
    TextFont font;
    bool wordWrap;

    bool operator==(const MemoKey&) const = default;
};

size_t qHash(const MemoKey& key, size_t seed)
{
    return qHashMulti(seed, key.lines, key.geometry, key.font, key.wordWrap);
}

struct ShapeKey
{
    QString text;
    PointMm topLeft;
    TextFont font;

    bool operator==(const ShapeKey&) const = default;
};

size_t qHash(const ShapeKey& key, size_t seed)
{
    return qHashMulti(seed, key.text, key.topLeft, key.font);
}

} // namespace

// The metrics come from a per-thread cache of 256 fonts keyed by the TextFont. ReportFonts::font
// is asked only on a miss, and the cached metrics are then copied into this object.
FontMetricsMm::FontMetricsMm(const TextFont& textFont)
    : FontMetricsMm([&] {
          thread_local BoundedCache<TextFont, FontMetricsMm> measured(256);
          return measured.value(textFont,
                                [&] { return FontMetricsMm(ReportFonts::font(textFont)); });
      }())
{
}

FontMetricsMm::FontMetricsMm(const QFont& font)
    : m_font(font), m_metrics(m_font, &referenceDevice()), m_mmPerUnit(25.4 / referenceDpi)
{
    // Each value is in device units times m_mmPerUnit.
    m_ascent = Mm(m_metrics.ascent() * m_mmPerUnit);
    m_descent = Mm(m_metrics.descent() * m_mmPerUnit);
    m_capHeight = Mm(m_metrics.capHeight() * m_mmPerUnit);
    m_underlinePosition = Mm(m_metrics.underlinePos() * m_mmPerUnit);
    m_lineThickness = Mm(m_metrics.lineWidth() * m_mmPerUnit);
}

Mm FontMetricsMm::advance(const QString& text) const
{
    return Mm(m_metrics.horizontalAdvance(text) * m_mmPerUnit);
}

QStringList wrapWords(const QString& text, Mm width, const FontMetricsMm& metrics)
{
    QStringList lines;
    // Windows line ends become single breaks. Each paragraph gives at least one line, and an empty
    // paragraph gives an empty line.
    const QStringList paragraphs =
        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString& paragraph : paragraphs) {
        QString line;
        bool started = false;
        // Splitting at single spaces keeps runs of spaces inside a line.
        for (const QString& word : paragraph.split(u' ')) {
            // The first word always starts a line, even one wider than width. A word is never
            // split.
            if (!started) {
                line = word;
                started = true;
                continue;
            }
            const QString candidate = line + u' ' + word;
            if (metrics.advance(candidate) <= width) {
                line = candidate;
            } else {
                lines.append(line);
                line = word;
            }
        }
        lines.append(line);
    }
    return lines;
}

namespace {

TextBlock measureLabel(const TextLabel& label, Mm bandWidth)
{
    const FontMetricsMm metrics(label.font);
    const PointMm topLeft{label.geometry.left, label.geometry.top};
    // An empty caption has no lines. Its box is zero-sized when autosized and the label's geometry
    // otherwise.
    if (label.caption.isEmpty())
        return {{topLeft.x, topLeft.y, label.autoSize ? 0_mm : label.geometry.width,
                 label.autoSize ? 0_mm : label.geometry.height},
                {}};

    if (!label.autoSize) {
        const QStringList texts = label.wordWrap
                                      ? wrapWords(label.caption, label.geometry.width, metrics)
                                      : QStringList{label.caption};
        return {label.geometry, stackLines(texts, topLeft, metrics)};
    }

    const Mm natural = metrics.advance(label.caption);
    // The room runs from the label's left edge to the band's width and is never negative.
    const Mm room = std::max(bandWidth - topLeft.x, 0_mm);
    QStringList texts{label.caption};
    Mm width = natural;
    // The caption is wrapped only when it is wider than the room, and the box then takes the
    // widest wrapped line.
    if (label.wordWrap && natural > room) {
        texts = wrapWords(label.caption, room, metrics);
        width = 0_mm;
        for (const QString& text : texts)
            width = std::max(width, metrics.advance(text));
    }
    return {{topLeft.x, topLeft.y, width, metrics.height() * texts.size()},
            stackLines(texts, topLeft, metrics)};
}

TextBlock measureMemo(const TextMemo& memo)
{
    const FontMetricsMm metrics(memo.font);
    QStringList texts;
    for (const QString& line : memo.lines)
        texts += memo.wordWrap ? wrapWords(line, memo.geometry.width, metrics) : QStringList{line};
    return {memo.geometry, stackLines(texts, {memo.geometry.left, memo.geometry.top}, metrics)};
}

TextBlock measureTextShape(const TextShape& shape)
{
    const FontMetricsMm metrics(shape.font);
    return {{shape.topLeft.x, shape.topLeft.y, metrics.advance(shape.text), metrics.height()},
            stackLines({shape.text}, shape.topLeft, metrics)};
}

} // namespace

TextBlock layoutLabel(const TextLabel& label, Mm bandWidth)
{
    // bandWidth is part of the key because an autosized label's wrapping depends on it.
    thread_local BoundedCache<LabelKey, TextBlock> cache(cachedLayouts);
    const LabelKey key{label.caption,  label.geometry, label.font,
                       label.autoSize, label.wordWrap, bandWidth};
    return cache.value(key, [&] { return measureLabel(label, bandWidth); });
}

TextBlock layoutMemo(const TextMemo& memo)
{
    thread_local BoundedCache<MemoKey, TextBlock> cache(cachedLayouts);
    const MemoKey key{memo.lines, memo.geometry, memo.font, memo.wordWrap};
    return cache.value(key, [&] { return measureMemo(memo); });
}

TextBlock layoutTextShape(const TextShape& shape)
{
    thread_local BoundedCache<ShapeKey, TextBlock> cache(cachedLayouts);
    const ShapeKey key{shape.text, shape.topLeft, shape.font};
    return cache.value(key, [&] { return measureTextShape(shape); });
}
