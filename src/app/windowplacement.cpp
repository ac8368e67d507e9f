/*
 * Computes the main window's frame position and client size from the screens' available areas. A
 * remembered position is kept on the first screen containing it where the whole frame fits;
 * otherwise the window is centred on the first screen, shrunk to its room.
 */
#include "windowplacement.h"

#include <algorithm>

namespace WindowPlacement {

namespace {

// Example: full 1018x633, room 1200x600, bar 16: the height is cut to 600, so the width becomes
// min(1034, 1200) = 1034; the width is not cut, giving 1034x600.
QSize clientFor(QSize full, QSize room, int scrollBar)
{
    QSize client = full.boundedTo(room);
    if (client.height() < full.height())
        client.setWidth(std::min(full.width() + scrollBar, room.width()));
    if (client.width() < full.width())
        client.setHeight(std::min(full.height() + scrollBar, room.height()));
    // At least 1x1, even when the frame leaves no room.
    return client.expandedTo(QSize(1, 1));
}

} // namespace

Placement place(QSize full, QMargins frame, const QList<QRect>& screens,
                std::optional<QPoint> remembered, int scrollBar)
{
    Placement placement;
    placement.clientSize = full;
    // With no screens, the remembered position (or the origin) is used unchanged at full size.
    if (screens.isEmpty()) {
        placement.framePosition = remembered.value_or(QPoint());
        return placement;
    }
    const auto frameAt = [&](QPoint position, QSize client) {
        return QRect(position, client.grownBy(frame));
    };
    // The remembered place, on the screen it lies on, while the window fits there.
    if (remembered) {
        for (const QRect& screen : screens) {
            if (!screen.contains(*remembered))
                continue;
            const QSize client = clientFor(full, screen.size().shrunkBy(frame), scrollBar);
            if (screen.contains(frameAt(*remembered, client))) {
                placement.framePosition = *remembered;
                placement.clientSize = client;
                placement.shrunk = client != full;
                return placement;
            }
        }
    }
    const QRect& screen = screens.first();
    placement.clientSize = clientFor(full, screen.size().shrunkBy(frame), scrollBar);
    placement.shrunk = placement.clientSize != full;
    QRect centred = frameAt(QPoint(), placement.clientSize);
    centred.moveCenter(screen.center());
    // On a screen smaller than the frame alone, the title bar stays reachable.
    placement.framePosition =
        QPoint(std::max(centred.left(), screen.left()), std::max(centred.top(), screen.top()));
    return placement;
}

} // namespace WindowPlacement
