#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The signatures a PDF holds, as its form's signature fields give them,
// read without checking anything: each with the byte range of the revision
// it signs.
namespace PdfSignatureReader {

struct Signature
{
    QString field;           // the field's name (/T)
    QList<qint64> byteRange; // /ByteRange as written; four numbers when well made
    QByteArray contents;     // the bytes /Contents holds, its unused room included
    QString subFilter;       // e.g. "ETSI.CAdES.detached"
    QDateTime signingTime;   // /M; invalid when missing or unreadable
    // Where the signed revision ends: the end of the byte range's last part.
    qint64 revisionEnd() const;
};

struct Document
{
    QString error; // empty when the file could be read
    int pageCount = 0;
    // Oldest first, by the end of the revision each signs.
    QList<Signature> signatures;
};

Document read(const QByteArray& pdf);

// A PDF date, "D:YYYYMMDDHHmmSS+HH'mm'" with its later parts optional;
// invalid when it is none.
QDateTime pdfDate(const QByteArray& text);

} // namespace PdfSignatureReader
