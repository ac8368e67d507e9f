#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

// Where the main window goes and how large it is. The window is made for
// 1018 x 633 pixels; on a screen with less room it takes what the screen
// offers and its contents scroll. A position remembered from the last run is
// kept while the whole window fits there on a screen; otherwise the window
// is centred on the first screen.
namespace WindowPlacement {

struct Placement
{
    QPoint framePosition; // the frame's top left corner, as QWidget::move() takes it
    QSize clientSize;
    bool shrunk = false; // smaller than the full size: the contents scroll
};

// screens: the screens' available areas (without panels and docks), the
// primary one first; frame: the window system's frame around the client area;
// scrollBar: a scroll bar's width, which a window cut short one way gains the
// other way where there is room, so that it needs no second scroll bar.
Placement place(QSize full, QMargins frame, const QList<QRect>& screens,
                std::optional<QPoint> remembered, int scrollBar = 0);

} // namespace WindowPlacement
