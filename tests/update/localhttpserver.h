#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>
#include <memory>

class QTcpSocket;

// A small HTTP/1.1 (or HTTPS) server on 127.0.0.1 for the tests: each path gets a fixed
// answer, which may also be a redirect, a transfer that breaks off or stalls
// midway, or no answer at all. Paths without an answer get 404.
class LocalHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        enum class Mode
        {
            Whole,      // headers and the whole body, then the connection closes
            Silent,     // the request is read and never answered
            BreakAfter, // the full length is announced, sent bytes follow, then it closes
            StallAfter, // the full length is announced, sent bytes follow, then nothing
            Drip,       // the full length is announced, then one byte each interval
            Endless     // no length announced, and the body never ends
        };
        int status = 200;
        QByteArray body;
        Mode mode = Mode::Whole;
        qsizetype sent = 0;
        int intervalMs = 1000; // Drip
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    static Answer file(const QByteArray& body);
    static Answer status(int code, const QByteArray& body = "error page");
    static Answer redirect(const QUrl& to, int code = 302);
    static Answer silent();
    static Answer breakAfter(const QByteArray& body, qsizetype sent);
    static Answer stallAfter(const QByteArray& body, qsizetype sent);
    static Answer drip(const QByteArray& body, int intervalMs = 1000);
    static Answer endless();

    LocalHttpServer();
    // Speaks HTTPS with the certificate and key of tls.
    explicit LocalHttpServer(const QSslConfiguration& tls);
    ~LocalHttpServer() override;

    // http://127.0.0.1:port (https:// with TLS), no trailing separator.
    QUrl base() const;
    QUrl url(const QString& path) const;
    void answer(const QString& path, const Answer& answer) { m_answers.insert(path, answer); }

    // The paths requested so far, in order.
    QStringList requests;

    // A port on 127.0.0.1 where nothing listens.
    static quint16 closedPort();

signals:
    // A stalled answer has sent all it will send.
    void stalled();

private:
    void serve(QTcpSocket* socket);

    void start();

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    QHash<QString, Answer> m_answers;
    QList<QTcpSocket*> m_open;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

Q_DECLARE_METATYPE(LocalHttpServer::Answer)
