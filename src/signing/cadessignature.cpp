/*
 * Produces a detached CMS signature in explicit steps. prepare builds the SignedData with one
 * signer and its signed attributes but no signature value. signedAttributes encodes those
 * attributes as the bytes to sign, and signWithKey signs them with SHA-256 through the EVP
 * interface. setSignatureValue stores the result, an optional time-stamp token becomes an unsigned
 * attribute, and der writes the whole structure. maximumSize runs the same steps with a zero
 * digest, a key-sized filler value and a placeholder token, so callers can reserve room before the
 * real signature exists.
 */
#include "cadessignature.h"

#include "signingerror.h"

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Takes only the earliest queued OpenSSL error, then clears the queue so a stale error cannot show
// up at a later failure. A code of 0 means the queue was empty.
QString libraryReason()
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return QStringLiteral("neznámá chyba");
    // ERR_error_string_n cuts the text to fit these 256 bytes, terminator included.
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return QString::fromLatin1(text);
}

QString czechDate(const QDateTime& time)
{
    // Day and month are written without leading zeros, and the hour uses the 24-hour clock.
    return time.toLocalTime().toString(QStringLiteral("d.M.yyyy H:mm"));
}

using UniqueCms = std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)>;
using UniqueMdContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// The message must contain one %1, which receives the library's reason. Reading that reason also
// empties the error queue.
SigningError failure(const QString& what)
{
    return SigningError(SigningError::Kind::Failed, what.arg(libraryReason()));
}

// Returns the 32-byte SHA-256 of bytes. prepare uses it as the message-digest attribute.
QByteArray sha256(const QByteArray& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &size, EVP_sha256(), nullptr);
    return QByteArray(reinterpret_cast<const char*>(digest), int(size));
}

// A DER tag and the length of what follows.
QByteArray derHeader(char tag, qsizetype length)
{
    // Values below 0x80 use the one-byte short form. Larger values use the long form: 0x80 plus a
    // count, then the length's bytes big-endian. For example, length 300 (0x012C) gives the tag
    // followed by 0x82 0x01 0x2C.
    QByteArray header(1, tag);
    if (length < 0x80)
        return header + char(length);
    QByteArray digits;
    for (qsizetype rest = length; rest > 0; rest >>= 8)
        digits.prepend(char(rest & 0xFF));
    return header + char(0x80 | digits.size()) + digits;
}

// The SignedData with one signer whose signed attributes are the three
// PAdES baseline wants, not yet signed: OpenSSL's own signing would add the
// signing time, and S/MIME capabilities unless told not to.
struct Unsigned
{
    // cms owns the whole structure. signer is a borrowed pointer into it and is valid only while
    // cms lives.
    UniqueCms cms{nullptr, &CMS_ContentInfo_free};
    CMS_SignerInfo* signer = nullptr;
};

Unsigned prepare(const QByteArray& digest, const SigningIdentity& identity)
{
    Unsigned prepared;
    // CMS_PARTIAL leaves the structure unfinished so a signer can be added and signed by hand. The
    // chain is passed as extra certificates to include, and CMS_DETACHED keeps the data itself
    // out.
    prepared.cms.reset(CMS_sign(nullptr, nullptr, identity.chain.get(), nullptr,
                                CMS_DETACHED | CMS_BINARY | CMS_PARTIAL));
    // CMS_CADES adds signing-certificate-v2 (SHA-256 of the certificate).
    if (prepared.cms)
        prepared.signer =
            CMS_add1_signer(prepared.cms.get(), identity.certificate.get(), identity.key.get(),
                            EVP_sha256(), CMS_PARTIAL | CMS_NOSMIMECAP | CMS_CADES | CMS_BINARY);
    // If CMS_sign returned null, signer stays null, so one check covers both failures. The
    // message-digest attribute is the 32-byte digest that sign passes in.
    if (!prepared.signer ||
        CMS_signed_add1_attr_by_NID(prepared.signer, NID_pkcs9_contentType, V_ASN1_OBJECT,
                                    OBJ_nid2obj(NID_pkcs7_data), -1) != 1 ||
        CMS_signed_add1_attr_by_NID(prepared.signer, NID_pkcs9_messageDigest, V_ASN1_OCTET_STRING,
                                    digest.constData(), int(digest.size())) != 1)
        throw failure(QStringLiteral("Podpis se nepodařilo vytvořit: %1"));
    return prepared;
}

// What the signature value signs: the DER SET OF the signed attributes,
// each attribute's encoding sorted as DER wants (and as OpenSSL writes them
// into the SignerInfo).
QByteArray signedAttributes(const CMS_SignerInfo* signer)
{
    // Each attribute is encoded separately so the list can be sorted. The comparator uses memcmp
    // over the common prefix and puts the shorter encoding first on a tie, which is the DER order
    // for SET OF.
    QList<QByteArray> attributes;
    for (int i = 0; i < CMS_signed_get_attr_count(signer); ++i) {
        unsigned char* der = nullptr;
        const int size = i2d_X509_ATTRIBUTE(CMS_signed_get_attr(signer, i), &der);
        if (size <= 0)
            throw failure(QStringLiteral("Podpis se nepodařilo vytvořit: %1"));
        attributes << QByteArray(reinterpret_cast<const char*>(der), size);
        OPENSSL_free(der);
    }
    std::sort(attributes.begin(), attributes.end(), [](const QByteArray& a, const QByteArray& b) {
        const int order = memcmp(a.constData(), b.constData(), size_t(qMin(a.size(), b.size())));
        return order != 0 ? order < 0 : a.size() < b.size();
    });
    const QByteArray content = attributes.join();
    // 0x31 is the SET tag. For example, 100 bytes of joined attributes give 0x31 0x64 and then the
    // content.
    return derHeader(0x31, content.size()) + content;
}

