#include "instancechannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QStandardPaths>
#endif

namespace InstanceChannel {

namespace {

QString channelName(const QString& userFolder)
{
    const Folder folder = privateFolder();
    if (folder.path.isEmpty())
        return {};
    const QByteArray key = QDir::cleanPath(QDir(userFolder).absolutePath()).toUtf8();
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
    return folder.path + QStringLiteral("/folder-") + hash;
}

#ifdef Q_OS_UNIX

// A folder of the user's own that nobody else can enter: not a link, a
// folder, owned by this user, no access for group or others.
bool isPrivate(const QByteArray& path, bool mayClose, QString* problem)
{
    struct stat status = {};
    if (::lstat(path.constData(), &status) != 0) {
        *problem = QStringLiteral("%1: %2").arg(QFile::decodeName(path),
                                                QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        *problem = QStringLiteral("%1 není složka").arg(QFile::decodeName(path));
        return false;
    }
    if (status.st_uid != ::geteuid()) {
        *problem = QStringLiteral("%1 patří jinému uživateli").arg(QFile::decodeName(path));
        return false;
    }
    if ((status.st_mode & 077) != 0) {
        // Made by an earlier start under a loose umask: the user's own, so closed now.
        if (!mayClose || ::chmod(path.constData(), 0700) != 0) {
            *problem =
                QStringLiteral("%1 je přístupná i jiným uživatelům").arg(QFile::decodeName(path));
            return false;
        }
    }
    return true;
}

QString stateFolder()
{
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    if (!state.isEmpty() && state.startsWith('/'))
        return QFile::decodeName(state);
    return QDir::homePath() + QStringLiteral("/.local/state");
}

#endif

} // namespace

Folder privateFolder()
{
#ifdef Q_OS_UNIX
    QString problem;
    // The runtime folder is the user's own by the desktop's promise; it is
    // checked all the same, and left for the state folder when it is not.
    QString base = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (base.isEmpty() || !base.startsWith(u'/') ||
        !isPrivate(QFile::encodeName(base), false, &problem)) {
        base = stateFolder();
        if (!QDir().mkpath(base))
            return {{}, QStringLiteral("Složku %1 nelze vytvořit.").arg(base)};
    }
    const QString path = base + QStringLiteral("/zemlar");
    const QByteArray encoded = QFile::encodeName(path);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return {{},
                QStringLiteral("Složku %1 nelze vytvořit: %2")
                    .arg(path, QString::fromLocal8Bit(std::strerror(errno)))};
    if (!isPrivate(encoded, true, &problem))
        return {{}, problem};
    return {path, {}};
#else
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (path.isEmpty() || !QDir().mkpath(path))
        return {{}, QStringLiteral("Soukromou složku programu nelze vytvořit.")};
    return {path, {}};
#endif
}

QString lockPath(const QString& userFolder)
{
    const QString name = channelName(userFolder);
    return name.isEmpty() ? name : name + QStringLiteral(".lock");
}

QString socketPath(const QString& userFolder)
{
    const QString name = channelName(userFolder);
    return name.isEmpty() ? name : name + QStringLiteral(".socket");
}

} // namespace InstanceChannel
