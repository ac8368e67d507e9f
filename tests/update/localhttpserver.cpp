#include "localhttpserver.h"

#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

LocalHttpServer::Answer LocalHttpServer::file(const QByteArray& body)
{
    Answer a;
    a.body = body;
    return a;
}

LocalHttpServer::Answer LocalHttpServer::status(int code, const QByteArray& body)
{
    Answer a;
    a.status = code;
    a.body = body;
    return a;
}

LocalHttpServer::Answer LocalHttpServer::redirect(const QUrl& to, int code)
{
    Answer a;
    a.status = code;
    // The body is a short fixed text; the Location header carries the target in its encoded form.
    a.body = "moved";
    a.headers.append({"Location", to.toEncoded()});
    return a;
}

LocalHttpServer::Answer LocalHttpServer::silent()
{
    Answer a;
    a.mode = Answer::Mode::Silent;
    return a;
}

LocalHttpServer::Answer LocalHttpServer::breakAfter(const QByteArray& body, qsizetype sent)
{
    Answer a;
    a.body = body;
    a.mode = Answer::Mode::BreakAfter;
    a.sent = sent;
    return a;
}

LocalHttpServer::Answer LocalHttpServer::stallAfter(const QByteArray& body, qsizetype sent)
{
    Answer a;
    a.body = body;
    a.mode = Answer::Mode::StallAfter;
    a.sent = sent;
    return a;
}

LocalHttpServer::Answer LocalHttpServer::drip(const QByteArray& body, int intervalMs)
{
    Answer a;
    a.body = body;
    a.mode = Answer::Mode::Drip;
    a.intervalMs = intervalMs;
    return a;
}

LocalHttpServer::Answer LocalHttpServer::endless()
{
    Answer a;
    a.mode = Answer::Mode::Endless;
    return a;
}

LocalHttpServer::LocalHttpServer() : m_server(std::make_unique<QTcpServer>())
{
    start();
}

// QSslServer performs the handshake with this configuration before it hands out a connection.
LocalHttpServer::LocalHttpServer(const QSslConfiguration& tls) : m_tls(true)
{
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(tls);
    m_server = std::move(server);
    start();
}

void LocalHttpServer::start()
{
    // No port is given, so the system picks a free one, which base() and url() read back later.
    m_server->listen(QHostAddress::LocalHost);
    // Emitted for TLS connections only once the handshake is done.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            m_open.append(socket);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            // On hang-up the socket leaves both m_open and m_pending. deleteLater defers the
            // deletion until control returns to the event loop, since the socket is still
            // emitting.
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_open.removeOne(socket);
                m_pending.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

LocalHttpServer::~LocalHttpServer()
{
    // Sockets still open are cut off and deleted directly. Disconnecting them from this server
    // first keeps their disconnected handlers from running during destruction.
    for (QTcpSocket* socket : std::as_const(m_open)) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

QUrl LocalHttpServer::base() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2")
                    .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(m_server->serverPort()));
}

QUrl LocalHttpServer::url(const QString& path) const
{
    QUrl url = base();
    url.setPath(path);
    return url;
}

// Lets the system choose a free port and then closes it, so a connection to it is refused unless
// something else takes the port meanwhile.
quint16 LocalHttpServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LocalHttpServer::serve(QTcpSocket* socket)
{
    // One request per connection: wait for the end of its headers.
    QByteArray& request = m_pending[socket];
    if (request.isNull())
        request = "";
    request += socket->readAll();
    // Chunks are gathered until the end of the headers. The answered property keeps later chunks,
    // such as a request body, from producing a second answer.
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);

    // The path is the second space-separated word of the request line; "GET /a.txt HTTP/1.1" gives
    // "/a.txt". A line with fewer words gives an empty path.
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path =
        requestLine.size() >= 2 ? QString::fromLatin1(requestLine.at(1)) : QString();
    requests << path;
    // The buffer is no longer needed; from here on the answered property alone guards the socket.
    m_pending.remove(socket);

    // A path with no answer gets 404 with the body "not found".
    const Answer answer = m_answers.value(path, status(404, "not found"));
    // Silent writes nothing and leaves the connection open, so the client waits until its own
    // timeout.
    if (answer.mode == Answer::Mode::Silent)
        return;

    // The reason phrase is "Answer" whatever the code.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\n";
    // Only Endless goes without a length. BreakAfter, StallAfter and Drip announce the full body
    // length although they send less, or send it slowly.
    if (answer.mode != Answer::Mode::Endless)
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    head += "Content-Type: application/octet-stream\r\nConnection: close\r\n";
    // Extra headers come after the fixed ones, so an Endless answer can be given a Content-Length
    // of its own.
    for (const auto& [name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    head += "\r\n";
    socket->write(head);

    switch (answer.mode) {
    case Answer::Mode::Whole:
        socket->write(answer.body);
        socket->disconnectFromHost();
        break;
    case Answer::Mode::BreakAfter:
        socket->write(answer.body.left(answer.sent));
        socket->disconnectFromHost();
        break;
    case Answer::Mode::StallAfter:
        socket->write(answer.body.left(answer.sent));
        socket->flush();
        // The connection stays open. stalled tells the test that the partial body has been
        // flushed.
        emit stalled();
        break;
    case Answer::Mode::Drip: {
        auto* timer = new QTimer(socket);
        // The position is kept in a shared pointer because the lambda is copied and outlives this
        // call. A 3-byte body sends one byte on each of the first three timeouts and closes on the
        // fourth.
        auto next = std::make_shared<qsizetype>(0);
        // The timer is a child of the socket and the connection uses the socket as its context, so
        // both go away when the socket is deleted.
        connect(timer, &QTimer::timeout, socket, [socket, timer, next, answer] {
            if (*next >= answer.body.size()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(answer.body.mid((*next)++, 1));
        });
        timer->start(answer.intervalMs);
        break;
    }
    case Answer::Mode::Endless: {
        // More whenever the last piece has gone, until the client hangs up.
        const QByteArray piece(64 * 1024, 'x');
        // A new 64 KiB piece is queued only when less than one piece is still waiting, so the
        // write buffer stays at about one or two pieces instead of growing without bound.
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket, piece] {
            if (socket->bytesToWrite() < piece.size())
                socket->write(piece);
        });
        socket->write(piece);
        break;
    }
    case Answer::Mode::Silent:
        break;
    }
}
