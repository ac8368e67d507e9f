#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>

// What the tests read back from a signed PDF: the signature's CMS bytes in
// /Contents, its signature value and its time-stamp token, if any.
struct SignatureParts
{
    QString error;
    QByteArray cms;
    QByteArray signatureValue;
    QByteArray timeStampToken; // empty without a time stamp
    int certificates = 0;      // certificates the CMS carries
    bool signingCertificateV2 = false;
    QSet<QString> signedAttributes;   // their OIDs, dotted
    QSet<QString> unsignedAttributes; // the same
    qsizetype contentsSize = 0;       // the bytes /Contents' hex string holds
    qsizetype trailingZeros = 0;      // of them, the zero bytes at its end
};

SignatureParts signatureParts(const QByteArray& pdf);

// The OIDs of the CMS signed attributes PAdES baseline wants, dotted.
inline const QSet<QString>& padesSignedAttributes()
{
    static const QSet<QString> oids{
        QStringLiteral("1.2.840.113549.1.9.3"),        // content-type
        QStringLiteral("1.2.840.113549.1.9.4"),        // message-digest
        QStringLiteral("1.2.840.113549.1.9.16.2.47")}; // signing-certificate-v2
    return oids;
}
inline const QString timeStampTokenOid = QStringLiteral("1.2.840.113549.1.9.16.2.14");

// Whether OpenSSL finds the CMS a valid detached signature of the bytes
// the PDF's byte range covers (no certificate chain is checked); empty when
// it does, otherwise OpenSSL's reason.
QString cmsVerifyProblem(const QByteArray& pdf);

// The time a DER time-stamp token names, as openssl ts reads it; invalid
// when it cannot. folder: where the token is put for the command.
QDateTime timeStampTime(const QByteArray& token, const QString& folder);

// Runs a program; its standard output and error together.
QString runProgram(const QString& program, const QStringList& arguments, int* exitCode = nullptr);
