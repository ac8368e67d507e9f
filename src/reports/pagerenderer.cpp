#include "pagerenderer.h"

#include "boundedcache.h"
#include "textlayout.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <optional>

namespace {

constexpr double mmPerInch = 25.4;

// One line of text in a font sized for a device of the given resolution.
struct ShapedTextKey
{
    QString text;
    TextFont font;
    int dotsPerInch;

    bool operator==(const ShapedTextKey&) const = default;
};

size_t qHash(const ShapedTextKey& key, size_t seed)
{
    return qHashMulti(seed, key.text, key.font, key.dotsPerInch);
}

// The glyphs of a line of text and their positions from its baseline start:
// what drawText would shape at every paint, shaped once. They draw as real
// text on every device, so a PDF keeps its text selectable.
QList<QGlyphRun> shapedText(const ShapedTextKey& key, const QPaintDevice* device)
{
    thread_local BoundedCache<ShapedTextKey, QList<QGlyphRun>> shaped(4096);
    return shaped.value(key, [&] {
        QTextLayout layout(key.text, ReportFonts::font(key.font), device);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setNumColumns(key.text.size());
        line.setPosition(QPointF(0, -line.ascent()));
        layout.endLayout();
        return layout.glyphRuns();
    });
}

RectMm placed(const RectMm& box, const SizeMm& own, const PicturePlacement& placement)
{
    if (placement.stretch)
        return box;
    if (placement.centre)
        return {box.left + (box.width - own.width) / 2, box.top + (box.height - own.height) / 2,
                own.width, own.height};
    return {box.left, box.top, own.width, own.height};
}

// What of a picture shows: the pixels (drawn over target) that lie under
// its box, with one pixel more round them, so that smoothing at the box's
// edge sees the same neighbours as with the whole picture; where they are
// drawn, and the box that clips them, in millimetres of the band. No pixels
// when nothing shows.
struct ShownPart
{
    QRect pixels;
    RectMm target;
    RectMm box;
};

ShownPart shownPart(const Picture& picture)
{
    const QImage& image = picture.image;
    if (image.isNull())
        return {};
    SizeMm own{Mm(image.width() * mmPerInch / 96.0), Mm(image.height() * mmPerInch / 96.0)};
    const RectMm box = picture.autoSize ? RectMm{picture.geometry.left, picture.geometry.top,
                                                 own.width, own.height}
                                        : picture.geometry;
    // A logo made a little wider than its box still prints whole.
    if (!picture.placement.stretch && own.width > box.width)
        own = {box.width, own.height * (box.width / own.width)};
    const RectMm target = placed(box, own, picture.placement);
    const double left = std::max(target.left.value(), box.left.value());
    const double top = std::max(target.top.value(), box.top.value());
    const double right = std::min(target.right().value(), box.right().value());
    const double bottom = std::min(target.bottom().value(), box.bottom().value());
    if (right <= left || bottom <= top || target.width <= 0_mm || target.height <= 0_mm)
        return {};
    const double perMmX = image.width() / target.width.value();
    const double perMmY = image.height() / target.height.value();
    const QRect pixels = QRect(QPoint(int(std::floor((left - target.left.value()) * perMmX)) - 1,
                                      int(std::floor((top - target.top.value()) * perMmY)) - 1),
                               QPoint(int(std::ceil((right - target.left.value()) * perMmX)),
                                      int(std::ceil((bottom - target.top.value()) * perMmY))))
                             .intersected(image.rect());
    if (pixels == image.rect())
        return {pixels, target, box};
    return {pixels,
            RectMm{target.left + Mm(pixels.x() / perMmX), target.top + Mm(pixels.y() / perMmY),
                   Mm(pixels.width() / perMmX), Mm(pixels.height() / perMmY)},
            box};
}

class PagePainter
{
public:
    PagePainter(QPainter& painter, const PageSetup& setup, double pixelsPerMm,
                const RenderOptions& options)
        : m_painter(painter), m_setup(setup), m_scale(pixelsPerMm), m_options(options)
    {
    }

    void operator()(const TextLabel& label) const
    {
        if (label.caption.isEmpty())
            return;
        const TextBlock block = layoutLabel(label, m_setup.band.width);
        const QRectF box = device(block.box);
        m_painter.save();
        if (!label.autoSize)
            m_painter.setClipRect(box, Qt::IntersectClip);
        if (!label.transparent)
            m_painter.fillRect(box, Qt::white);
        drawLines(block, label.font, Qt::black);
        m_painter.restore();
    }

