#include "updateserver.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

const QString UpdateServer::versionFilePath = QStringLiteral("/download/version.txt");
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

bool UpdateServer::fetch(const QString& path, const Receive& receive, const Progress& progress)
{
    if (isBusy() || !isWebAddress(m_base))
        return false;

    QNetworkRequest request(address(path));
    request.setTransferTimeout(m_timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);

    QNetworkReply* reply = m_network.get(request);
    m_reply = reply;
    bool failed = false;
    qint64 received = 0;

    const auto isOk = [reply] {
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    };
    const auto takeBody = [&] {
        if (failed || reply->bytesAvailable() == 0)
            return;
        // The body of an error page is never the file.
        if (!isOk()) {
            failed = true;
            return;
        }
        const QByteArray piece = reply->readAll();
        received += piece.size();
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

    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    takeBody();
    reply->disconnect(this);

    // A body shorter than the size the server announced is a broken transfer.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool whole = !announced.isValid() || announced.toLongLong() == received;
    const bool ok = !failed && reply->error() == QNetworkReply::NoError && isOk() && whole;
    m_reply.clear();
    reply->deleteLater();
    return ok;
}

void UpdateServer::abort()
{
    if (m_reply)
        m_reply->abort();
}