// Signs with the key as OpenSSL's CMS code does, so a token's key (RSA or
// EC, one that wants the PIN at every signature too) signs the same way.
QByteArray signWithKey(EVP_PKEY* key, const QByteArray& bytes)
{
    // EVP_DigestSignFinal is called twice: first with a null buffer to learn the maximum size,
    // then to fill the buffer. The real size can be smaller, for example with a variable-length
    // ECDSA DER value, hence the truncate below.
    const UniqueMdContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    size_t size = 0;
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key) != 1 ||
        EVP_DigestSignUpdate(context.get(), bytes.constData(), size_t(bytes.size())) != 1 ||
        EVP_DigestSignFinal(context.get(), nullptr, &size) != 1)
        throw failure(QStringLiteral("Podpis se nepodařilo vytvořit: %1"));
    QByteArray value(qsizetype(size), '\0');
    if (EVP_DigestSignFinal(context.get(), reinterpret_cast<unsigned char*>(value.data()), &size) !=
        1)
        throw failure(QStringLiteral("Podpis se nepodařilo vytvořit: %1"));
    value.truncate(qsizetype(size));
    return value;
}

void setSignatureValue(CMS_SignerInfo* signer, const QByteArray& value)
{
    // Overwrites the signer's signature octet string in place, so the SignedData that der writes
    // carries this value.
    if (ASN1_STRING_set(CMS_SignerInfo_get0_signature(signer), value.constData(),
                        int(value.size())) != 1)
        throw failure(QStringLiteral("Podpis se nepodařilo vytvořit: %1"));
}

void addTimeStamp(CMS_SignerInfo* signer, const QByteArray& token)
{
    // The token is stored as a SEQUENCE attribute. It must be added after setSignatureValue,
    // because the time stamper is given that value.
    if (CMS_unsigned_add1_attr_by_NID(signer, NID_id_smime_aa_timeStampToken, V_ASN1_SEQUENCE,
                                      token.constData(), int(token.size())) != 1)
        throw failure(QStringLiteral("Časové razítko nelze připojit k podpisu: %1"));
}

QByteArray der(CMS_ContentInfo* cms)
{
    unsigned char* bytes = nullptr;
    // i2d allocates the buffer, and it is freed with OPENSSL_free once copied into the QByteArray.
    const int size = i2d_CMS_ContentInfo(cms, &bytes);
    if (size <= 0)
        throw failure(QStringLiteral("Podpis se nepodařilo zapsat: %1"));
    QByteArray result(reinterpret_cast<const char*>(bytes), size);
    OPENSSL_free(bytes);
    return result;
}

// A DER SEQUENCE of exactly size bytes, standing in for a time-stamp token.
QByteArray placeholderToken(qsizetype size)
{
    // Starts from a short two-byte header and shrinks the content until header plus content fits.
    // For example, with size 300: 298 would need a four-byte header (301 or more bytes in total),
    // so the loop stops at 296 and returns 4 + 296 = 300 bytes.
    qsizetype content = size - 2;
    while (content > 0 && derHeader(0x30, content).size() + content > size)
        --content;
    return derHeader(0x30, content) + QByteArray(content, '\0');
}

} // namespace

namespace CadesSignature {

void checkCertificate(X509* certificate, const QDateTime& now)
{
    // A date that summarise leaves invalid skips its check instead of refusing the certificate.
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
    // Either digital signature or non-repudiation is enough. A key usage extension that sets
    // neither bit is refused.
    if (usage != UINT32_MAX && !(usage & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)))
        throw SigningError(SigningError::Kind::NoSigningUse,
                           QStringLiteral("Certifikát „%1“ není určen k podepisování "
                                          "(jeho klíč slouží jen k jiným účelům).")
                               .arg(summary.holder));
}

QByteArray sign(const QByteArray& data, const SigningIdentity& identity,
                const TimeStamper& timeStamper)
{
    // The order is fixed. prepared.signer points into prepared.cms, the value must be set before
    // the time stamper sees it, and der runs last so it writes both.
    const Unsigned prepared = prepare(sha256(data), identity);
    const QByteArray value = signWithKey(identity.key.get(), signedAttributes(prepared.signer));
    setSignatureValue(prepared.signer, value);
    if (timeStamper)
        addTimeStamp(prepared.signer, timeStamper(value));
    return der(prepared.cms.get());
}

qsizetype maximumSize(const SigningIdentity& identity, qsizetype timeStampTokenSize)
{
    // Thirty-two zero bytes have the length of a SHA-256 digest, so the message-digest attribute
    // encodes to the same size as it does in sign.
    const Unsigned prepared = prepare(QByteArray(32, '\0'), identity);
    // A key that cannot tell its size is given room for RSA 8192.
    const int largest = EVP_PKEY_get_size(identity.key.get());
    // EVP_PKEY_get_size gives the largest signature for the key. The fallback of 1024 bytes is
    // 8192 bits.
    setSignatureValue(prepared.signer, QByteArray(largest > 0 ? largest : 1024, '\xFF'));
    if (timeStampTokenSize > 0)
        addTimeStamp(prepared.signer, placeholderToken(timeStampTokenSize));
    return der(prepared.cms.get()).size();
}

} // namespace CadesSignature
