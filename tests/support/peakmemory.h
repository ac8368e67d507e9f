#pragma once

#include <QString>
#include <QtGlobal>

// How far one step drives the process's resident memory above the figure
// just before it: Linux keeps the peak (VmHWM in /proc/self/status) and lets a
// process reset it to its current size (clear_refs), so an earlier, larger
// peak of the test hides nothing.
class PeakMemory
{
public:
    // Resets the peak and takes the resident size as the idle figure.
    PeakMemory();

    // Empty when the figures can be taken; otherwise why not.
    const QString& problem() const { return m_problem; }
    qint64 idleKiB() const { return m_idle; }
    // The peak since the start, in KiB.
    qint64 peakKiB() const;
    qint64 growthKiB() const { return peakKiB() - m_idle; }

    // A field of /proc/self/status in KiB ("VmHWM", "VmRSS"); -1 when missing.
    static qint64 statusKiB(const char* field);

private:
    qint64 m_idle = -1;
    QString m_problem;
};
