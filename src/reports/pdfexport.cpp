#include "pdfexport.h"

#include "commanderror.h"
#include "dialogs.h"
#include "linefile.h"
#include "pagerenderer.h"
#include "pdfa2b.h"
#include "pdfsize.h"

#include <QBuffer>

#include <QPdfWriter>

PdfResult writePdf(const ReportPage& page, const QString& title, QIODevice& device,
                   double pictureDotsPerInch)
{
    QPdfWriter writer(&device);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setResolution(1200);
    writer.setTitle(title);
    writer.setCreator(Dialogs::applicationTitle());
    const PageSetup& setup = page.setup();
    // Zero margins put the painter's origin at the paper's corner, as on a full-page printer.
    writer.setPageLayout(
        QPageLayout(setup.qPageSize(), setup.qOrientation(), QMarginsF(), QPageLayout::Millimeter));
    // A logo needs no more than 300 dpi of its printed size; a file for the
    // office's filing must stay small (150 kB a page).
    return renderPageOn(writer, page, {pictureDotsPerInch}) == OutputResult::Done
               ? PdfResult::Saved
               : PdfResult::CannotCreate;
}

PdfFile makePdf(const ReportPage& page, const QString& title)
{
    // Below 150 dpi a logo prints visibly coarse.
    constexpr double resolutions[] = {300, 250, 200, 150};
    const double finest = finestPictureDotsPerInch(page).value_or(0);
    PdfFile smallest;
    for (const double dotsPerInch : resolutions) {
        // No picture finer than this: drawn so, the page would be the last one again.
        if (dotsPerInch < resolutions[0] && finest <= dotsPerInch)
            break;
        QBuffer drawn;
        drawn.open(QIODevice::WriteOnly);
        if (writePdf(page, title, drawn, dotsPerInch) != PdfResult::Saved)
            return {{}, QStringLiteral("The page could not be drawn.")};
        PdfA2b::Result converted = PdfA2b::fromPdfA1b(drawn.data(), PdfSize::pictureBudget);
        if (!converted.error.isEmpty())
            return {{}, std::move(converted.error)};
        PdfFile file{
            std::move(converted.pdf), {}, converted.pages, converted.pictureQuality, dotsPerInch};
        const bool fits = PdfSize::perPage(file.bytes.size(), file.pages) <= PdfSize::pictureBudget;
        if (fits || smallest.bytes.isEmpty() || file.bytes.size() < smallest.bytes.size())
            smallest = std::move(file);
        if (fits)
            break;
    }
    return smallest;
}

PdfOutcome writePdfFile(const QString& path, const QByteArray& bytes)
{
    try {
        LineFile::writeBytes(path, bytes);
    } catch (const CommandError& error) {
        return {PdfResult::CannotCreate, error.reason()};
    }
    return {PdfResult::Saved, {}};
}

PdfOutcome savePdf(const ReportPage& page, const QString& title, const QString& path)
{
    const PdfFile file = makePdf(page, title);
    if (!file.error.isEmpty())
        return {PdfResult::CannotCreate, file.error};
    return writePdfFile(path, file.bytes);
}
