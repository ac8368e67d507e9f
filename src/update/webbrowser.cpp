/*
 * QDesktopServices is tried first, and xdg-open is started detached only when that fails.
 */
#include "webbrowser.h"

#include <QDesktopServices>
#include <QProcess>

bool openInBrowser(const QUrl& page)
{
    if (QDesktopServices::openUrl(page))
        return true;
    return QProcess::startDetached(QStringLiteral("xdg-open"),
                                   {QString::fromUtf8(page.toEncoded())});
}
