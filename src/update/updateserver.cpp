#include "updateserver.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <optional>

const QString UpdateServer::versionFilePath = QStringLiteral("/download/version.txt");
const QString UpdateServer::versionSignaturePath = QStringLiteral("/download/version.txt.sig");
const QString UpdateServer::installerPath = QStringLiteral("/download/zemlar.exe");

namespace {

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

} // namespace

UpdateServer::UpdateServer(QNetworkAccessManager& network, const QUrl& base, int timeoutMs,
                           QObject* parent)
    : QObject(parent), m_network(network), m_base(base), m_timeoutMs(timeoutMs)
{
}

QUrl UpdateServer::baseAddress(const QString& configured, const QString& builtIn)
{
    const QString text = configured.trimmed();
    return QUrl(text.isEmpty() ? builtIn : text, QUrl::StrictMode);
}

QUrl UpdateServer::address(const QString& path) const
{
    QUrl url = m_base;
    QString prefix = url.path();
    while (prefix.endsWith(u'/'))
        prefix.chop(1);
    url.setPath(prefix + path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

UpdateServer::Outcome UpdateServer::fetch(const QString& path, const Receive& receive,
                                          const Progress& progress, const Limits& limits)
{
    if (isBusy() || !isWebAddress(m_base))
        return Outcome::Failed;
    m_aborted = false;

    QNetworkRequest request(address(path));
    request.setTransferTimeout(m_timeoutMs);
    // Whoever answers for the server must not send the program elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);

    QNetworkReply* reply = m_network.get(request);
    m_reply = reply;
    bool failed = false;
    std::optional<Outcome> stopped;
    qint64 received = 0;

    const auto stop = [&](Outcome why) {
        if (!stopped)
            stopped = why;
        reply->abort();
    };
    const auto isOk = [reply] {
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    };
    const auto takeBody = [&] {
        if (failed || stopped || reply->bytesAvailable() == 0)
            return;
        // The body of an error page is never the file.
        if (!isOk()) {
            failed = true;
            return;
        }
        const QByteArray piece = reply->readAll();
        received += piece.size();
        if (received > limits.maxBytes) {
            stop(Outcome::TooLarge);
            return;
        }
        if (receive && !receive(piece)) {
            failed = true;
            reply->abort();
            return;
        }
        // Counted here rather than from the reply's own progress signal,
        // which holds back reports that come close together.
        if (progress) {
            const QVariant total = reply->header(QNetworkRequest::ContentLengthHeader);
            progress(received, total.isValid() ? total.toLongLong() : -1);
        }
    };
    connect(reply, &QNetworkReply::readyRead, this, takeBody);
    // A server that keeps sending a little, never enough, is stopped all the same.
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [&] { stop(Outcome::TooSlow); });
    deadline.start(limits.deadlineMs);
    // A length announced beyond the limit is not waited for.
    connect(reply, &QNetworkReply::metaDataChanged, this, [&] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (isOk() && announced.isValid() && announced.toLongLong() > limits.maxBytes)
            stop(Outcome::TooLarge);
    });

    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();
    takeBody();
    reply->disconnect(this);

    // A body shorter than the size the server announced is a broken transfer.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool whole = !announced.isValid() || announced.toLongLong() == received;
    const QNetworkReply::NetworkError error = reply->error();
    m_reply.clear();
    reply->deleteLater();
    if (stopped)
        return *stopped;
    if (error == QNetworkReply::InsecureRedirectError)
        return Outcome::Redirected;
    if (error == QNetworkReply::OperationCanceledError && m_aborted)
        return Outcome::Aborted;
    if (!failed && error == QNetworkReply::NoError && isOk() && whole)
        return Outcome::Fetched;
    return Outcome::Failed;
}

UpdateServer::Outcome UpdateServer::fetch(const QString& path, const Receive& receive,
                                          const Progress& progress)
{
    return fetch(path, receive, progress, Limits());
}

void UpdateServer::abort()
{
    if (m_reply) {
        m_aborted = true;
        m_reply->abort();
    }
}
