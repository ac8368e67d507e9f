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

// The page as Qt draws it: PDF 1.4 declaring PDF/A-1b.
PdfResult writePdf(const ReportPage& page, const QString& title, QIODevice& device);

struct PdfFile
{
    QByteArray bytes;
    QString error; // empty when bytes hold the file
};
// The page as the program saves it: drawn by Qt, then made PDF 1.7 / PDF/A-2b.
PdfFile makePdf(const ReportPage& page, const QString& title);

// Writes through a temporary file, so a failure never leaves half a PDF behind.
PdfOutcome savePdf(const ReportPage& page, const QString& title, const QString& path);
