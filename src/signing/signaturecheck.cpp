/*
 * Verifies one PDF signature step by step and stops at the first failure, putting a Czech reason
 * in Result::problem. check first uses rangeProblem to confirm that the byte range leaves out
 * exactly the hex /Contents string. It then rebuilds the covered bytes, parses the CMS, compares
 * its message digest, verifies the signature against the carried certificate, reads the holder's
 * details, and checks any time stamp's imprint against the signature value. checkLast reads the
 * document with PdfSignatureReader, takes the newest signature and requires it to reach the file's
 * end before handing it to check. Every return from check clears OpenSSL's error queue.
 */
#include "signaturecheck.h"

#include "authorisationnumber.h"
#include "signingidentity.h"
#include "timestamptoken.h"

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Turns an OpenSSL free function into a type, so that Unique can own any OpenSSL object and
// release it with its own function.
template <typename T, void (*Free)(T*)> struct Deleter
{
    void operator()(T* object) const { Free(object); }
};
template <typename T, void (*Free)(T*)> using Unique = std::unique_ptr<T, Deleter<T, Free>>;

// Frees each element as well as the stack; freeing only the stack would leak the ASN1_TYPE items.
void freeSequence(ASN1_SEQUENCE_ANY* sequence)
{
    sk_ASN1_TYPE_pop_free(sequence, ASN1_TYPE_free);
}

// A null string gives an empty array, so callers can pass the result of a lookup that found
// nothing.
QByteArray bytesOf(const ASN1_STRING* value)
{
    return value ? QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(value)),
                              ASN1_STRING_length(value))
                 : QByteArray();
}

// Parses DER as a generic SEQUENCE of any types; malformed input gives null, which callers test
// before use.
Unique<ASN1_SEQUENCE_ANY, freeSequence> sequence(const QByteArray& der)
{
    const auto* cursor = reinterpret_cast<const unsigned char*>(der.constData());
    return Unique<ASN1_SEQUENCE_ANY, freeSequence>(
        d2i_ASN1_SEQUENCE_ANY(nullptr, &cursor, der.size()));
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Why the byte range is not the whole revision but the signature's own hex
// string; empty when it is.
QString rangeProblem(const QByteArray& pdf, const PdfSignatureReader::Signature& signature)
{
    // The first part must start at offset 0, so no bytes before the signature can be left
    // unsigned.
    const QList<qint64>& range = signature.byteRange;
    if (range.size() != 4 || range[0] != 0)
        return QStringLiteral("rozsah podpisu (/ByteRange) nezačíná na začátku souboru");
    const qint64 gapStart = range[1];
    const qint64 gapEnd = range[2];
    // Example: the range [0, 1000, 9002, 500] gives a gap from 1000 to 9002 and needs a file of at
    // least 9502 bytes; gapEnd must exceed gapStart, so the gap is neither empty nor reversed.
    if (gapStart < 0 || gapEnd <= gapStart || range[3] < 0 || gapEnd + range[3] > pdf.size())
        return QStringLiteral("rozsah podpisu (/ByteRange) nesouhlasí s velikostí souboru");
    const QByteArray gap = pdf.mid(gapStart, gapEnd - gapStart);
    // The gap without its first and last byte; it only means something once the brackets are
    // confirmed below, and a gap shorter than 2 is rejected by the size test.
    const QByteArray hex = gap.mid(1, gap.size() - 2);
    // The gap must be '<', an even run of hex digits, then '>', and must decode to exactly the
    // contents bytes, so the hole holds nothing but the signature value.
    const bool hexString = gap.size() >= 2 && gap.front() == '<' && gap.back() == '>' &&
                           hex.size() % 2 == 0 && std::all_of(hex.begin(), hex.end(), isHex) &&
                           QByteArray::fromHex(hex) == signature.contents;
    if (!hexString)
        return QStringLiteral("rozsah podpisu (/ByteRange) nevynechává přesně hodnotu podpisu "
                              "(/Contents)");
    return {};
}

QString byteCount(qint64 count)
{
    // Czech plural: one form for 1, another for 2 to 4, and a third for 0 and for 5 upward.
    const char* word = count == 1 ? "bajt" : count >= 2 && count <= 4 ? "bajty" : "bajtů";
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(word));
}

} // namespace

