#pragma once

#include "testcertificates.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <memory>

// An RFC 3161 time-stamp server on 127.0.0.1 for the tests: the openssl
// command's "ts -reply" behind a minimal HTTP server, with a time-stamp
// certificate of the test's own authority. It can also answer wrongly, want a
// login (HTTP Basic) and send answers that never end.
class LocalTimeStampServer : public QObject
{
    Q_OBJECT
public:
    enum class Mode
    {
        Stamp,         // a time stamp of the request, as a real server gives
        Silent,        // reads the request, never answers
        ServerError,   // HTTP 500
        NotATimeStamp, // 200 with bytes that are no time-stamp reply
        Rejected,      // a reply whose status is "rejection"
        OtherImprint,  // a valid time stamp of other data
        OtherNonce,    // a valid time stamp of the data, with another nonce
        // A time stamp of the data, signed by a certificate whose extended key usage is ...
        NotCriticalCertificate,  // timeStamping, but not marked critical
        NoExtendedKeyUsage,      // missing
        OtherPurposeCertificate, // critical, for code signing only
        // Time stamps of the data; every one after the first carries two
        // more certificates, so it is larger than the first one foretold.
        GrowingTokens,
        Endless,           // 200 without a length, and the body never ends
        EndlessWithLength, // 200 announcing 10 GB, and the body never ends
        Stall              // 200 announcing a length, a little of the body, then nothing
    };

    explicit LocalTimeStampServer(TestCertificates& authority);
    ~LocalTimeStampServer() override;

    bool isValid() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    QUrl url() const;
    // The time-stamp server's certificate, PEM.
    QString certificate() const { return m_signer.certificate; }
    void setMode(Mode mode)
    {
        m_mode = mode;
        m_answersInMode = 0;
    }
    int requests() const { return m_requests; }
    // Answers only requests that log in with this user and password (HTTP
    // Basic), others with 401; an empty user: no login wanted.
    void requireLogin(const QString& user, const QString& password);
    // The requests answered with 401.
    int refusedLogins() const { return m_refusedLogins; }
    // The bytes of endless answers sent so far.
    qint64 endlessBytesSent() const { return m_endlessSent; }

private:
    void serve(class QTcpSocket* socket);
    QByteArray reply(const QByteArray& query, QString* error);
    // The reply's time stamp signed anew by another certificate of the authority.
    QByteArray signedBy(const QByteArray& answer, TestCertificates::TimeStamping use,
                        QString* error);
    bool writeConfig(const QString& name, const QString& certificates);

    TestCertificates& m_authority;
    TestCertificates::Signer m_signer;
    QTcpServer m_server;
    QString m_error;
    Mode m_mode = Mode::Stamp;
    int m_requests = 0;
    int m_answersInMode = 0;
    QString m_moreCertificates; // the configuration of GrowingTokens' later answers
    QByteArray m_authorization; // the expected header's value; empty: none wanted
    int m_refusedLogins = 0;
    qint64 m_endlessSent = 0;
};
