#pragma once

#include <QByteArray>
#include <QString>

// Qt 6.4 writes PDF 1.4 declaring PDF/A-1b; the cadastral office's filing
// takes PDF 1.7 and its checkers PDF/A-2 and up. This rewrites what differs,
// without drawing the page again: the header and the catalog say 1.7, the
// XMP metadata declares PDF/A-2b and repeats the document information
// (title, creator tool, producer, creation and modification dates), and the
// document information gains the modification date. Fonts, text and the
// output intent are copied byte for byte; so are the pictures, unless a
// budget is given (see PdfPictures).
namespace PdfA2b {

struct Result
{
    QByteArray pdf;
    QString error; // empty when pdf holds the converted file
    int pages = 0;
    int pictureQuality = 0; // the JPEG quality of converted pictures; 0: none converted
};

// bytesPerPage: pictures much smaller as JPEG are stored so, at the highest
// quality that keeps the file within this many bytes a page, down to a
// floor; 0 keeps every picture as Qt drew it.
Result fromPdfA1b(const QByteArray& pdfA1b, qint64 bytesPerPage = 0);

} // namespace PdfA2b
