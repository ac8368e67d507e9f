#pragma once

#include "pdfexport.h"
#include "printersettings.h"
#include "reportpage.h"

#include <functional>
#include <memory>

class Dialogs;
class QWidget;

enum class PrintResult
{
    Printed,
    NoPrinter,
    PrinterRefused,
    FileNotSaved // printed to a file that could not be written; see failure()
};
enum class SetupResult
{
    Accepted,
    Cancelled
};

// What a signature of the pages says it is for, and, for the application,
// how an empty authorisation number is filled in from the certificate.
struct SigningPurpose
{
    QString reason; // empty: the document's title
    // Set only where the page shows the authorisation number and it is
    // empty: fills the field and previews the page again.
    std::function<void(const QString& number)> fillAuthorisation;
    // Signed only with a time stamp (SignedPdf::Request::timeStampRequired).
    bool timeStampRequired = false;
};

// The produced pages of one preview: what the preview window shows, prints
// and saves. It keeps the page as it was when the preview started, and the
// printer settings of the report form it came from.
class ReportPrinter
{
public:
    ReportPrinter(ReportPage page, QString title, std::shared_ptr<PrinterSettings> settings);

    const ReportPage& page() const { return m_page; }
    // The document's title: the print job's name and the proposed PDF name.
    const QString& title() const { return m_title; }
    // The file name a saved PDF is proposed under.
    QString fileName() const;
    void setFileName(const QString& fileName) { m_fileName = fileName; }
    PrinterSettings& settings() const { return *m_settings; }

    // Prints with the printer, copies and orientation last chosen for the report form.
    PrintResult print();
    // The print dialog for this report; on OK its choices stay with the report form.
    SetupResult setUpPrinter(Dialogs& dialogs, QWidget* parent = nullptr);
    PdfOutcome savePdf(const QString& path) const;
    // The PDF "Uložit PDF" writes, as bytes, for signing before it is written.
    PdfFile makePdf() const;
    const SigningPurpose& signingPurpose() const { return m_signingPurpose; }
    void setSigningPurpose(SigningPurpose purpose) { m_signingPurpose = std::move(purpose); }
    // What the signature says it is for.
    QString signingReason() const;
    // The fields the page shows cut at their box, which a signature would seal so.
    const QStringList& cutFields() const { return m_cutFields; }
    void setCutFields(const QStringList& fields) { m_cutFields = fields; }
    // Why the last print to a file failed.
    const QString& failure() const { return m_failure; }

private:
    ReportPage pageAsPrinted() const;

    ReportPage m_page;
    QString m_title;
    QString m_fileName;
    QString m_failure;
    std::shared_ptr<PrinterSettings> m_settings;
    SigningPurpose m_signingPurpose;
    QStringList m_cutFields;
};
