#include "runninginstance.h"

#include "instancechannel.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// A path is one line; anything longer than this is no path a start sends.
constexpr qint64 maxMessage = 64 * 1024;
const QByteArray taken = QByteArrayLiteral("ok\n");
// The line that asks the window to come forward; a job file is an absolute path.
const QByteArray comeForward = QByteArrayLiteral("show");

bool isOwnUser(const QLocalSocket& socket)
{
#ifdef Q_OS_LINUX
    return peerUserId(socket) == static_cast<long long>(::geteuid());
#else
    Q_UNUSED(socket);
    return true; // the socket's folder is the user's own
#endif
}

} // namespace

long long peerUserId(const QLocalSocket& socket)
{
#ifdef Q_OS_LINUX
    struct ucred credentials = {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                     &size) != 0)
        return -1;
    return credentials.uid;
#else
    Q_UNUSED(socket);
    return -1;
#endif
}

RunningInstance::RunningInstance(const QString& folder, QObject* parent)
    : QObject(parent), m_path(InstanceChannel::socketPath(folder))
{
}

RunningInstance::~RunningInstance() = default;

bool RunningInstance::listen()
{
    if (m_path.isEmpty())
        return false;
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

void RunningInstance::deliverTo(Receiver receiver)
{
    m_receiver = std::move(receiver);
    const QStringList waiting = std::exchange(m_waiting, {});
    for (const QString& jobFile : waiting)
        m_receiver(jobFile);
}

void RunningInstance::take(const QString& jobFile)
{
    if (m_receiver)
        m_receiver(jobFile);
    else
        m_waiting << jobFile;
}

void RunningInstance::takeConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Nobody else's process hands anything to this user's program.
        if (!isOwnUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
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
            if (line == comeForward) {
                take(QString());
                return;
            }
            const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(line));
            if (!path.isEmpty() && QDir::isAbsolutePath(path))
                take(path);
        });
    }
}

bool RunningInstance::handOver(const QString& folder, const QString& path, int timeoutMs)
{
    const QString socketPath = InstanceChannel::socketPath(folder);
    if (socketPath.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs) || !isOwnUser(socket))
        return false;
    // Percent-encoded, so that the path is one line whatever it holds.
    socket.write((path.isEmpty() ? comeForward : path.toUtf8().toPercentEncoding("/")) + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (socket.bytesAvailable() < taken.size()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.read(taken.size()) == taken;
}