    void operator()(const TextMemo& memo) const
    {
        const TextBlock block = layoutMemo(memo);
        const QRectF box = device(block.box);
        m_painter.save();
        m_painter.setClipRect(box, Qt::IntersectClip);
        if (!memo.transparent)
            m_painter.fillRect(box, Qt::white);
        drawLines(block, memo.font, Qt::black);
        m_painter.restore();
    }

    void operator()(const Picture& picture) const
    {
        const ShownPart shown = shownPart(picture);
        if (shown.pixels.isEmpty())
            return;
        const QImage part =
            shown.pixels == picture.image.rect() ? picture.image : picture.image.copy(shown.pixels);
        m_painter.save();
        m_painter.setClipRect(device(shown.box), Qt::IntersectClip);
        m_painter.drawImage(device(shown.target), opaque(limited(part, shown.target)));
        m_painter.restore();
    }

    void operator()(const VectorPicture& picture) const
    {
        const VectorDrawing& drawing = picture.drawing;
        if (drawing.size.width <= 0_mm || drawing.size.height <= 0_mm)
            return;
        const RectMm target = placed(picture.geometry, drawing.size, picture.placement);
        m_painter.save();
        m_painter.translate(device(PointMm{target.left, target.top}));
        m_painter.scale(target.width / drawing.size.width, target.height / drawing.size.height);
        for (const Shape& shape : drawing.shapes)
            std::visit([this](const auto& s) { draw(s); }, shape);
        m_painter.restore();
    }

private:
    // Shapes are drawn with the painter already at the drawing's corner.
    void draw(const LineShape& line) const
    {
        m_painter.setPen(pen(line.colour, line.width));
        m_painter.drawLine(QPointF(line.from.x.toDevice(m_scale), line.from.y.toDevice(m_scale)),
                           QPointF(line.to.x.toDevice(m_scale), line.to.y.toDevice(m_scale)));
    }

    void draw(const FrameShape& frame) const
    {
        const Mm inset = frame.width / 2;
        const RectMm centreLine{frame.outer.left + inset, frame.outer.top + inset,
                                frame.outer.width - frame.width, frame.outer.height - frame.width};
        m_painter.setPen(pen(frame.colour, frame.width));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(local(centreLine));
    }

    void draw(const FillShape& fill) const { m_painter.fillRect(local(fill.rect), fill.colour); }

    void draw(const TextShape& text) const
    {
        const TextBlock block = layoutTextShape(text);
        drawLines(block, text.font, text.colour, false);
    }

