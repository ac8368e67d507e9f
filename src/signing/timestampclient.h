#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QUrl>

#include <chrono>
#include <functional>

// Asks an RFC 3161 time-stamp server (http or https) for a time stamp of a
// signature value and checks the answer before it is used: status granted,
// the imprint is the SHA-256 of that signature value, the nonce is ours, the
// token is signed by the certificate it carries, which is made for time
// stamps (extended key usage timeStamping, critical), and its time is within
// 5 minutes of the computer's clock.
class TimeStampClient
{
public:
    explicit TimeStampClient(QUrl server,
                             std::chrono::milliseconds timeout = std::chrono::seconds(30));

    // The DER TimeStampToken. Throws SigningError: TimeStampNoAnswer when the
    // server cannot be reached or does not answer in time, TimeStampWrongAnswer
    // when the answer is no valid time stamp of this signature value.
    QByteArray stamp(const QByteArray& signatureValue) const;

    const QUrl& server() const { return m_server; }

    // The computer's clock the time stamp's time is compared with; tests set another.
    using Clock = std::function<QDateTime()>;
    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    QUrl m_server;
    std::chrono::milliseconds m_timeout;
    Clock m_clock;
};
