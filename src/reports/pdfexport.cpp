#include "pdfexport.h"

#include "commanderror.h"
#include "dialogs.h"
#include "linefile.h"
#include "pagerenderer.h"
#include "pdfa2b.h"

#include <QBuffer>

#include <QPdfWriter>

PdfResult writePdf(const ReportPage& page, const QString& title, QIODevice& device)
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
    return renderPageOn(writer, page, {300.0}) == OutputResult::Done ? PdfResult::Saved
                                                                     : PdfResult::CannotCreate;
}

PdfFile makePdf(const ReportPage& page, const QString& title)
{
    QBuffer drawn;
    drawn.open(QIODevice::WriteOnly);
    if (writePdf(page, title, drawn) != PdfResult::Saved)
        return {{}, QStringLiteral("The page could not be drawn.")};
    PdfA2b::Result converted = PdfA2b::fromPdfA1b(drawn.data());
    return {std::move(converted.pdf), std::move(converted.error)};
}

PdfOutcome savePdf(const ReportPage& page, const QString& title, const QString& path)
{
    const PdfFile file = makePdf(page, title);
    if (!file.error.isEmpty())
        return {PdfResult::CannotCreate, file.error};
    try {
        LineFile::writeBytes(path, file.bytes);
    } catch (const CommandError& error) {
        return {PdfResult::CannotCreate, error.reason()};
    }
    return {PdfResult::Saved, {}};
}
