#pragma once

#include "signingidentity.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class TimeStampClient;

// Signs a PDF the program made: checks the certificate, adds the signature
// field as an incremental update and fills it with a CAdES detached
// signature, time-stamped when a time-stamp server is given.
namespace SignedPdf {

struct Request
{
    QString reason; // e.g. "Žádost o potvrzení GP"
    QDateTime signingTime = QDateTime::currentDateTime();
    const TimeStampClient* timeStamps = nullptr; // none: no time stamp
    // The document is not valid without a time stamp: a failed or missing
    // time stamp fails the signing, and nobody offers to sign without one.
    // The one place that decides it; no page Zemlar makes needs one yet.
    bool timeStampRequired = false;
};

// The signed file; the unsigned bytes are its first bytes. Throws SigningError.
QByteArray sign(const QByteArray& pdf, const SigningIdentity& identity, const Request& request);

} // namespace SignedPdf
