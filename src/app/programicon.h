#pragma once

#include <QIcon>
#include <QMap>
#include <QString>

// The program's icon in every size it is drawn in. A size's picture is read
// only when something first asks for it, so the start reads none of them
// where no window system wants a window icon.
QIcon programIcon();
// The icon's PNG files by the side of their square.
QMap<int, QString> programIconFiles();
