/*
 * Paints the attached report's page on a grey scrolled field and handles zoom and scrolling.
 * m_offset, the content pixel at the viewport's top-left corner, holds the whole scroll state:
 * each scroll or zoom method changes it, syncs the bars through updateScrollBars and then
 * repaints. The zoom factor is worked out again on each use, so the fitted zooms follow resizes.
 * Mouse and wheel input over the grey is passed on as signals.
 */
#include "reportpreview.h"

#include "pagerenderer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace {
// Grey around the page, in screen pixels.
constexpr int pageMargin = 10;
} // namespace

ReportPreview::ReportPreview(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Scroll bars that are always shown keep the viewport size, and with it the fitted zooms, from
    // changing as the content grows.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(true);
    QPalette grey = viewport()->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    grey.setColor(QPalette::Base, QColor(128, 128, 128));
    viewport()->setPalette(grey);
}

void ReportPreview::setQRPrinter(std::shared_ptr<ReportPrinter> printer)
{
    m_printer = std::move(printer);
    m_offset = {};
    updateScrollBars();
    viewport()->update();
    // A page on another paper size changes the percentage that the fitted zooms show.
    emit zoomChanged();
}

void ReportPreview::ZoomToFit()
{
    m_zoomMode = ZoomMode::WholePage;
    m_offset = {};
    updateScrollBars();
    viewport()->update();
    emit zoomChanged();
}

void ReportPreview::ZoomToWidth()
{
    m_zoomMode = ZoomMode::PageWidth;
    m_offset = {};
    updateScrollBars();
    viewport()->update();
    emit zoomChanged();
}

void ReportPreview::setZoomPercent(int percent)
{
    m_zoomMode = ZoomMode::Percent;
    // The percent is at least 1, so the zoom factor is never zero and zoomToPercentKeepingPlace
    // never divides by zero.
    m_percent = std::max(percent, 1);
    updateScrollBars();
    viewport()->update();
    emit zoomChanged();
}

const QList<int>& ReportPreview::zoomSteps()
{
    static const QList<int> steps = {25, 33, 50, 67, 75, 100, 125, 150, 200, 300, 400};
    return steps;
}

int ReportPreview::zoomPercent() const
{
    return qRound(zoomFactor() * 100.0);
}

void ReportPreview::zoomIn()
{
    const double now = zoomFactor() * 100.0;
    for (const int step : zoomSteps()) {
        // The half-percent margin skips a step that has already been reached: at 99.7 % the next
        // step is 125, not 100, and at 400 % nothing happens.
        if (step > now + 0.5) {
            zoomToPercentKeepingPlace(step);
            return;
        }
    }
}

void ReportPreview::zoomOut()
{
    const double now = zoomFactor() * 100.0;
    for (auto it = zoomSteps().crbegin(); it != zoomSteps().crend(); ++it) {
        if (*it < now - 0.5) {
            zoomToPercentKeepingPlace(*it);
            return;
        }
    }
}

void ReportPreview::zoomToPercentKeepingPlace(int percent)
{
    // Scaling the offset keeps the same point of paper at the top-left corner: going from 100 % to
    // 200 % turns (0, 300) into (0, 600).
    const double ratio = percent / (zoomFactor() * 100.0);
    m_offset = QPoint(qRound(m_offset.x() * ratio), qRound(m_offset.y() * ratio));
    setZoomPercent(percent);
}

QSizeF ReportPreview::paperPixelsAt100() const
{
    if (!m_printer)
        return {};
    const SizeMm paper = m_printer->page().setup().paperSize();
    // The X logical DPI serves both axes.
    const double perMm = logicalDpiX() / 25.4;
    return {paper.width.toDevice(perMm), paper.height.toDevice(perMm)};
}

double ReportPreview::zoomFactor() const
{
    const QSizeF paper = paperPixelsAt100();
    // With no page attached, the stored percent is returned whatever the mode.
    if (paper.isEmpty())
        return m_percent / 100.0;
    const QSize room = viewport()->size() - QSize(2 * pageMargin, 2 * pageMargin);
    switch (m_zoomMode) {
    case ZoomMode::WholePage:
        // The smaller ratio keeps both sides in view: room of 600×800 for paper of 794×1123 px
        // gives min(0.756, 0.712) = 0.712.
        return std::max(0.01,
                        std::min(room.width() / paper.width(), room.height() / paper.height()));
    case ZoomMode::PageWidth:
        return std::max(0.01, room.width() / paper.width());
    case ZoomMode::Percent:
        break;
    }
    return m_percent / 100.0;
}

double ReportPreview::pixelsPerMm() const
{
    return zoomFactor() * logicalDpiX() / 25.4;
}

QSize ReportPreview::contentSize() const
{
    const QSizeF paper = paperPixelsAt100() * zoomFactor();
    // The size is rounded up so that the bars reach the page's last partial pixel.
    return {qCeil(paper.width()) + 2 * pageMargin, qCeil(paper.height()) + 2 * pageMargin};
}

