#include "signingidentity.h"

#include <openssl/asn1.h>

namespace {

QString utf8Entry(const X509_NAME* name, int nid)
{
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0)
        return {};
    unsigned char* utf8 = nullptr;
    const int length =
        ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
    if (length < 0)
        return {};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(utf8), length);
    OPENSSL_free(utf8);
    return text;
}

QString oneLine(const X509_NAME* name)
{
    BIO* bio = BIO_new(BIO_s_mem());
    X509_NAME_print_ex(bio, name, 0,
                       (XN_FLAG_ONELINE | ASN1_STRFLGS_UTF8_CONVERT) & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    const QString text = QString::fromUtf8(data, int(size));
    BIO_free(bio);
    return text;
}

QDateTime dateTime(const ASN1_TIME* time)
{
    struct tm broken = {};
    if (!time || ASN1_TIME_to_tm(time, &broken) != 1)
        return {};
    return QDateTime(QDate(broken.tm_year + 1900, broken.tm_mon + 1, broken.tm_mday),
                     QTime(broken.tm_hour, broken.tm_min, broken.tm_sec), Qt::UTC);
}

QString nameOf(const X509_NAME* name, int secondChoice)
{
    QString text = utf8Entry(name, NID_commonName);
    if (text.isEmpty())
        text = utf8Entry(name, secondChoice);
    return text.isEmpty() ? oneLine(name) : text;
}

} // namespace

CertificateSummary summarise(X509* certificate)
{
    CertificateSummary summary;
    if (!certificate)
        return summary;
    const X509_NAME* subject = X509_get_subject_name(certificate);
    summary.holder = nameOf(subject, NID_organizationName);
    summary.issuer = nameOf(X509_get_issuer_name(certificate), NID_organizationName);
    summary.subject = oneLine(subject);
    summary.notBefore = dateTime(X509_get0_notBefore(certificate));
    summary.notAfter = dateTime(X509_get0_notAfter(certificate));
    return summary;
}
