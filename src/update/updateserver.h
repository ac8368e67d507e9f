#pragma once

#include "boundedfetch.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;

// The maker's download server: the files under one base address, fetched
// with a plain GET through a BoundedFetch. A fetch waits for its end in a
// local event loop, so the windows keep painting and can be closed
// meanwhile; closing aborts it.
class UpdateServer : public QObject
{
    Q_OBJECT
public:
    static const QString versionFilePath;      // "/download/version.txt"
    static const QString versionSignaturePath; // "/download/version.txt.sig"
    static const QString installerPath;        // "/download/zemlar.exe"
    // A transfer that receives nothing for this long fails.
    static constexpr int defaultTimeoutMs = 20000;

    // How much and how long one fetch may take at the most.
    struct Limits
    {
        qint64 maxBytes = 64 * 1024;
        int deadlineMs = 2 * 60 * 1000;
    };

    enum class Outcome
    {
        Fetched,
        Failed, // no connection, an error status, a broken or stalled transfer, refused by receive
        TooLarge,   // the body grew past maxBytes
        TooSlow,    // the whole fetch took longer than deadlineMs
        Redirected, // the server sent it to another scheme, host or port
        Aborted     // abort() was called
    };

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
    // size (-1 when unknown). Fetched only when the whole resource came with
    // status 200 within the limits. Redirects are followed only to the same
    // scheme, host and port.
    Outcome fetch(const QString& path, const Receive& receive, const Progress& progress,
                  const Limits& limits);
    // The same within the version file's limits.
    Outcome fetch(const QString& path, const Receive& receive, const Progress& progress = {});
    // Ends the running fetch, which then fails.
    void abort() { m_fetch.abort(); }
    bool isBusy() const { return m_fetch.isBusy(); }

private:
    BoundedFetch m_fetch;
    QUrl m_base;
    int m_timeoutMs;
};
