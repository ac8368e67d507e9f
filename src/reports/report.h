#pragma once

#include "reportpage.h"
#include "reportprinter.h"

#include <memory>

// The report of a report form: its page with the elements the document
// fills, the title of the document, and the form's printer settings.
class Report
{
public:
    explicit Report(const PageSetup& setup);

    ReportPage& page() { return m_page; }
    const ReportPage& page() const { return m_page; }
    void setTitle(const QString& title) { m_title = title; }
    const QString& title() const { return m_title; }
    // The file name "Uložit PDF" proposes; empty: one made from the title.
    void setFileName(const QString& fileName) { m_fileName = fileName; }
    const QString& fileName() const { return m_fileName; }
    const std::shared_ptr<PrinterSettings>& printerSettings() const { return m_printerSettings; }
    // What "Podepsat a uložit PDF" says the signature is for.
    void setSigningPurpose(SigningPurpose purpose) { m_signingPurpose = std::move(purpose); }
    // The fields whose values were cut at their box by the last fill.
    void setCutFields(const QStringList& fields) { m_cutFields = fields; }

    // The pages as they are filled now, for the preview window to show,
    // print and save. Fill every element before: later changes reach only
    // the next pages produced.
    std::shared_ptr<ReportPrinter> produce() const;

private:
    ReportPage m_page;
    QString m_title;
    QString m_fileName;
    std::shared_ptr<PrinterSettings> m_printerSettings;
    SigningPurpose m_signingPurpose;
    QStringList m_cutFields;
};
