#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// The maker's download server: the two files under one base address, fetched
// with a plain GET. A fetch waits for its end in a local event loop, so the
// windows keep painting and can be closed meanwhile; closing aborts it.
class UpdateServer : public QObject
{
    Q_OBJECT
public:
    static const QString versionFilePath; // "/download/version.txt"
    static const QString installerPath;   // "/download/zemlar.exe"
    // A transfer that receives nothing for this long fails.
    static constexpr int defaultTimeoutMs = 20000;

    // base: "https://host" or "http://127.0.0.1:8080/prefix"; only http and https work.
    UpdateServer(QNetworkAccessManager& network, const QUrl& base, int timeoutMs = defaultTimeoutMs,
                 QObject* parent = nullptr);

    // The base address from the settings (when not empty) or else the built-in one.
    static QUrl baseAddress(const QString& configured, const QString& builtIn);
    QUrl address(const QString& path) const;

    using Receive = std::function<bool(const QByteArray& piece)>;
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // Fetches path. Every piece of the body goes to receive (false from it
    // fails the transfer); progress gets the amount received and the total
    // size (-1 when unknown). True only when the whole resource came with
    // status 200. An HTTPS address never follows a redirect to plain HTTP.
    bool fetch(const QString& path, const Receive& receive, const Progress& progress = {});
    // Ends the running fetch, which then fails.
    void abort();
    bool isBusy() const { return !m_reply.isNull(); }

private:
    QNetworkAccessManager& m_network;
    QUrl m_base;
    int m_timeoutMs;
    QPointer<QNetworkReply> m_reply;
};
