#pragma once

#include "pdfsignaturereader.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <openssl/types.h>

// Checks a PDF's signature as a verifier would, without trusting or
// distrusting any authority: the byte range covers its revision except the
// signature's own hex string, the CMS's message digest is that of the
// covered bytes, the signature verifies against the signer's certificate it
// carries, and a time stamp is one of this signature's value. Tells what the
// user wants to know of it.
namespace SignatureCheck {

struct Summary
{
    QString holder;              // the signer certificate's holder
    bool qualified = false;      // a qualified certificate (QcCompliance statement)
    QString authorisationNumber; // empty when the certificate names none
    QDateTime signingTime;       // the claimed time, /M; invalid when missing
    QDateTime timeStampTime;     // invalid without a time stamp
    QString timeStampAuthority;  // the holder of the time-stamp server's certificate
    qint64 fileSize = 0;
    int pageCount = 0;
};

struct Result
{
    QString problem; // empty when the signature holds; otherwise why not, in Czech
    Summary summary;
};

// One signature of the PDF, over the revision its byte range ends with.
Result check(const QByteArray& pdf, const PdfSignatureReader::Signature& signature);

// The newest signature, which must cover the whole file.
Result checkLast(const QByteArray& pdf);

// Whether the certificate says it is qualified: its qcStatements extension
// (1.3.6.1.5.5.7.1.3) holds QcCompliance (0.4.0.1862.1.1).
bool isQualified(X509* certificate);

} // namespace SignatureCheck
