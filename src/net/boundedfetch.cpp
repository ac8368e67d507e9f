#include "boundedfetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTimer>

#include <optional>

namespace {

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

} // namespace

BoundedFetch::BoundedFetch(QNetworkAccessManager& network, QObject* parent)
    : QObject(parent), m_network(network)
{
}

BoundedFetch::Result BoundedFetch::get(QNetworkRequest request, const Receive& receive,
                                       const Progress& progress, const Limits& limits)
{
    return run(request, nullptr, receive, progress, limits);
}

BoundedFetch::Result BoundedFetch::post(QNetworkRequest request, const QByteArray& body,
                                        const Receive& receive, const Limits& limits)
{
    return run(request, &body, receive, {}, limits);
}

void BoundedFetch::abort()
{
    if (m_reply) {
        m_aborted = true;
        m_reply->abort();
    }
}

BoundedFetch::Result BoundedFetch::run(QNetworkRequest& request, const QByteArray* body,
                                       const Receive& receive, const Progress& progress,
                                       const Limits& limits)
{
    if (isBusy() || !isWebAddress(request.url()))
        return {};
    m_aborted = false;

    if (limits.stallMs > 0)
        request.setTransferTimeout(limits.stallMs);
    // Whoever answers for the server must not send the program elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    // Plain bytes only: a compressed body would be unpacked before it is
    // counted, and a small one can unpack to gigabytes.
    request.setRawHeader("Accept-Encoding", "identity");

    QNetworkReply* reply = body ? m_network.post(request, *body) : m_network.get(request);
    m_reply = reply;
    // Qt stops reading from the socket while this much waits unread, so a
    // body never piles up faster than it is taken and counted here.
    reply->setReadBufferSize(readBufferSize);

    Result result;
    std::optional<Outcome> stopped;
    qint64 received = 0;
    const auto stop = [&](Outcome why) {
        if (!stopped)
            stopped = why;
        reply->abort();
    };
    const auto status = [reply] {
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    const auto announced = [reply]() -> qint64 {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        return length.isValid() ? length.toLongLong() : -1;
    };
    const auto takeBody = [&] {
        // The body of an error page is never the resource.
        if (stopped || reply->bytesAvailable() == 0 || status() != 200)
            return;
        const QByteArray piece = reply->readAll();
        received += piece.size();
        if (received > limits.maxBytes) {
            stop(Outcome::TooLarge);
            return;
        }
        if (receive && !receive(piece)) {
            stop(Outcome::Failed);
            return;
        }
        // Counted here rather than from the reply's own progress signal,
        // which holds back reports that come close together.
        if (progress)
            progress(received, announced());
    };
    connect(reply, &QNetworkReply::readyRead, this, takeBody);
    // As soon as the headers are there: a length announced beyond the cap is
    // not waited for, nor is the body of an error status read. A redirect
    // that Qt follows by itself goes on.
    connect(reply, &QNetworkReply::metaDataChanged, this, [&] {
        const int code = status();
        // Qt ends a failed login (401, 407) by itself, and says so once.
        if (reply->error() != QNetworkReply::NoError)
            return;
        if (code == 200 && announced() > limits.maxBytes)
            stop(Outcome::TooLarge);
        else if (code != 200 && (code < 300 || code >= 400)) {
            result.status = code;
            stop(Outcome::Failed);
        }
    });
    // A server that keeps sending a little, never enough, is stopped all the same.
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [&] { stop(Outcome::TooSlow); });
    deadline.start(limits.deadlineMs);

    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();
    takeBody();
    reply->disconnect(this);

    if (const int code = status(); code != 0)
        result.status = code;
    result.error = reply->error();
    result.errorString = reply->errorString();
    // A body shorter than the length the server announced is a broken transfer.
    const bool whole = announced() < 0 || announced() == received;
    m_reply.clear();
    reply->deleteLater();

    if (stopped)
        result.outcome = *stopped;
    else if (result.error == QNetworkReply::InsecureRedirectError)
        result.outcome = Outcome::Redirected;
    else if (result.error == QNetworkReply::OperationCanceledError && m_aborted)
        result.outcome = Outcome::Aborted;
    // Cancelled by nobody here: the stall limit (Qt's transfer timeout).
    else if (result.error == QNetworkReply::OperationCanceledError ||
             result.error == QNetworkReply::TimeoutError)
        result.outcome = Outcome::Stalled;
    else if (result.error == QNetworkReply::NoError && result.status == 200 && whole)
        result.outcome = Outcome::Fetched;
    else
        result.outcome = Outcome::Failed;
    return result;
}
