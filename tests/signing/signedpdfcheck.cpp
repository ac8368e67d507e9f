/*
 * Reads back, with OpenSSL, what a signed PDF's last signature holds and checks it for the tests.
 * signatureParts finds the last /ByteRange, hex-decodes the /Contents string after it and parses
 * it as CMS, collecting details of the first signer info. cmsVerifyProblem reuses the trimmed DER
 * and verifies it against the bytes the byte range covers. timeStampTime writes a token to disk
 * and has the openssl command print it through runProgram, which the tests also call directly.
 */
#include "signedpdfcheck.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/x509.h>

SignatureParts signatureParts(const QByteArray& pdf)
{
    SignatureParts parts;
    // Only the last signature dictionary counts: /Contents is looked for after the last
    // /ByteRange.
    const qsizetype range = pdf.lastIndexOf("/ByteRange");
    // 11 is the length of "/Contents <". When that text is absent, indexOf gives -1 and start
    // becomes 10, which the check below catches.
    const qsizetype start = pdf.indexOf("/Contents <", range) + 11;
    const qsizetype end = pdf.indexOf('>', start);
    if (range < 0 || start < 11 || end < 0) {
        parts.error = QStringLiteral("no signature dictionary");
        return parts;
    }
    parts.cms = QByteArray::fromHex(pdf.mid(start, end - start));
    parts.contentsSize = parts.cms.size();
    // Counts zero bytes from the end of the decoded string before any trimming. If every byte is
    // zero, the count stops at the size.
    while (parts.trailingZeros < parts.cms.size() &&
           parts.cms.at(parts.cms.size() - 1 - parts.trailingZeros) == '\0')
        ++parts.trailingZeros;
    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(parts.cms.constData());
    // d2i advances cursor past the one DER object it parsed, so the padding after it is left out
    // of the CMS.
    CMS_ContentInfo* cms = d2i_CMS_ContentInfo(nullptr, &cursor, parts.cms.size());
    if (!cms) {
        parts.error = QStringLiteral("/Contents holds no CMS");
        return parts;
    }
    // Cuts the padding, so cms keeps only the parsed DER while contentsSize still counts the whole
    // /Contents.
    parts.cms.truncate(cursor - reinterpret_cast<const unsigned char*>(parts.cms.constData()));
    STACK_OF(X509)* certificates = CMS_get1_certs(cms);
    parts.certificates = sk_X509_num(certificates);
    sk_X509_pop_free(certificates, X509_free);
    // Only the first signer info is read.
    CMS_SignerInfo* signer = sk_CMS_SignerInfo_value(CMS_get0_SignerInfos(cms), 0);
    const ASN1_OCTET_STRING* value = CMS_SignerInfo_get0_signature(signer);
    parts.signatureValue = QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(value)),
                                      ASN1_STRING_length(value));
    parts.signingCertificateV2 =
        CMS_signed_get_attr_by_NID(signer, NID_id_smime_aa_signingCertificateV2, -1) >= 0;
    // Turns an attribute's type into its dotted OID; the flag 1 asks for numeric form, written
    // into an 80-char buffer.
    const auto oid = [](X509_ATTRIBUTE* attribute) {
        char text[80];
        OBJ_obj2txt(text, sizeof text, X509_ATTRIBUTE_get0_object(attribute), 1);
        return QString::fromLatin1(text);
    };
    for (int i = 0; i < CMS_signed_get_attr_count(signer); ++i)
        parts.signedAttributes << oid(CMS_signed_get_attr(signer, i));
    for (int i = 0; i < CMS_unsigned_get_attr_count(signer); ++i)
        parts.unsignedAttributes << oid(CMS_unsigned_get_attr(signer, i));
    // The token is the time-stamp-token attribute's one value, a SEQUENCE whose bytes are kept
    // whole.
    const int at = CMS_unsigned_get_attr_by_NID(signer, NID_id_smime_aa_timeStampToken, -1);
    if (at >= 0) {
        const ASN1_TYPE* token = X509_ATTRIBUTE_get0_type(CMS_unsigned_get_attr(signer, at), 0);
        if (token && token->type == V_ASN1_SEQUENCE)
            parts.timeStampToken =
                QByteArray(reinterpret_cast<const char*>(token->value.sequence->data),
                           token->value.sequence->length);
    }
    CMS_ContentInfo_free(cms);
    return parts;
}

