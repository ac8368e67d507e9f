// Times the program's start-up to its first shown main window against a bare
// Qt window with the same widgets, each started as a process of its own,
// alternately, and prints the medians and their ratio, for time and for peak
// memory. The program starts in a prepared program folder: the largest
// region remembered and both logos set.
//
//   bench_startup [RUNS]      (default 50 of each; run under xvfb-run for an
//                              X server, or with QT_QPA_PLATFORM=offscreen)
#include "linefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Run
{
    double milliseconds;
    long peakKilobytes;
};

Run runOnce(const QStringList& arguments)
{
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments)
        bytes.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);

    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "%s ended with status %d\n", argv[1], status);
    return {elapsed, usage.ru_maxrss};
}

template <typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void prepareFolder(const QString& folder)
{
    const QString source = QStringLiteral(ZEMLAR_DATA_DIR);
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = folder + u'/' + QDir(source).relativeFilePath(from);
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(from, to);
    }
    QDir().mkpath(folder + QStringLiteral("/loga"));
    QImage zpmz(345, 180, QImage::Format_RGB32);
    zpmz.fill(Qt::darkBlue);
    zpmz.save(folder + QStringLiteral("/loga/zpmz.bmp"));
    QImage covers(750, 121, QImage::Format_RGB32);
    covers.fill(Qt::darkGreen);
    covers.save(folder + QStringLiteral("/loga/desky.jpg"));
    LineFile::writeLines(folder + QStringLiteral("/zr.ini"),
                         {QStringLiteral("[Nastaveni]"), QStringLiteral("Kraj=Středočeský kraj"),
                          QStringLiteral("KP=Kladno"), QStringLiteral("ROK=2014"),
                          QStringLiteral("Logo1=") + folder + QStringLiteral("/loga/zpmz.bmp"),
                          QStringLiteral("Logo2=") + folder + QStringLiteral("/loga/desky.jpg")});
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/startup_probe");
    QTemporaryDir folder;
    prepareFolder(folder.path());

    std::vector<double> zemlarTimes, bareTimes;
    std::vector<long> zemlarMemory, bareMemory;
    runOnce({probe, QStringLiteral("zemlar"), folder.path()}); // warm the file cache
    runOnce({probe, QStringLiteral("bare")});
    for (int i = 0; i < runs; ++i) {
        const Run zemlar = runOnce({probe, QStringLiteral("zemlar"), folder.path()});
        const Run bare = runOnce({probe, QStringLiteral("bare")});
        zemlarTimes.push_back(zemlar.milliseconds);
        zemlarMemory.push_back(zemlar.peakKilobytes);
        bareTimes.push_back(bare.milliseconds);
        bareMemory.push_back(bare.peakKilobytes);
    }
    const double zemlarTime = median(zemlarTimes), bareTime = median(bareTimes);
    const long zemlarPeak = median(zemlarMemory), barePeak = median(bareMemory);
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    std::printf("start-up to the first shown main window, %d runs each, platform %s\n", runs,
                platform.isEmpty() ? "default" : platform.constData());
    std::printf("%-28s median %8.1f ms   peak memory %7ld KiB\n", "Zemlar", zemlarTime, zemlarPeak);
    std::printf("%-28s median %8.1f ms   peak memory %7ld KiB\n", "bare window, same widgets",
                bareTime, barePeak);
    std::printf("%-28s time %.2f   memory %.2f\n", "ratio", zemlarTime / bareTime,
                double(zemlarPeak) / double(barePeak));
    return 0;
}
