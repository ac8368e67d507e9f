/*
 * Gives the fuzz targets a single scratch folder per process, writes each input into it, and ends
 * the run with a message when a property fails. It also makes one offscreen QApplication the first
 * time a target needs one.
 */
#include "fuzzsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

const QString& folder()
{
    // Made once, on the first call. /dev/shm is used where it is writable, so the written files
    // stay in memory; otherwise the system's temporary folder is used.
    static const QTemporaryDir dir = [] {
        const QString memory = QStringLiteral("/dev/shm");
        return QFileInfo(memory).isWritable()
                   ? QTemporaryDir(memory + QStringLiteral("/zemlar-fuzz-XXXXXX"))
                   : QTemporaryDir();
    }();
    static const QString path = dir.path() + u'/';
    return path;
}

QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = folder() + name;
    QFile file(path);
    // A failed open or a short write is reported through fail(), so libFuzzer stops and keeps the
    // input.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("the fuzz input could not be written", path);
    return path;
}

void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "PROPERTY FAILED: %s\n%s\n", what, qPrintable(detail));
    std::fflush(stderr);
    std::abort();
}

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    // Set before the QApplication exists, because the platform is chosen when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // These are static because QApplication keeps argc by reference for its whole life.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends, as a program's application does.
    new QApplication(argc, argv);
}

} // namespace Fuzz
