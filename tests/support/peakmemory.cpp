/*
 * Measures how much one step drives resident memory above the figure just before it, by resetting
 * the kernel's peak and reading the status fields.
 */
#include "peakmemory.h"

#include <QFile>

PeakMemory::PeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // "5" resets the peak resident size to the current one (Linux 4.0 on).
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) {
        m_problem = QStringLiteral("cannot reset the peak in /proc/self/clear_refs: ") +
                    clear.errorString();
        return;
    }
    clear.close();
    m_idle = statusKiB("VmRSS");
    if (m_idle < 0 || statusKiB("VmHWM") < 0)
        m_problem = QStringLiteral("no VmRSS or VmHWM in /proc/self/status");
}

qint64 PeakMemory::peakKiB() const
{
    return statusKiB("VmHWM");
}

qint64 PeakMemory::statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