QRect ReportPreview::pageRect() const
{
    if (!m_printer)
        return {};
    const QSizeF paper = paperPixelsAt100() * zoomFactor();
    const QSize size(qRound(paper.width()), qRound(paper.height()));
    // A page narrower than the area stands in the middle, as on a desk.
    const int spareWidth = viewport()->width() - size.width() - 2 * pageMargin;
    // For example, a viewport of 800 and a page of 600 leave 180 spare, so left is 100 and the
    // horizontal offset is ignored.
    const int left = spareWidth > 0 ? pageMargin + spareWidth / 2 : pageMargin - m_offset.x();
    return {QPoint(left, pageMargin - m_offset.y()), size};
}

void ReportPreview::scrollContentBy(int dy)
{
    m_offset.ry() += dy;
    updateScrollBars();
    viewport()->update();
}

void ReportPreview::scrollSidewaysBy(int dx)
{
    m_offset.rx() += dx;
    updateScrollBars();
    viewport()->update();
}

void ReportPreview::scrollPage(int direction)
{
    // A page key stops at the top or the bottom of the page (unless the
    // wheel has already carried the view past it).
    const int bottom = std::max(0, contentSize().height() - viewport()->height());
    const int y = m_offset.y() + direction * std::max(1, viewport()->height() - 20);
    // A step is the view height less 20 px of overlap. Going up stops at 0 unless the view is
    // already above it, and going down stops at bottom unless the view is already past it: at
    // offset 100 with a view of 500, going up gives -380, which is clamped to 0.
    m_offset.setY(direction < 0 ? std::max(y, std::min(0, m_offset.y()))
                                : std::min(y, std::max(bottom, m_offset.y())));
    updateScrollBars();
    viewport()->update();
}

void ReportPreview::scrollToTop()
{
    m_offset.setY(0);
    updateScrollBars();
    viewport()->update();
}

void ReportPreview::scrollToBottom()
{
    // This is 0 when the content fits in the view.
    m_offset.setY(std::max(0, contentSize().height() - viewport()->height()));
    updateScrollBars();
    viewport()->update();
}

void ReportPreview::updateScrollBars()
{
    // The bars show the page's extent; the wheel may carry the view past
    // it, where the bars simply stay at their ends.
    m_syncingScrollBars = true;
    const QSize content = contentSize();
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    // Only x is clamped; y may stay past the ends of the bars.
    if (m_offset.x() > horizontalScrollBar()->maximum())
        m_offset.setX(horizontalScrollBar()->maximum());
    if (m_offset.x() < 0)
        m_offset.setX(0);
    horizontalScrollBar()->setValue(m_offset.x());
    verticalScrollBar()->setValue(m_offset.y());
    m_syncingScrollBars = false;
}

void ReportPreview::scrollContentsBy(int, int)
{
    if (m_syncingScrollBars)
        return;
    // The user drags a thumb: the bars are the truth now.
    m_offset = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
    viewport()->update();
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    emit zoomChanged(); // the whole page and the page width follow the size
}

void ReportPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    if (!m_printer)
        return;
    const QRect page = pageRect();
    // A dark shadow 3 px down and to the right, painted before clipping so that it shows beyond
    // the page.
    painter.fillRect(page.translated(3, 3), QColor(64, 64, 64));
    // Clipping and translating let renderPage draw in page-relative pixels without spilling onto
    // the grey.
    painter.setClipRect(page);
    painter.translate(page.topLeft());
    renderPage(painter, m_printer->page(), pixelsPerMm());
}

void ReportPreview::mousePressEvent(QMouseEvent* event)
{
    // A click counts only when both the press and the release fall on the grey.
    m_pressedOnBackground = !pageRect().contains(event->position().toPoint());
    QAbstractScrollArea::mousePressEvent(event);
}

void ReportPreview::mouseReleaseEvent(QMouseEvent* event)
{
    const bool onBackground = !pageRect().contains(event->position().toPoint());
    const bool click = m_pressedOnBackground && onBackground && event->button() == Qt::LeftButton;
    m_pressedOnBackground = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
    if (click)
        emit backgroundClicked();
}

void ReportPreview::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking, switched on in the constructor, also brings moves made with no button held.
    if (!pageRect().contains(event->position().toPoint()))
        emit mouseMovedOverBackground();
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ReportPreview::wheelEvent(QWheelEvent* event)
{
    // Ctrl + wheel zooms in steps wherever the pointer is.
    if (event->modifiers() & Qt::ControlModifier) {
        // Only the sign counts, so each event moves at most one zoom step.
        const int delta = event->angleDelta().y();
        if (delta > 0)
            zoomIn();
        else if (delta < 0)
            zoomOut();
        event->accept();
        return;
    }
    // Wheel turns belong to the control with the keyboard focus.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    // The window decides how far a turn scrolls; the view does not move here.
    const int delta = event->angleDelta().y();
    if (delta < 0)
        emit wheelTurnedDown();
    else if (delta > 0)
        emit wheelTurnedUp();
    event->accept();
}
