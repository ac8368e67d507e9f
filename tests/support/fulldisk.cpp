#include "fulldisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Room for the user's files of a test and a few of their copies; the rest is
// taken by fill().
constexpr const char* mountOptions = "size=2m,nr_inodes=400,mode=0755";

QByteArray fillerName(const QString& folder, int number)
{
    return QFile::encodeName(folder + QStringLiteral(".filler-%1").arg(number));
}

} // namespace

FullDisk::FullDisk()
{
    if (::geteuid() != 0) {
        m_skipReason = QStringLiteral("Mounting the small tmpfs of a full disk needs root "
                                      "(CI runs as root).");
        return;
    }
    if (!m_dir.isValid()) {
        m_skipReason = QStringLiteral("No temporary folder to mount the tmpfs on.");
        return;
    }
    QProcess mount;
    mount.start(QStringLiteral("mount"),
                {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                 QString::fromLatin1(mountOptions), QStringLiteral("zemlar-full"), m_dir.path()});
    if (!mount.waitForFinished(20000) || mount.exitStatus() != QProcess::NormalExit ||
        mount.exitCode() != 0) {
        m_skipReason = QStringLiteral("This machine refuses to mount a tmpfs: %1")
                           .arg(QString::fromLocal8Bit(mount.readAllStandardError()).trimmed());
        return;
    }
    m_mounted = true;
}

FullDisk::~FullDisk()
{
    if (!m_mounted)
        return;
    // Lazily: a file a test still holds open must not keep the mount.
    QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()});
}

bool FullDisk::fill(Limit limit)
{
    if (!m_mounted)
        return false;
    if (limit == Limit::Files) {
        // Empty files until no more can be made.
        for (;;) {
            const int fd = ::open(fillerName(path(), m_fillers).constData(),
                                  O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0)
                return errno == ENOSPC;
            ::close(fd);
            ++m_fillers;
        }
    }
    const int fd = ::open(fillerName(path(), m_fillers).constData(),
                          O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ++m_fillers;
    // Large pieces first, then ever smaller ones, down to the last byte.
    const QByteArray zeros(64 * 1024, 'x');
    bool full = false;
    for (qsizetype piece = zeros.size(); piece > 0 && !full; piece /= 2) {
        for (;;) {
            const ssize_t written = ::write(fd, zeros.constData(), size_t(piece));
            if (written > 0)
                continue; // all, or a part: the next write tells
            if (written < 0 && errno != ENOSPC) {
                ::close(fd);
                return false;
            }
            if (piece == 1)
                full = true;
            break;
        }
    }
    ::close(fd);
    return full;
}

void FullDisk::release()
{
    for (int i = 0; i < m_fillers; ++i)
        ::unlink(fillerName(path(), i).constData());
    m_fillers = 0;
}
