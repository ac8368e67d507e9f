/*
 * Wraps one OpenSSL Ed25519 key pair, made when the object is created. Key owns the EVP_PKEY and
 * frees it on destruction. publicKey and sign return an empty array when there is no key or
 * OpenSSL reports a failure.
 */
#include "releasekey.h"

#include <openssl/evp.h>

struct ReleaseKey::Key
{
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

ReleaseKey::ReleaseKey() : m_key(std::make_unique<Key>())
{
    // A failed key generation leaves pkey null, and both methods check for that.
    m_key->pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
}

ReleaseKey::~ReleaseKey() = default;

QByteArray ReleaseKey::publicKey() const
{
    QByteArray key(32, '\0');
    size_t length = size_t(key.size());
    if (!m_key->pkey ||
        EVP_PKEY_get_raw_public_key(m_key->pkey, reinterpret_cast<unsigned char*>(key.data()),
                                    &length) != 1)
        return {};
    key.resize(qsizetype(length));
    return key;
}

QByteArray ReleaseKey::sign(const QByteArray& data) const
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // Ed25519 signs the message itself with no separate digest, hence the null digest in the init
    // call; its signatures are 64 bytes, so this buffer size fits.
    QByteArray signature(64, '\0');
    size_t length = size_t(signature.size());
    const bool signed_ =
        context && m_key->pkey &&
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key->pkey) == 1 &&
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(data.constData()),
                       size_t(data.size())) == 1;
    EVP_MD_CTX_free(context);
    return signed_ ? signature.left(qsizetype(length)) : QByteArray();
}
