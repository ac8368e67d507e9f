#pragma once

#include "signingidentity.h"

#include <QString>

// A certificate with its private key in a PKCS#12 file (.p12, .pfx).
namespace Pkcs12Source {

// Throws SigningError: NotPkcs12 (missing, unreadable or not PKCS#12),
// WrongPassword, NoPrivateKey.
SigningIdentity open(const QString& path, const QString& password);

} // namespace Pkcs12Source
