#pragma once

#include "reportprinter.h"

#include <QAbstractScrollArea>
#include <memory>

// The preview area: a grey field with scroll bars on which the attached
// report's page is painted from its elements at the current zoom. The page
// itself ignores clicks; clicks, wheel turns and mouse moves over the grey
// are reported to the window, which decides what they do.
class ReportPreview : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class ZoomMode
    {
        Percent,
        WholePage,
        PageWidth
    };

    explicit ReportPreview(QWidget* parent = nullptr);

    // Attaches the produced pages of a preview; the view goes back to the
    // top of page 1 and keeps its zoom.
    void setQRPrinter(std::shared_ptr<ReportPrinter> printer);
    const std::shared_ptr<ReportPrinter>& QRPrinter() const { return m_printer; }

    // A number the window keeps for its own use (the zoom toggle).
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // The two zooms of the toggle; each starts again at the top of the page,
    // so the whole page is in view whatever the wheel did before.
    void ZoomToFit();
    void ZoomToWidth();
    void setZoomPercent(int percent);
    // The next zoom step above or below the zoom shown now (25 % to 400 %);
    // the view keeps its place on the page.
    void zoomIn();
    void zoomOut();
    // The zoom shown now, in percent of the paper's real size.
    int zoomPercent() const;
    static const QList<int>& zoomSteps();
    ZoomMode zoomMode() const { return m_zoomMode; }
    // Screen pixels per millimetre of paper at the current zoom.
    double pixelsPerMm() const;

    // Moves the content by dy pixels (positive: the view goes down the
    // page), with no regard to the page's ends.
    void scrollContentBy(int dy);
    void scrollSidewaysBy(int dx);
    // About one view's height down (+1) or up (-1), stopping at the page's
    // ends; the top or the bottom of the page.
    void scrollPage(int direction);
    void scrollToTop();
    void scrollToBottom();
    // Where the page lies in the viewport, in viewport pixels.
    QRect pageRect() const;

signals:
    void backgroundClicked();
    void wheelTurnedDown();
    void wheelTurnedUp();
    void mouseMovedOverBackground();
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QSizeF paperPixelsAt100() const;
    double zoomFactor() const;
    QSize contentSize() const;
    void updateScrollBars();
    void zoomToPercentKeepingPlace(int percent);

    std::shared_ptr<ReportPrinter> m_printer;
    int m_tag = 0;
    ZoomMode m_zoomMode = ZoomMode::Percent;
    int m_percent = 100;
    QPoint m_offset; // content pixel shown at the viewport's top-left corner
    bool m_pressedOnBackground = false;
    bool m_syncingScrollBars = false;
};
