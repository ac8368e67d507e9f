#pragma once

#include "signingidentity.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <map>
#include <optional>

class TimeStampClient;

// How large each time-stamp server's tokens are, learnt from a first time
// stamp once per run, so that the signature's room fits its token.
class TimeStampSizes
{
public:
    std::optional<qsizetype> find(const QUrl& server) const;
    void remember(const QUrl& server, qsizetype tokenSize);

private:
    std::map<QString, qsizetype> m_sizes; // by address, without user and password
};

// Signs a PDF the program made: checks the certificate, adds the signature
// field as an incremental update and fills it with a CAdES detached
// signature, time-stamped when a time-stamp server is given. The room kept
// for the signature is its exact largest size, plus a token's size and a
// little to spare with a time stamp.
namespace SignedPdf {

struct Request
{
    QString reason; // e.g. "Žádost o potvrzení GP"
    QDateTime signingTime = QDateTime::currentDateTime();
    const TimeStampClient* timeStamps = nullptr; // none: no time stamp
    // The tokens' sizes known in this run; none: a size is learnt for this signature alone.
    TimeStampSizes* timeStampSizes = nullptr;
    // The document is not valid without a time stamp: a failed or missing
    // time stamp fails the signing, and nobody offers to sign without one.
    // The one place that decides it; no page Zemlar makes needs one yet.
    bool timeStampRequired = false;
};

// The signed file; the unsigned bytes are its first bytes. Throws SigningError.
QByteArray sign(const QByteArray& pdf, const SigningIdentity& identity, const Request& request);

} // namespace SignedPdf
