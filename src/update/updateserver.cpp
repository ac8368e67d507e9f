/*
 * Builds every file's address from one base and runs each fetch through a BoundedFetch, turning
 * its outcome into the server's own. The limits of each fetch go to the BoundedFetch together with
 * the stall timeout given at construction.
 */
#include "updateserver.h"

#include <QNetworkRequest>

const QString UpdateServer::versionFilePath = QStringLiteral("/download/version.txt");
const QString UpdateServer::versionSignaturePath = QStringLiteral("/download/version.txt.sig");
const QString UpdateServer::installerPath = QStringLiteral("/download/zemlar.exe");

UpdateServer::UpdateServer(QNetworkAccessManager& network, const QUrl& base, int timeoutMs,
                           QObject* parent)
    : QObject(parent), m_fetch(network), m_base(base), m_timeoutMs(timeoutMs)
{
}

QUrl UpdateServer::baseAddress(const QString& configured, const QString& builtIn)
{
    const QString text = configured.trimmed();
    // A blank setting falls back to the built-in address; StrictMode leaves a malformed text as an
    // invalid QUrl rather than repairing it.
    return QUrl(text.isEmpty() ? builtIn : text, QUrl::StrictMode);
}

QUrl UpdateServer::address(const QString& path) const
{
    QUrl url = m_base;
    QString prefix = url.path();
    while (prefix.endsWith(u'/'))
        prefix.chop(1);
    url.setPath(prefix + path);
    // A query or fragment in the base would otherwise follow onto every file's address.
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

UpdateServer::Outcome UpdateServer::fetch(const QString& path, const Receive& receive,
                                          const Progress& progress, const Limits& limits)
{
    // Only http and https: BoundedFetch refuses other addresses.
    QNetworkRequest request(address(path));
    // AlwaysNetwork bypasses the HTTP cache, so each check sees the server's current file.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    const BoundedFetch::Result result =
        m_fetch.get(request, receive, progress, {limits.maxBytes, limits.deadlineMs, m_timeoutMs});
    switch (result.outcome) {
    case BoundedFetch::Outcome::Fetched:
        return Outcome::Fetched;
    case BoundedFetch::Outcome::TooLarge:
        return Outcome::TooLarge;
    case BoundedFetch::Outcome::TooSlow:
        return Outcome::TooSlow;
    case BoundedFetch::Outcome::Redirected:
        return Outcome::Redirected;
    case BoundedFetch::Outcome::Aborted:
        return Outcome::Aborted;
    case BoundedFetch::Outcome::Stalled:
    // Outcome has no value for a stall, so it is reported as a plain failure.
    case BoundedFetch::Outcome::Failed:
        break;
    }
    return Outcome::Failed;
}

UpdateServer::Outcome UpdateServer::fetch(const QString& path, const Receive& receive,
                                          const Progress& progress)
{
    return fetch(path, receive, progress, Limits());
}
