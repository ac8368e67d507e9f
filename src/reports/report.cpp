#include "report.h"

Report::Report(const PageSetup& setup)
    : m_page(setup), m_printerSettings(std::make_shared<PrinterSettings>(setup.orientation))
{
}

std::shared_ptr<ReportPrinter> Report::produce() const
{
    ReportPage produced = m_page;
    // An orientation chosen in the printer set-up stays for the report's later prints.
    produced.setup().orientation = m_printerSettings->orientation();
    auto printer = std::make_shared<ReportPrinter>(std::move(produced), m_title, m_printerSettings);
    printer->setFileName(m_fileName);
    printer->setSigningPurpose(m_signingPurpose);
    printer->setCutFields(m_cutFields);
    return printer;
}
