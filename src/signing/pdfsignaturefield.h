#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The incremental update that gives a PDF its one signature: a signature
// dictionary with room for the signature, an invisible signature field that
// prints (as PDF/A wants every annotation), the field on the first page and
// in the catalog's form. The bytes of the unsigned file stay the first bytes
// of the signed one, and no certification (DocMDP) locks the document, so the
// office can add its own signature.
namespace PdfSignatureField {

struct Prepared
{
    QByteArray pdf;            // the file with the update and an empty /Contents
    qsizetype contentsAt = 0;  // the offset of "<" opening /Contents
    qsizetype contentsEnd = 0; // the offset just after its ">"
    QString error;             // empty when pdf holds the prepared file

    // The bytes the signature covers: everything but /Contents' hex string.
    QByteArray signedBytes() const;
    // Room for the signature's DER bytes.
    qsizetype capacity() const { return (contentsEnd - contentsAt - 2) / 2; }
};

// reason: what the signature is for. reserve: the room for the DER signature, in bytes.
Prepared prepare(const QByteArray& pdf, const QString& reason, const QDateTime& signingTime,
                 qsizetype reserve);

// Writes the DER signature into the prepared file's /Contents; false when it does not fit.
bool embed(Prepared& prepared, const QByteArray& der);

} // namespace PdfSignatureField
