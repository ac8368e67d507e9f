/*
 * Parses a DER time-stamp token and checks it without any trust anchor. read verifies the CMS
 * signature with the certificate inside the token and requires exactly one signer, named by its
 * signing-certificate attribute; it then decodes the TSTInfo for the time and the imprint.
 * authorityProblem separately judges whether a certificate may sign time stamps, and digest hashes
 * bytes with the imprint's algorithm so a caller can compare the result with Contents::imprint.
 * Every exit of read clears OpenSSL's error queue.
 */
#include "timestamptoken.h"

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/ess.h>
#include <openssl/evp.h>
#include <openssl/ts.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

template <typename T, void (*Free)(T*)> struct Deleter
{
    void operator()(T* object) const { Free(object); }
};
template <typename T, void (*Free)(T*)> using Unique = std::unique_ptr<T, Deleter<T, Free>>;

// Frees the stack alone: the certificates pushed onto it keep their reference counts, so a
// borrowed certificate can be listed here without being released.
void freeX509Stack(STACK_OF(X509) * certificates)
{
    sk_X509_free(certificates);
}

// A null or unconvertible time gives an invalid QDateTime, which read reports as unreadable;
// struct tm counts years from 1900 and months from 0, so tm_mon 11 becomes month 12.
QDateTime utc(const ASN1_GENERALIZEDTIME* time)
{
    struct tm broken = {};
    if (!time || ASN1_TIME_to_tm(time, &broken) != 1)
        return {};
    return QDateTime(QDate(broken.tm_year + 1900, broken.tm_mon + 1, broken.tm_mday),
                     QTime(broken.tm_hour, broken.tm_min, broken.tm_sec), Qt::UTC);
}

// The DER of a signed attribute holding one SEQUENCE; empty when absent.
QByteArray sequenceAttribute(const CMS_SignerInfo* signer, int nid)
{
    const auto* value = static_cast<const ASN1_STRING*>(
        CMS_signed_get0_data_by_OBJ(signer, OBJ_nid2obj(nid), -3, V_ASN1_SEQUENCE));
    if (!value)
        return {};
    return QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(value)),
                      ASN1_STRING_length(value));
}

// Whether the token's signing-certificate attribute (v1 or v2) names the
// certificate that verified it: without it any certificate with the same
// key could pose as the server.
bool namesItsSigner(const CMS_SignerInfo* signer, X509* certificate)
{
    const QByteArray v1 = sequenceAttribute(signer, NID_id_smime_aa_signingCertificate);
    const QByteArray v2 = sequenceAttribute(signer, NID_id_smime_aa_signingCertificateV2);
    // Each d2i call advances its cursor, so the cursor is reset before the second parse; a missing
    // or unparsable attribute stays null.
    const auto* cursor = reinterpret_cast<const unsigned char*>(v1.constData());
    Unique<ESS_SIGNING_CERT, ESS_SIGNING_CERT_free> first(
        v1.isEmpty() ? nullptr : d2i_ESS_SIGNING_CERT(nullptr, &cursor, v1.size()));
    cursor = reinterpret_cast<const unsigned char*>(v2.constData());
    Unique<ESS_SIGNING_CERT_V2, ESS_SIGNING_CERT_V2_free> second(
        v2.isEmpty() ? nullptr : d2i_ESS_SIGNING_CERT_V2(nullptr, &cursor, v2.size()));
    // The chain handed to OpenSSL holds only the verifying certificate, and with the last argument
    // 1 a token carrying neither attribute fails.
    Unique<STACK_OF(X509), freeX509Stack> chain(sk_X509_new_null());
    sk_X509_push(chain.get(), certificate);
    return OSSL_ESS_check_signing_certs(first.get(), second.get(), chain.get(), 1) == 1;
}

QString holderOf(X509* certificate)
{
    return summarise(certificate).holder;
}

} // namespace

