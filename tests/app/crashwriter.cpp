// The program the crash test kills: it tells the test it is ready, then
// writes one of the files over and over, alternating its two versions, until
// it is killed.
//
//   crashwriter settings|job|inplace FOLDER FIRST-VERSION
#include "crashwrites.h"

#include <QByteArray>
#include <QDir>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const QByteArray mode = argv[1];
    const QString folder = QString::fromLocal8Bit(argv[2]);
    int version = std::atoi(argv[3]) != 0 ? 1 : 0;
    const QString settings = QDir(folder).filePath(QStringLiteral("zr.ini"));
    if (mode != "settings" && mode != "job" && mode != "inplace")
        return 2;

    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (;;) {
        if (mode == "settings")
            CrashWrites::writeSettingsAtClose(settings, version);
        else if (mode == "job")
            CrashWrites::saveJob(folder, version);
        else
            CrashWrites::overwriteInPlace(CrashWrites::jobPath(folder), version);
        version = 1 - version;
    }
}
