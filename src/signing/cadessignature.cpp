#include "cadessignature.h"

#include "signingerror.h"

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

QString libraryReason()
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return QStringLiteral("neznámá chyba");
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return QString::fromLatin1(text);
}

QString czechDate(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("d.M.yyyy H:mm"));
}

using UniqueCms = std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)>;
using UniqueBio = std::unique_ptr<BIO, decltype(&BIO_free)>;

} // namespace

namespace CadesSignature {

void checkCertificate(X509* certificate, const QDateTime& now)
{
    const CertificateSummary summary = summarise(certificate);
    if (summary.notAfter.isValid() && now > summary.notAfter)
        throw SigningError(SigningError::Kind::Expired,
                           QStringLiteral("Platnost certifikátu „%1“ skončila %2.")
                               .arg(summary.holder, czechDate(summary.notAfter)));
    if (summary.notBefore.isValid() && now < summary.notBefore)
        throw SigningError(SigningError::Kind::NotYetValid,
                           QStringLiteral("Certifikát „%1“ platí až od %2.")
                               .arg(summary.holder, czechDate(summary.notBefore)));
    // Without the extension any use is allowed.
    const uint32_t usage = X509_get_key_usage(certificate);
    if (usage != UINT32_MAX && !(usage & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)))
        throw SigningError(SigningError::Kind::NoSigningUse,
                           QStringLiteral("Certifikát „%1“ není určen k podepisování "
                                          "(jeho klíč slouží jen k jiným účelům).")
                               .arg(summary.holder));
}

QByteArray sign(const QByteArray& data, const SigningIdentity& identity,
                const TimeStamper& timeStamper)
{
    UniqueBio content(BIO_new_mem_buf(data.constData(), int(data.size())), &BIO_free);
    // CMS_CADES adds the signing-certificate-v2 attribute.
    UniqueCms cms(CMS_sign(nullptr, nullptr, identity.chain.get(), nullptr,
                           CMS_DETACHED | CMS_BINARY | CMS_PARTIAL | CMS_CADES),
                  &CMS_ContentInfo_free);
    CMS_SignerInfo* signer =
        cms ? CMS_add1_signer(cms.get(), identity.certificate.get(), identity.key.get(),
                              EVP_sha256(), CMS_BINARY | CMS_CADES)
            : nullptr;
    if (!signer || CMS_final(cms.get(), content.get(), nullptr, CMS_DETACHED | CMS_BINARY) != 1)
        throw SigningError(
            SigningError::Kind::Failed,
            QStringLiteral("Podpis se nepodařilo vytvořit: %1").arg(libraryReason()));

    if (timeStamper) {
        const ASN1_OCTET_STRING* value = CMS_SignerInfo_get0_signature(signer);
        const QByteArray token =
            timeStamper(QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(value)),
                                   ASN1_STRING_length(value)));
        if (CMS_unsigned_add1_attr_by_NID(signer, NID_id_smime_aa_timeStampToken, V_ASN1_SEQUENCE,
                                          token.constData(), int(token.size())) != 1)
            throw SigningError(
                SigningError::Kind::Failed,
                QStringLiteral("Časové razítko nelze připojit k podpisu: %1").arg(libraryReason()));
    }

    unsigned char* der = nullptr;
    const int size = i2d_CMS_ContentInfo(cms.get(), &der);
    if (size <= 0)
        throw SigningError(SigningError::Kind::Failed,
                           QStringLiteral("Podpis se nepodařilo zapsat: %1").arg(libraryReason()));
    QByteArray bytes(reinterpret_cast<const char*>(der), size);
    OPENSSL_free(der);
    return bytes;
}

} // namespace CadesSignature
