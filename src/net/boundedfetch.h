#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QNetworkAccessManager;

// One HTTP(S) exchange that a server cannot stretch: the body is handed on
// piece by piece as it streams in and the transfer is cut off as soon as it
// passes its cap (a length announced beyond the cap at once), the whole
// exchange has a deadline, a stall without data ends it, and redirects go
// only to the same scheme, host and port. It waits in a local event loop, so
// the windows keep painting meanwhile.
class BoundedFetch : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        qint64 maxBytes = 64 * 1024;
        int deadlineMs = 2 * 60 * 1000; // the whole exchange
        int stallMs = 20000;            // without any data; 0: the deadline alone
    };

    enum class Outcome
    {
        Fetched,    // status 200 and the whole body, within the limits
        Failed,     // no connection, another status, a broken transfer, refused by receive
        TooLarge,   // the body passed maxBytes, or its announced length did
        TooSlow,    // the deadline passed
        Stalled,    // no data came for stallMs
        Redirected, // sent to another scheme, host or port
        Aborted     // abort() was called
    };

    struct Result
    {
        Outcome outcome = Outcome::Failed;
        int status = 0; // the HTTP status; 0: none came
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QString errorString;
    };

    using Receive = std::function<bool(const QByteArray& piece)>;
    using Progress = std::function<void(qint64 received, qint64 total)>;

    explicit BoundedFetch(QNetworkAccessManager& network, QObject* parent = nullptr);

    // Every piece of a 200 answer's body goes to receive (false from it fails
    // the transfer); progress gets the amount received and the announced total
    // (-1 when none). The body of another status is never read.
    Result get(QNetworkRequest request, const Receive& receive, const Progress& progress,
               const Limits& limits);
    Result post(QNetworkRequest request, const QByteArray& body, const Receive& receive,
                const Limits& limits);

    // Ends the running exchange, which then ends Aborted.
    void abort();
    bool isBusy() const { return !m_reply.isNull(); }

    // What Qt may hold of a body before it stops reading from the socket.
    static constexpr qint64 readBufferSize = 256 * 1024;

private:
    Result run(QNetworkRequest& request, const QByteArray* body, const Receive& receive,
               const Progress& progress, const Limits& limits);

    QNetworkAccessManager& m_network;
    QPointer<QNetworkReply> m_reply;
    bool m_aborted = false;
};