    QPen pen(const QColor& colour, Mm width) const
    {
        QPen result(colour, width.toDevice(m_scale), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        return result;
    }

    void drawLines(const TextBlock& block, const TextFont& textFont, const QColor& colour,
                   bool inBand = true) const
    {
        const TextFont font = deviceFont(textFont);
        m_painter.setPen(colour);
        const std::optional<FontMetricsMm> metrics =
            textFont.underline ? std::optional<FontMetricsMm>(textFont) : std::nullopt;
        for (const TextLine& line : block.lines) {
            const QPointF origin = inBand ? device(line.baselineStart)
                                          : QPointF(line.baselineStart.x.toDevice(m_scale),
                                                    line.baselineStart.y.toDevice(m_scale));
            drawText(origin, line.text, font);
            if (metrics) {
                const Mm thickness = metrics->lineThickness();
                const QRectF rule(
                    origin.x(),
                    origin.y() + (metrics->underlinePosition() - thickness / 2).toDevice(m_scale),
                    metrics->advance(line.text).toDevice(m_scale), thickness.toDevice(m_scale));
                m_painter.fillRect(rule, colour);
            }
        }
    }

    // Draws as drawText would, from glyphs shaped once.
    void drawText(const QPointF& origin, const QString& text, const TextFont& font) const
    {
        // A text layout ends a line at a line separator, where drawText
        // draws on; such rare texts are shaped anew.
        if (text.contains(QChar::LineSeparator)) {
            m_painter.setFont(ReportFonts::font(font));
            m_painter.drawText(origin, text);
            return;
        }
        // drawText starts at the x cut to its 1/64 unit; so does this, for
        // glyphs at the very same places.
        const QPointF start(std::trunc(origin.x() * 64) / 64, origin.y());
        const QPaintDevice* const target = m_painter.device();
        const int dotsPerInch = target ? target->logicalDpiY() : 96;
        for (const QGlyphRun& run : shapedText({text, font, dotsPerInch}, target))
            m_painter.drawGlyphRun(start, run);
    }

    // Point sizes count in the device's own resolution; this makes the
    // text as large as the page scale asks, whatever the device reports.
    // Underlines are drawn as rules under the whole advance of the line,
    // blanks included, whatever the font or the device would do with them.
    TextFont deviceFont(const TextFont& textFont) const
    {
        TextFont font = textFont;
        const int deviceDpi = m_painter.device() ? m_painter.device()->logicalDpiY() : 96;
        font.pointSize = textFont.pointSize * m_scale * mmPerInch / deviceDpi;
        font.underline = false;
        return font;
    }

    QImage limited(const QImage& image, const RectMm& printed) const
    {
        if (!m_options.pictureDotsPerInch)
            return image;
        const double dotsPerMm = *m_options.pictureDotsPerInch / mmPerInch;
        const int width = std::max(1, int(std::ceil(printed.width.value() * dotsPerMm)));
        const int height = std::max(1, int(std::ceil(printed.height.value() * dotsPerMm)));
        if (image.width() <= width && image.height() <= height)
            return image;
        // Scaled in a colour table's own colours, a picture of 256 colours
        // would come out dithered: grainy, and too large as JPEG.
        const QImage source =
            image.colorCount() > 0
                ? image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                : QImage::Format_RGB32)
                : image;
        return source.scaled(std::min(width, image.width()), std::min(height, image.height()),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    static QImage opaque(const QImage& image)
    {
        if (!image.hasAlphaChannel())
            return image;
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        return flat;
    }

    QPointF device(PointMm point) const
    {
        const RectMm band = m_setup.bandRect();
        return {(band.left + point.x).toDevice(m_scale), (band.top + point.y).toDevice(m_scale)};
    }
    QRectF device(const RectMm& rect) const
    {
        return {device(PointMm{rect.left, rect.top}),
                QSizeF(rect.width.toDevice(m_scale), rect.height.toDevice(m_scale))};
    }
    QRectF local(const RectMm& rect) const
    {
        return {rect.left.toDevice(m_scale), rect.top.toDevice(m_scale),
                rect.width.toDevice(m_scale), rect.height.toDevice(m_scale)};
    }

    QPainter& m_painter;
    const PageSetup& m_setup;
    double m_scale;
    const RenderOptions& m_options;
};

} // namespace

void renderPage(QPainter& painter, const ReportPage& page, double pixelsPerMm,
                const RenderOptions& options)
{
    painter.save();
    // Lossless: a PDF keeps a logo's own pixels instead of a JPEG copy of them.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform | QPainter::LosslessImageRendering);
    const SizeMm paper = page.setup().paperSize();
    painter.fillRect(
        QRectF(0, 0, paper.width.toDevice(pixelsPerMm), paper.height.toDevice(pixelsPerMm)),
        Qt::white);
    const PagePainter paint(painter, page.setup(), pixelsPerMm, options);
    for (const ReportElement& element : page.elements()) {
        if (isEnabled(element))
            std::visit(paint, element);
    }
    painter.restore();
}

OutputResult renderPageOn(QPaintDevice& device, const ReportPage& page,
                          const RenderOptions& options)
{
    QPainter painter;
    if (!painter.begin(&device))
        return OutputResult::DeviceRefused;
    const double dpiX = device.logicalDpiX();
    const double dpiY = device.logicalDpiY();
    // A printer may resolve its axes differently; the page keeps its shape.
    if (dpiX != dpiY)
        painter.scale(dpiX / dpiY, 1.0);
    renderPage(painter, page, dpiY / mmPerInch, options);
    return painter.end() ? OutputResult::Done : OutputResult::DeviceRefused;
}

std::optional<double> finestPictureDotsPerInch(const ReportPage& page)
{
    std::optional<double> finest;
    for (const ReportElement& element : page.elements()) {
        const Picture* picture = std::get_if<Picture>(&element);
        if (!picture || !isEnabled(element))
            continue;
        const ShownPart shown = shownPart(*picture);
        if (shown.pixels.isEmpty())
            continue;
        const double perMm = std::max(shown.pixels.width() / shown.target.width.value(),
                                      shown.pixels.height() / shown.target.height.value());
        finest = std::max(finest.value_or(0.0), perMm * mmPerInch);
    }
    return finest;
}

QImage renderPageImage(const ReportPage& page, double dotsPerInch, std::optional<RectMm> window)
{
    const SizeMm paper = page.setup().paperSize();
    const RectMm area = window.value_or(RectMm{0_mm, 0_mm, paper.width, paper.height});
    const double scale = dotsPerInch / mmPerInch;
    QImage image(qCeil(area.width.toDevice(scale)), qCeil(area.height.toDevice(scale)),
                 QImage::Format_RGB32);
    const int dotsPerMetre = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-area.left.toDevice(scale), -area.top.toDevice(scale));
    renderPage(painter, page, scale);
    return image;
}
