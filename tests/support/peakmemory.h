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

    // How much freed memory the allocator holds back (AddressSanitizer's
    // quarantine, 256 MiB by default): what passes through in freed pieces
    // counts towards the peak up to this much. Zero in a normal build.
    static constexpr qint64 heldBackKiB()
    {
#if defined(__SANITIZE_ADDRESS__)
        return 256 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        return 256 * 1024;
#else
        return 0;
#endif
#else
        return 0;
#endif
    }

private:
    qint64 m_idle = -1;
    QString m_problem;
};
