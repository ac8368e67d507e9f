#include "signedpdfcheck.h"

#include <QProcess>

#include <openssl/cms.h>
#include <openssl/x509.h>

SignatureParts signatureParts(const QByteArray& pdf)
{
    SignatureParts parts;
    const qsizetype range = pdf.lastIndexOf("/ByteRange");
    const qsizetype start = pdf.indexOf("/Contents <", range) + 11;
    const qsizetype end = pdf.indexOf('>', start);
    if (range < 0 || start < 11 || end < 0) {
        parts.error = QStringLiteral("no signature dictionary");
        return parts;
    }
    parts.cms = QByteArray::fromHex(pdf.mid(start, end - start));
    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(parts.cms.constData());
    CMS_ContentInfo* cms = d2i_CMS_ContentInfo(nullptr, &cursor, parts.cms.size());
    if (!cms) {
        parts.error = QStringLiteral("/Contents holds no CMS");
        return parts;
    }
    parts.cms.truncate(cursor - reinterpret_cast<const unsigned char*>(parts.cms.constData()));
    STACK_OF(X509)* certificates = CMS_get1_certs(cms);
    parts.certificates = sk_X509_num(certificates);
    sk_X509_pop_free(certificates, X509_free);
    CMS_SignerInfo* signer = sk_CMS_SignerInfo_value(CMS_get0_SignerInfos(cms), 0);
    const ASN1_OCTET_STRING* value = CMS_SignerInfo_get0_signature(signer);
    parts.signatureValue = QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(value)),
                                      ASN1_STRING_length(value));
    parts.signingCertificateV2 =
        CMS_signed_get_attr_by_NID(signer, NID_id_smime_aa_signingCertificateV2, -1) >= 0;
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

QString runProgram(const QString& program, const QStringList& arguments, int* exitCode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAll());
}
