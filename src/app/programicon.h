#pragma once

#include <QIcon>

// The program's icon in every size it is drawn in. A size's picture is read
// only when something first asks for it, so the start reads none of them
// where no window system wants a window icon.
QIcon programIcon();
