#include "singleinstance.h"

#include "instancechannel.h"

#include <QFile>
#include <QLockFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

SingleInstance::SingleInstance(const QString& folder) : m_path(InstanceChannel::lockPath(folder))
{
}

#ifdef Q_OS_UNIX

namespace {

// Opens the lock file, making it where there is none; never through a link.
int openLockFile(const QByteArray& path)
{
    return ::open(path.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool sameFile(int fd, const QByteArray& path)
{
    struct stat opened = {};
    struct stat named = {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

SingleInstance::~SingleInstance()
{
    if (m_fd < 0)
        return;
    // Removed while still locked: a start that opened it meanwhile finds,
    // once it has the lock, that the name no longer leads to its file.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

bool SingleInstance::acquire()
{
    if (m_fd >= 0)
        return true;
    // Without a private folder nothing can tell of another instance.
    if (m_path.isEmpty())
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = openLockFile(path);
        if (fd < 0)
            break;
        int result;
        do
            result = ::flock(fd, LOCK_EX | LOCK_NB);
        while (result != 0 && errno == EINTR);
        if (result != 0) {
            const bool heldElsewhere = errno == EWOULDBLOCK;
            ::close(fd);
            if (heldElsewhere)
                return false;
            break;
        }
        if (sameFile(fd, path)) {
            m_fd = fd;
            return true;
        }
        ::close(fd); // removed by the instance that just ended; take the new one
    }
    // No lock file can be had: nothing tells of another instance.
    return true;
}

#else

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    if (m_path.isEmpty())
        return true;
    if (!m_lock) {
        m_lock = std::make_unique<QLockFile>(m_path);
        m_lock->setStaleLockTime(0); // stale only when its process is gone
    }
    return m_lock->tryLock(0) || m_lock->error() != QLockFile::LockFailedError;
}

#endif
