#pragma once

#include "signingidentity.h"

#include <QByteArray>
#include <QDateTime>
#include <functional>

// A CAdES detached signature (CMS, SHA-256, with the signing-certificate
// attribute) of some bytes, carrying the signer's certificate and the chain
// the file or token holds.
namespace CadesSignature {

// Refuses a certificate that cannot sign now: expired, not yet valid, or
// whose key usage allows no signing. Throws SigningError.
void checkCertificate(X509* certificate, const QDateTime& now);

// Given the signature value, returns the DER RFC 3161 time-stamp token to
// attach; throws SigningError when the server fails.
using TimeStamper = std::function<QByteArray(const QByteArray& signatureValue)>;

// The DER CMS SignedData over data. Throws SigningError (Failed) with the
// library's reason; a token's refusal to sign is reported the same way.
QByteArray sign(const QByteArray& data, const SigningIdentity& identity,
                const TimeStamper& timeStamper = {});

} // namespace CadesSignature
