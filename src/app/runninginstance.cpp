#include "runninginstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

// A path is one line; anything longer than this is no path a start sends.
constexpr qint64 maxMessage = 64 * 1024;
const QByteArray taken = QByteArrayLiteral("ok\n");

} // namespace

RunningInstance::RunningInstance(const QString& folder, QObject* parent)
    : QObject(parent), m_path(socketPath(folder))
{
}

RunningInstance::~RunningInstance() = default;

QString RunningInstance::socketPath(const QString& folder)
{
    const QByteArray key = QDir::cleanPath(QDir(folder).absolutePath()).toUtf8();
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
    // The user's own runtime folder, which no other user can enter.
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    return QDir(base).filePath(QStringLiteral("zemlar-%1.socket").arg(hash));
}

bool RunningInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // The caller holds the single-instance lock: a socket left by a run
    // that crashed is nobody's and goes.
    QLocalServer::removeServer(m_path);
    if (!m_server->listen(m_path))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, &RunningInstance::takeConnection);
    return true;
}

void RunningInstance::takeConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > maxMessage)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(maxMessage).trimmed();
            socket->write(taken);
            socket->flush();
            socket->disconnectFromServer();
            const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(line));
            if (!path.isEmpty() && QDir::isAbsolutePath(path))
                emit jobFileHanded(path);
        });
    }
}

bool RunningInstance::handOver(const QString& folder, const QString& path, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath(folder));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // Percent-encoded, so that the path is one line whatever it holds.
    socket.write(path.toUtf8().toPercentEncoding("/") + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (socket.bytesAvailable() < taken.size()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.read(taken.size()) == taken;
}
