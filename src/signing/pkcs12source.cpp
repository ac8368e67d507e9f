#include "pkcs12source.h"

#include "signingerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509v3.h>

namespace {

// Larger than any certificate file; a bigger one is surely something else.
constexpr qint64 maxFileSize = 1 << 20;

SigningError notPkcs12(const QString& path)
{
    return {SigningError::Kind::NotPkcs12,
            QStringLiteral("Soubor „%1“ není soubor s certifikátem PKCS#12 (.p12, .pfx).")
                .arg(QDir::toNativeSeparators(path))};
}

// Files exported by older Windows tools encrypt with RC2 or 3DES-SHA1, which
// OpenSSL 3 keeps in its legacy provider; loaded once, only when needed.
bool loadLegacyAlgorithms()
{
    struct Unload
    {
        void operator()(OSSL_PROVIDER* provider) const { OSSL_PROVIDER_unload(provider); }
    };
    using Provider = std::unique_ptr<OSSL_PROVIDER, Unload>;
    // Loading one provider by hand unloads the default one: both stay
    // loaded until the program ends.
    static const Provider legacy(OSSL_PROVIDER_load(nullptr, "legacy"));
    static const Provider standard(OSSL_PROVIDER_load(nullptr, "default"));
    return legacy && standard;
}

} // namespace

namespace Pkcs12Source {

SigningIdentity open(const QString& path, const QString& password)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        throw SigningError(SigningError::Kind::NotPkcs12,
                           QStringLiteral("Soubor s certifikátem „%1“ neexistuje.")
                               .arg(QDir::toNativeSeparators(path)));
    if (!file.open(QIODevice::ReadOnly))
        throw SigningError(SigningError::Kind::NotPkcs12,
                           QStringLiteral("Soubor s certifikátem „%1“ nelze otevřít: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = file.read(maxFileSize + 1);
    if (bytes.size() > maxFileSize)
        throw notPkcs12(path);

    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(bytes.constData());
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(d2i_PKCS12(nullptr, &cursor, bytes.size()),
                                                        &PKCS12_free);
    if (!p12)
        throw notPkcs12(path);

    // The password as UTF-8, as every current tool writes it, wiped when done.
    QByteArray secret = password.toUtf8();
    const bool passwordFits =
        PKCS12_verify_mac(p12.get(), secret.constData(), int(secret.size())) == 1 ||
        // A file without a password protects nothing and has no MAC to check.
        (secret.isEmpty() && PKCS12_verify_mac(p12.get(), nullptr, 0) == 1);
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* chain = nullptr;
    const auto parse = [&] {
        return PKCS12_parse(p12.get(), secret.constData(), &key, &certificate, &chain) == 1;
    };
    bool parsed = passwordFits && parse();
    if (passwordFits && !parsed && loadLegacyAlgorithms())
        parsed = parse();
    OPENSSL_cleanse(secret.data(), size_t(secret.size()));
    ERR_clear_error();
    if (!passwordFits)
        throw SigningError(SigningError::Kind::WrongPassword,
                           QStringLiteral("Heslo k souboru s certifikátem „%1“ není správné.")
                               .arg(QFileInfo(path).fileName()));
    if (!parsed)
        throw notPkcs12(path);

    SigningIdentity identity;
    identity.key.reset(key);
    identity.chain.reset(chain ? chain : sk_X509_new_null());
    // Without its key a certificate is filed with the others: name the first
    // that is no authority's when telling that the key is missing.
    if (!certificate && !key)
        for (int i = 0; i < sk_X509_num(identity.chain.get()) && !certificate; ++i)
            if (X509_check_ca(sk_X509_value(identity.chain.get(), i)) == 0)
                certificate = X509_dup(sk_X509_value(identity.chain.get(), i));
    identity.certificate.reset(certificate);
    if (!identity.certificate)
        throw SigningError(SigningError::Kind::NoCertificate,
                           QStringLiteral("V souboru „%1“ není žádný certifikát.")
                               .arg(QFileInfo(path).fileName()));
    if (!identity.key)
        throw SigningError(SigningError::Kind::NoPrivateKey,
                           QStringLiteral("K certifikátu „%1“ není v souboru soukromý klíč, "
                                          "nelze jím podepsat.")
                               .arg(summarise(identity.certificate.get()).holder));
    return identity;
}

} // namespace Pkcs12Source
