#pragma once

#include "signingidentity.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// An RFC 3161 time-stamp token (DER), read and checked as far as it can be
// without trusting any authority: its signature verifies against the
// certificate it carries, which its signing-certificate attribute names.
namespace TimeStampToken {

struct Contents
{
    QString problem;       // empty when the token reads and verifies; else the Czech reason
    QDateTime time;        // when it was stamped (genTime), UTC
    QByteArray imprint;    // the stamped digest
    int imprintDigest = 0; // its hash algorithm (an OpenSSL NID)
    UniqueX509 authority;  // the server's certificate that signed it
    QString authorityName; // its holder's name
};

Contents read(const QByteArray& token);

// Why the certificate may not sign time stamps (RFC 3161 2.3: the extended
// key usage timeStamping, marked critical); empty when it may.
QString authorityProblem(X509* certificate);

// The digest of the bytes with the imprint's algorithm; empty when unknown.
QByteArray digest(int algorithm, const QByteArray& bytes);

} // namespace TimeStampToken
