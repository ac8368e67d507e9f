#pragma once

#include "signingidentity.h"

#include <QByteArray>
#include <QDateTime>
#include <functional>

// A CAdES detached signature (CMS, SHA-256) of some bytes as PAdES baseline
// wants it: the signed attributes are exactly content-type, message-digest
// and signing-certificate-v2, with no signing time (the PDF's /M holds the
// claimed time). It carries the signer's certificate and the chain the file
// or token holds; a time stamp, when asked for, is the unsigned attribute
// signature-time-stamp over the signature value.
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

// The largest DER size sign() gives for this identity, with a time-stamp
// token of timeStampTokenSize bytes (0: none): the same CMS with a signature
// value of the key's largest size. Throws SigningError (Failed).
qsizetype maximumSize(const SigningIdentity& identity, qsizetype timeStampTokenSize = 0);

} // namespace CadesSignature
