#pragma once

#include "signingidentity.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Certificates on tokens and smart cards, reached through the PKCS#11
// modules the system registers with p11-kit.
struct TokenCertificate
{
    QString module;      // the module's file, as p11-kit names it
    QString tokenLabel;  // the token's label
    QString tokenSerial; // the token's serial number
    QByteArray id;       // CKA_ID of the certificate (and of its private key)
    CertificateSummary summary;
};

namespace TokenSource {

// The file names of the PKCS#11 modules p11-kit knows, except its own trust
// module (which holds no keys).
QStringList modules();

// Every certificate on every token present, read without a PIN.
// Throws SigningError: NoModule when no module is registered, NoToken when
// no module has a token present.
QList<TokenCertificate> certificates();

// Logs in with the PIN and finds the private key of the certificate.
// Throws SigningError: NoToken (the token is gone), NoCertificate (the
// certificate is gone), WrongPin, TokenLocked, NoPrivateKey.
// The key stays usable while the returned identity lives.
SigningIdentity open(const TokenCertificate& which, const QString& pin);

} // namespace TokenSource
