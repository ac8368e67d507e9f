#pragma once

#include "reportpage.h"

#include <QString>

class QIODevice;

// Report pages as PDF 1.7 / PDF/A-2b files with every font embedded, the
// form in which the cadastral office's electronic filing accepts documents.
enum class PdfResult
{
    Saved,
    CannotCreate
};

struct PdfOutcome
{
    PdfResult result;
    QString reason; // why the file could not be written, for the error box
};

// The page as Qt draws it: PDF 1.4 declaring PDF/A-1b, its pictures losslessly
// at most at pictureDotsPerInch of their printed size.
PdfResult writePdf(const ReportPage& page, const QString& title, QIODevice& device,
                   double pictureDotsPerInch = 300);

struct PdfFile
{
    QByteArray bytes;
    QString error; // empty when bytes hold the file
    int pages = 1;
    // How its pictures were stored: the JPEG quality (0: all as drawn) and
    // the resolution they were drawn at, at most.
    int pictureQuality = 0;
    double pictureDotsPerInch = 300;
};
// The page as the program saves it: drawn by Qt, then made PDF 1.7 / PDF/A-2b,
// its photographic pictures as JPEG so that a page keeps within
// PdfSize::pictureBudget; where even the lowest quality does not do, they are
// drawn at lower resolutions, down to 150 dpi. The smallest file made when
// nothing fits.
PdfFile makePdf(const ReportPage& page, const QString& title);

// Writes through a temporary file, so a failure never leaves half a PDF behind.
PdfOutcome writePdfFile(const QString& path, const QByteArray& bytes);
// makePdf, then writePdfFile.
PdfOutcome savePdf(const ReportPage& page, const QString& title, const QString& path);
