#include "atomicsave.h"

#include <mutex>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace AtomicSave {

namespace {

void ignoreFileSizeSignal()
{
#ifdef Q_OS_UNIX
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
#endif
}

// The bytes are in the file, as far as the system knows: an I/O error or a
// full network disk may only show here.
QString syncToDisk(QSaveFile& file)
{
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return qt_error_string(errno);
#else
    Q_UNUSED(file);
#endif
    return {};
}

} // namespace

bool open(QSaveFile& file)
{
    ignoreFileSizeSignal();
    return file.open(QIODevice::WriteOnly);
}

QString writeAll(QFileDevice& file, const QByteArray& bytes)
{
    ignoreFileSizeSignal();
#ifdef Q_OS_UNIX
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(file.handle(), data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? qt_error_string(errno) : QStringLiteral("Write error");
        data += written;
        left -= written;
    }
    return {};
#else
    if (file.write(bytes) != bytes.size() || !file.flush())
        return file.errorString();
    return {};
#endif
}

QString commit(QSaveFile& file)
{
    QString reason;
    if (file.error() != QFileDevice::NoError)
        reason = file.errorString();
    else if (!file.flush())
        reason = file.errorString();
    else
        reason = syncToDisk(file);
    if (!reason.isEmpty()) {
        discard(file);
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

void discard(QSaveFile& file)
{
    if (!file.isOpen())
        return;
    file.cancelWriting();
    // Committing a cancelled save file only removes its temporary file.
    file.commit();
}

} // namespace AtomicSave
