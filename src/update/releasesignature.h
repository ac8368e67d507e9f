#pragma once

#include <QByteArray>

// The maker signs each release's version file with an Ed25519 key; the
// program trusts only files signed with the key built into it.
namespace ReleaseSignature {

// The public key built in (CMake option ZEMLAR_UPDATE_KEY: the key's 32 raw
// bytes in base64); empty when none was, and then nothing is trusted.
QByteArray builtInKey();

// Whether signature (the 64 raw bytes `openssl pkeyutl -sign -rawin` writes)
// is the signature of data by publicKey (32 raw bytes).
bool verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);

} // namespace ReleaseSignature
