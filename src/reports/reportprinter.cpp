/*
 * Holds one produced page with its title and the report form's shared printer settings, and prints
 * it, writes it as a PDF file or returns it as PDF bytes. Every output goes through pageAsPrinted,
 * which takes the orientation now held in the shared settings, so a change made in setUpPrinter
 * reaches this page and the form's later previews. A printer set to PDF output is served by
 * savePdf rather than by rendering.
 */
#include "reportprinter.h"

#include "pdfname.h"

#include "dialogs.h"
#include "pagerenderer.h"

#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

ReportPrinter::ReportPrinter(ReportPage page, QString title,
                             std::shared_ptr<PrinterSettings> settings)
    : m_page(std::move(page)), m_title(std::move(title)), m_settings(std::move(settings))
{
}

ReportPage ReportPrinter::pageAsPrinted() const
{
    ReportPage page = m_page;
    page.setup().orientation = m_settings->orientation();
    return page;
}

PrintResult ReportPrinter::print()
{
    if (m_settings->hasNoPrinter())
        return PrintResult::NoPrinter;
    QPrinter& printer = m_settings->printer();
    // Printed to a file, the page is the PDF "Uložit PDF" writes.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const PdfOutcome outcome = savePdf(printer.outputFileName());
        // m_failure is overwritten on each print to PDF, so failure() describes the latest one.
        m_failure = outcome.reason;
        return outcome.result == PdfResult::Saved ? PrintResult::Printed
                                                  : PrintResult::FileNotSaved;
    }
    const ReportPage page = pageAsPrinted();
    printer.setDocName(m_title);
    printer.setPageSize(page.setup().qPageSize());
    printer.setPageOrientation(page.setup().qOrientation());
    // Zero margins let the page be rendered against the whole paper instead of Qt's default
    // margins.
    printer.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
    // A range of 0 to 0 makes QPrinter print the whole document.
    printer.setFromTo(0, 0);
    return renderPageOn(printer, page) == OutputResult::Done ? PrintResult::Printed
                                                             : PrintResult::PrinterRefused;
}

SetupResult ReportPrinter::setUpPrinter(Dialogs& dialogs, QWidget* parent)
{
    QPrinter& printer = m_settings->printer();
    printer.setPageOrientation(m_settings->orientation() == Orientation::Landscape
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Nastavení tiskárny"));
    // Only page 1 can be chosen, since the report has a single page.
    dialog.setMinMax(1, 1);
    // "Tisk do souboru (PDF)" proposes the name "Uložit PDF" does, in the
    // documents folder. Qt would make it from the document's title, whose
    // "/" of the GP number cannot stand in a file name.
    if (printer.outputFileName().isEmpty()) {
        if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
            field->setText(QDir::toNativeSeparators(QDir(documentsFolder()).filePath(fileName())));
    }
    if (dialogs.execModal(dialog) != QDialog::Accepted)
        return SetupResult::Cancelled;
    // The dialog's orientation becomes the form's, read back from the printer's page layout.
    m_settings->setOrientation(printer.pageLayout().orientation() == QPageLayout::Landscape
                                   ? Orientation::Landscape
                                   : Orientation::Portrait);
    return SetupResult::Accepted;
}

QString ReportPrinter::fileName() const
{
    // An empty file name falls back to a name that plainPdfName makes from the title.
    return m_fileName.isEmpty() ? plainPdfName(m_title) : m_fileName;
}

PdfOutcome ReportPrinter::savePdf(const QString& path) const
{
    return ::savePdf(pageAsPrinted(), m_title, path);
}

PdfFile ReportPrinter::makePdf() const
{
    return ::makePdf(pageAsPrinted(), m_title);
}

QString ReportPrinter::signingReason() const
{
    // An empty reason falls back to the title.
    return m_signingPurpose.reason.isEmpty() ? m_title : m_signingPurpose.reason;
}