namespace TimeStampToken {

Contents read(const QByteArray& token)
{
    Contents contents;
    // Every failure leaves through one of these two lambdas, which clear the error queue, set the
    // Czech reason and move the partly filled contents out.
    const auto unreadable = [&] {
        ERR_clear_error();
        contents.problem = QStringLiteral("razítko nelze přečíst");
        return std::move(contents);
    };
    const auto notItsSigner = [&] {
        ERR_clear_error();
        contents.problem = QStringLiteral("podpis razítka neodpovídá jeho certifikátu");
        return std::move(contents);
    };
    const auto* cursor = reinterpret_cast<const unsigned char*>(token.constData());
    Unique<CMS_ContentInfo, CMS_ContentInfo_free> cms(
        d2i_CMS_ContentInfo(nullptr, &cursor, token.size()));
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed ||
        OBJ_obj2nid(CMS_get0_eContentType(cms.get())) != NID_id_smime_ct_TSTInfo)
        return unreadable();

    // The signature by the certificate the token carries; what it signs
    // comes out as the TSTInfo.
    Unique<BIO, BIO_free_all> info(BIO_new(BIO_s_mem()));
    // Without extra certificates or a store, OpenSSL verifies against the certificates the token
    // carries, and CMS_NO_SIGNER_CERT_VERIFY skips any chain to an authority; CMS_BINARY passes
    // the TSTInfo bytes into info untranslated.
    if (CMS_verify(cms.get(), nullptr, nullptr, nullptr, info.get(),
                   CMS_NO_SIGNER_CERT_VERIFY | CMS_BINARY) != 1)
        return notItsSigner();
    // The signers are known only once CMS_verify has run, so this call must follow it; the stack
    // is freed here but its certificates belong to cms.
    STACK_OF(X509)* signers = CMS_get0_signers(cms.get());
    CMS_SignerInfo* signerInfo = sk_CMS_SignerInfo_value(CMS_get0_SignerInfos(cms.get()), 0);
    X509* signer = sk_X509_num(signers) == 1 ? sk_X509_value(signers, 0) : nullptr;
    sk_X509_free(signers);
    if (!signer || !signerInfo || !namesItsSigner(signerInfo, signer))
        return notItsSigner();
    // The certificate belongs to cms, which is freed on return, so authority gets its own
    // reference first.
    X509_up_ref(signer);
    contents.authority.reset(signer);
    contents.authorityName = holderOf(signer);

    char* data = nullptr;
    const long size = BIO_get_mem_data(info.get(), &data);
    const auto* infoCursor = reinterpret_cast<const unsigned char*>(data);
    Unique<TS_TST_INFO, TS_TST_INFO_free> tstInfo(d2i_TS_TST_INFO(nullptr, &infoCursor, size));
    if (!tstInfo)
        return unreadable();
    contents.time = utc(TS_TST_INFO_get_time(tstInfo.get()));
    TS_MSG_IMPRINT* imprint = TS_TST_INFO_get_msg_imprint(tstInfo.get());
    const ASN1_OCTET_STRING* message = TS_MSG_IMPRINT_get_msg(imprint);
    contents.imprint = QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(message)),
                                  ASN1_STRING_length(message));
    const ASN1_OBJECT* algorithm = nullptr;
    X509_ALGOR_get0(&algorithm, nullptr, nullptr, TS_MSG_IMPRINT_get_algo(imprint));
    contents.imprintDigest = OBJ_obj2nid(algorithm);
    if (!contents.time.isValid())
        return unreadable();
    ERR_clear_error();
    return contents;
}

QString authorityProblem(X509* certificate)
{
    // at is -1 without an extended key usage extension, and X509_get_extended_key_usage then
    // answers UINT32_MAX, so a certificate lacking it gets the first reason.
    const int at = X509_get_ext_by_NID(certificate, NID_ext_key_usage, -1);
    const uint32_t uses = X509_get_extended_key_usage(certificate);
    if (at < 0 || uses == UINT32_MAX || !(uses & XKU_TIMESTAMP))
        return QStringLiteral("certifikát serveru není určen k vydávání časových razítek");
    if (!X509_EXTENSION_get_critical(X509_get_ext(certificate, at)))
        return QStringLiteral("certifikát serveru není určen k vydávání časových razítek "
                              "(jeho rozšířené použití klíče není označeno jako kritické)");
    return {};
}

QByteArray digest(int algorithm, const QByteArray& bytes)
{
    // An algorithm OpenSSL does not know, or a failed hash, gives an empty array; with NID_sha256
    // size ends at 32.
    const EVP_MD* md = EVP_get_digestbynid(algorithm);
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!md || EVP_Digest(bytes.constData(), size_t(bytes.size()), value, &size, md, nullptr) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char*>(value), int(size));
}

} // namespace TimeStampToken