QString cmsVerifyProblem(const QByteArray& pdf)
{
    const SignatureParts parts = signatureParts(pdf);
    if (!parts.error.isEmpty())
        return parts.error;
    // The byte range as written: [0 a b c].
    const qsizetype at = pdf.lastIndexOf("/ByteRange [");
    // 12 is the length of "/ByteRange [". The text up to ']' is split on single spaces after
    // simplified() folds runs of whitespace.
    const QList<QByteArray> numbers =
        pdf.mid(at + 12, pdf.indexOf(']', at) - at - 12).simplified().split(' ');
    if (numbers.size() != 4)
        return QStringLiteral("no byte range");
    // With [0 a b c], bytes 0..a-1 and b..b+c-1 are joined. For example, [0 1000 9000 500] takes
    // 1000 bytes from the start and 500 from offset 9000, skipping /Contents in between.
    const QByteArray covered = pdf.left(numbers[1].toLongLong()) +
                               pdf.mid(numbers[2].toLongLong(), numbers[3].toLongLong());
    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(parts.cms.constData());
    // Parses the trimmed DER again, since signatureParts freed its own structure.
    CMS_ContentInfo* cms = d2i_CMS_ContentInfo(nullptr, &cursor, parts.cms.size());
    BIO* content = BIO_new_mem_buf(covered.constData(), int(covered.size()));
    // Detached means the covered bytes are the signed content, and CMS_BINARY passes them with no
    // line-ending conversion.
    const int verified = CMS_verify(cms, nullptr, nullptr, content, nullptr,
                                    CMS_DETACHED | CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY);
    BIO_free(content);
    CMS_ContentInfo_free(cms);
    QString problem;
    // The error queue is drained whether or not verification succeeded, so the text also gathers
    // anything queued earlier in the thread.
    while (const unsigned long error = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(error, text, sizeof text);
        problem += QString::fromLatin1(text) + u'\n';
    }
    if (verified == 1)
        return {};
    return problem.isEmpty() ? QStringLiteral("CMS_verify failed") : problem;
}

QDateTime timeStampTime(const QByteArray& token, const QString& folder)
{
    // The name is fixed, so each call overwrites the previous token in that folder.
    const QString path = folder + QStringLiteral("/time-stamp-token.der");
    QFile file(path);
    // A token that cannot be written whole gives an invalid QDateTime.
    if (!file.open(QIODevice::WriteOnly) || file.write(token) != token.size())
        return {};
    file.close();
    // "Time stamp: Dec 13 21:44:11 2026 GMT"
    const QString text =
        runProgram(QStringLiteral("openssl"),
                   {QStringLiteral("ts"), QStringLiteral("-reply"), QStringLiteral("-in"), path,
                    QStringLiteral("-token_in"), QStringLiteral("-text")});
    // The day may be padded by several spaces; fractional seconds are accepted and dropped.
    static const QRegularExpression line(QStringLiteral(
        "Time stamp: (\\w{3}) +(\\d+) (\\d\\d:\\d\\d:\\d\\d)(?:\\.\\d+)? (\\d{4}) GMT"));
    const QRegularExpressionMatch match = line.match(text);
    if (!match.hasMatch())
        return {};
    // The captures are reordered to month, day, year, time to fit the format. The C locale reads
    // English month abbreviations whatever the system locale is.
    const QDateTime time = QLocale::c().toDateTime(
        QStringLiteral("%1 %2 %3 %4")
            .arg(match.captured(1), match.captured(2), match.captured(4), match.captured(3)),
        QStringLiteral("MMM d yyyy HH:mm:ss"));
    // The parsed value is taken as UTC, since the text names GMT.
    return QDateTime(time.date(), time.time(), Qt::UTC);
}

QString runProgram(const QString& program, const QStringList& arguments, int* exitCode)
{
    QProcess process;
    // With merged channels, readAll returns standard output and error interleaved.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits at most 60 seconds; whatever output was read is returned either way.
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAll());
}
