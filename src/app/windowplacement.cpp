#include "windowplacement.h"

#include <algorithm>

namespace WindowPlacement {

Placement place(QSize full, QMargins frame, const QList<QRect>& screens,
                std::optional<QPoint> remembered)
{
    Placement placement;
    placement.clientSize = full;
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
            const QSize client = full.boundedTo(screen.size().shrunkBy(frame));
            if (screen.contains(frameAt(*remembered, client))) {
                placement.framePosition = *remembered;
                placement.clientSize = client;
                placement.shrunk = client != full;
                return placement;
            }
        }
    }
    const QRect& screen = screens.first();
    placement.clientSize = full.boundedTo(screen.size().shrunkBy(frame)).expandedTo(QSize(1, 1));
    placement.shrunk = placement.clientSize != full;
    QRect centred = frameAt(QPoint(), placement.clientSize);
    centred.moveCenter(screen.center());
    // On a screen smaller than the frame alone, the title bar stays reachable.
    placement.framePosition =
        QPoint(std::max(centred.left(), screen.left()), std::max(centred.top(), screen.top()));
    return placement;
}

} // namespace WindowPlacement
