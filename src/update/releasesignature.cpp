/*
 * Checks a version file's Ed25519 signature against a public key, normally the one compiled in as
 * base64.
 */
#include "releasesignature.h"

#include <memory>

#include <openssl/evp.h>

namespace ReleaseSignature {

QByteArray builtInKey()
{
    // An empty build option decodes to an empty array, which verify then refuses by its size test.
    return QByteArray::fromBase64(QByteArrayLiteral(ZEMLAR_UPDATE_KEY));
}

bool verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey)
{
    // Ed25519 keys are 32 bytes and signatures 64; any other size is refused before OpenSSL is
    // reached.
    if (publicKey.size() != 32 || signature.size() != 64)
        return false;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(publicKey.constData()),
                                    size_t(publicKey.size())),
        &EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          &EVP_MD_CTX_free);
    // Ed25519 takes no separate digest, hence the null digest at init and one EVP_DigestVerify
    // call over the whole data.
    if (!key || !context ||
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(
               context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
               size_t(signature.size()), reinterpret_cast<const unsigned char*>(data.constData()),
               size_t(data.size())) == 1;
}

} // namespace ReleaseSignature
