// Times the program's start-up to its first shown main window against a bare
// Qt window with the same widgets, each started as a process of its own,
// alternately, and prints the medians and their ratio, for time and for peak
// memory. The program starts in a prepared program folder: the largest
// region remembered and both logos set. A third start, the main window's
// form alone (its captions, fonts and colours, no work), tells how much of
// the difference the form itself makes and how much the program's work. The
// bare window runs in the probe program, which loads every library Zemlar
// links; a fourth start, the same window in a program that loads Qt Widgets
// alone, adds what loading the program's other libraries costs.
//
//   bench_startup [RUNS]      (default 50 of each; run under xvfb-run for an
//                              X server, or with QT_QPA_PLATFORM=offscreen)
#include "benchfolder.h"
#include "benchtiming.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/startup_probe");
    const QString bareProbe =
        QCoreApplication::applicationDirPath() + QStringLiteral("/bare_probe");
    QTemporaryDir folder;
    BenchFolder::prepare(folder.path());

    struct Series
    {
        const char* what;
        QStringList arguments;
        std::vector<double> times;
        std::vector<long> memory;
    };
    Series series[] = {
        {"Zemlar", {probe, QStringLiteral("zemlar"), folder.path()}, {}, {}},
        {"bare window, same widgets", {probe, QStringLiteral("bare")}, {}, {}},
        {"main window's form alone", {probe, QStringLiteral("form")}, {}, {}},
        {"bare window, Widgets only", {bareProbe}, {}, {}},
    };
    for (Series& s : series)
        runOnce(s.arguments); // warm the file cache
    // Each round starts with the next program, so none always follows the
    // same one: the window system may still be tidying up after the last.
    const int count = int(std::size(series));
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < count; ++k) {
            Series& s = series[(i + k) % count];
            const Run run = runOnce(s.arguments);
            s.times.push_back(run.milliseconds);
            s.memory.push_back(run.peakKilobytes);
        }
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray where = platform.isEmpty() ? QByteArray("X server") : platform;
    const auto line = [&](const char* what) {
        return "start-up, " + QByteArray(what) + ", " + where;
    };
    const auto times = [](std::vector<double> t) {
        std::sort(t.begin(), t.end());
        return BenchTiming::Timing{t[t.size() / 2], t.front(), t.back()};
    };
    for (const Series& s : series)
        BenchTiming::report(line(s.what).constData(), times(s.times), runs);
    const auto ratio = [&](const char* what, const Series& a, const Series& b) {
        const long peakA = median(a.memory), peakB = median(b.memory);
        std::printf("%-50s time %.2f   peak memory %.2f (%ld KiB / %ld KiB)\n",
                    line(what).constData(), median(a.times) / median(b.times),
                    double(peakA) / double(peakB), peakA, peakB);
    };
    ratio("Zemlar / bare", series[0], series[1]);
    ratio("Zemlar / form alone", series[0], series[2]);
    ratio("Zemlar / bare, Widgets only", series[0], series[3]);
    return 0;
}
