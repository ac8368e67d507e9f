#pragma once

#include <QUrl>

// Opens a web page in the desktop's browser: through the window system's own
// services where it has them, else with xdg-open, which every Linux desktop
// provides. False when neither could be started.
bool openInBrowser(const QUrl& page);
