#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

// Asks an RFC 3161 time-stamp server (http or https) for a time stamp of a
// signature value and checks the answer before it is used: status granted,
// the imprint is the SHA-256 of that signature value, the nonce is ours, the
// token is signed by the certificate it carries, which is made for time
// stamps (extended key usage timeStamping, critical), and its time is within
// 5 minutes of the computer's clock. The exchange is bounded: an answer
// larger than 1 MiB is cut off as it streams in, the whole exchange has the
// time limit, and a pause without data ends it too.
class TimeStampClient
{
public:
    explicit TimeStampClient(QUrl server,
                             std::chrono::milliseconds timeout = std::chrono::seconds(30));
    ~TimeStampClient();
    TimeStampClient(const TimeStampClient&) = delete;
    TimeStampClient& operator=(const TimeStampClient&) = delete;

    // The account on the server: HTTP Basic authentication with the request.
    void setLogin(const QString& user, const QString& password);
    // Without any data for this long the exchange ends, when shorter than the time limit.
    void setStallLimit(std::chrono::milliseconds stall) { m_stall = stall; }

    // The DER TimeStampToken. Throws SigningError: TimeStampNoAnswer when the
    // server cannot be reached or does not answer in time, TimeStampWrongAnswer
    // when the answer is no valid time stamp of this signature value (or too
    // large to be one), TimeStampLoginRefused when it refuses the account.
    QByteArray stamp(const QByteArray& signatureValue) const;

    const QUrl& server() const { return m_server; }

    // The computer's clock the time stamp's time is compared with; tests set another.
    using Clock = std::function<QDateTime()>;
    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    // Posts the query; the answer's bytes, or SigningError.
    QByteArray exchange(const QByteArray& query, const QString& host) const;

    QUrl m_server;
    std::chrono::milliseconds m_timeout;
    Clock m_clock;
    std::chrono::milliseconds m_stall = std::chrono::seconds(20);
    QString m_user;
    QString m_password;
};
