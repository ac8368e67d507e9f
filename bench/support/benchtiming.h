#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// What every timing program prints: the median of several runs of one piece
// of work, after one run that warms the caches.
namespace BenchTiming {

struct Timing
{
    double median;
    double fastest;
    double slowest;
};

inline Timing measure(int runs, const std::function<void()>& work)
{
    work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}

inline void report(const char* what, const Timing& t, int runs)
{
    std::printf("%-50s median %8.2f ms  (min %.2f, max %.2f, %d runs)\n", what, t.median, t.fastest,
                t.slowest, runs);
}

} // namespace BenchTiming