namespace SignatureCheck {

bool isQualified(X509* certificate)
{
    const int at = X509_get_ext_by_NID(certificate, NID_qcStatements, -1);
    if (at < 0)
        return false;
    // The extension's value is the DER of a SEQUENCE of statements; each statement is itself a
    // SEQUENCE whose first element is its OID.
    const auto statements =
        sequence(bytesOf(X509_EXTENSION_get_data(X509_get_ext(certificate, at))));
    for (int i = 0; statements && i < sk_ASN1_TYPE_num(statements.get()); ++i) {
        const ASN1_TYPE* statement = sk_ASN1_TYPE_value(statements.get(), i);
        // Statements that are not sequences, or are empty, are skipped rather than failing the
        // whole test.
        if (statement->type != V_ASN1_SEQUENCE)
            continue;
        const auto parts = sequence(bytesOf(statement->value.sequence));
        if (!parts || sk_ASN1_TYPE_num(parts.get()) < 1)
            continue;
        const ASN1_TYPE* id = sk_ASN1_TYPE_value(parts.get(), 0);
        // Flag 1 makes OBJ_obj2txt write the dotted numeric form, never a name, so a plain text
        // comparison works.
        char oid[64];
        if (id->type == V_ASN1_OBJECT && OBJ_obj2txt(oid, sizeof oid, id->value.object, 1) > 0 &&
            qstrcmp(oid, "0.4.0.1862.1.1") == 0)
            return true;
    }
    return false;
}

Result check(const QByteArray& pdf, const PdfSignatureReader::Signature& signature)
{
    Result result;
    result.summary.signingTime = signature.signingTime;
    // Returns result, which already carries the signing time, with the problem set.
    const auto refused = [&](const QString& problem) {
        ERR_clear_error();
        result.problem = problem;
        return result;
    };
    if (const QString problem = rangeProblem(pdf, signature); !problem.isEmpty())
        return refused(problem);
    const QList<qint64>& range = signature.byteRange;
    // Joins the part before the gap and the part after it; rangeProblem has already checked both
    // bounds.
    const QByteArray covered = pdf.left(range[1]) + pdf.mid(range[2], range[3]);

    const auto* cursor = reinterpret_cast<const unsigned char*>(signature.contents.constData());
    Unique<CMS_ContentInfo, CMS_ContentInfo_free> cms(
        d2i_CMS_ContentInfo(nullptr, &cursor, signature.contents.size()));
    STACK_OF(CMS_SignerInfo)* signers = cms ? CMS_get0_SignerInfos(cms.get()) : nullptr;
    // A CMS with zero signers or with several is refused.
    if (!signers || sk_CMS_SignerInfo_num(signers) != 1)
        return refused(QStringLiteral("hodnota podpisu (/Contents) není podpis CMS s jedním "
                                      "podepisujícím"));
    CMS_SignerInfo* signer = sk_CMS_SignerInfo_value(signers, 0);

    // The digest first, so that a file changed after signing is told apart
    // from a signature that does not verify.
    X509_ALGOR* digestAlgorithm = nullptr;
    CMS_SignerInfo_get0_algs(signer, nullptr, nullptr, &digestAlgorithm, nullptr);
    const ASN1_OBJECT* digestId = nullptr;
    X509_ALGOR_get0(&digestId, nullptr, nullptr, digestAlgorithm);
    // The messageDigest attribute among the signed attributes, as an octet string; it is null when
    // absent.
    const auto* messageDigest = static_cast<const ASN1_OCTET_STRING*>(CMS_signed_get0_data_by_OBJ(
        signer, OBJ_nid2obj(NID_pkcs9_messageDigest), -3, V_ASN1_OCTET_STRING));
    const QByteArray expected = TimeStampToken::digest(OBJ_obj2nid(digestId), covered);
    // An empty expected digest is treated as a mismatch, never as a match.
    if (!messageDigest || expected.isEmpty() || bytesOf(messageDigest) != expected)
        return refused(QStringLiteral("otisk podepsaných dat neodpovídá obsahu souboru (soubor "
                                      "byl po podpisu změněn)"));

    Unique<BIO, BIO_free_all> content(BIO_new_mem_buf(covered.constData(), int(covered.size())));
    // With no certificates or store passed, only certificates inside the CMS are used;
    // CMS_NO_SIGNER_CERT_VERIFY skips building a chain to any authority, and CMS_BINARY keeps the
    // covered bytes untranslated.
    if (CMS_verify(cms.get(), nullptr, nullptr, content.get(), nullptr,
                   CMS_NO_SIGNER_CERT_VERIFY | CMS_BINARY) != 1)
        return refused(QStringLiteral("podpis nelze ověřit certifikátem podepisujícího"));
    STACK_OF(X509)* certificates = CMS_get0_signers(cms.get());
    X509* certificate = sk_X509_num(certificates) == 1 ? sk_X509_value(certificates, 0) : nullptr;
    // Frees only the stack; its certificates stay owned by cms, so certificate remains valid while
    // cms lives.
    sk_X509_free(certificates);
    if (!certificate)
        return refused(QStringLiteral("podpis nenese certifikát podepisujícího"));
    const CertificateSummary holder = summarise(certificate);
    result.summary.holder = holder.holder;
    result.summary.qualified = isQualified(certificate);
    result.summary.authorisationNumber = authorisationNumber(holder.subject);

    // The time stamp, when there is one, is of this signature's value.
    const int at = CMS_unsigned_get_attr_by_NID(signer, NID_id_smime_aa_timeStampToken, -1);
    // Having no time stamp is no problem; timeStampTime then stays invalid and the authority
    // empty.
    if (at >= 0) {
        const ASN1_TYPE* token = X509_ATTRIBUTE_get0_type(CMS_unsigned_get_attr(signer, at), 0);
        if (!token || token->type != V_ASN1_SEQUENCE)
            return refused(QStringLiteral("časové razítko nelze přečíst"));
        const TimeStampToken::Contents stamped =
            TimeStampToken::read(bytesOf(token->value.sequence));
        if (!stamped.problem.isEmpty())
            return refused(QStringLiteral("časové razítko: %1").arg(stamped.problem));
        const QByteArray value = bytesOf(CMS_SignerInfo_get0_signature(signer));
        // The imprint must be the digest, under the token's own algorithm, of this signer's
        // signature value, so a token taken from another signature is refused.
        if (stamped.imprint != TimeStampToken::digest(stamped.imprintDigest, value))
            return refused(QStringLiteral("časové razítko nepatří k tomuto podpisu"));
        result.summary.timeStampTime = stamped.time;
        result.summary.timeStampAuthority = stamped.authorityName;
    }
    ERR_clear_error();
    return result;
}

Result checkLast(const QByteArray& pdf)
{
    const PdfSignatureReader::Document document = PdfSignatureReader::read(pdf);
    Result result;
    // An unreadable file or one without signatures returns before fileSize and pageCount are
    // filled.
    if (!document.error.isEmpty()) {
        result.problem = QStringLiteral("soubor nelze přečíst jako PDF (%1)").arg(document.error);
        return result;
    }
    if (document.signatures.isEmpty()) {
        result.problem = QStringLiteral("v souboru není žádný podpis");
        return result;
    }
    // The reader orders signatures oldest first, so the last one is the newest.
    const PdfSignatureReader::Signature& last = document.signatures.last();
    const qint64 end = last.revisionEnd();
    // Example: in a 10000-byte file whose last signature ends at 9500, the problem names 500
    // trailing bytes; a negative end, or one past the file, goes to check for its range test to
    // judge.
    if (end >= 0 && end < pdf.size())
        result.problem =
            QStringLiteral("podpis nepokrývá celý soubor: za podepsanou částí je ještě %1")
                .arg(byteCount(pdf.size() - end));
    else
        result = check(pdf, last);
    result.summary.fileSize = pdf.size();
    result.summary.pageCount = document.pageCount;
    return result;
}

} // namespace SignatureCheck
