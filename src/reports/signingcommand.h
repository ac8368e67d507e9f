#pragma once

#include "pdfsize.h"
#include "programfolder.h"
#include "reportprinter.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class Dialogs;
class QWidget;

// "Podepsat a uložit PDF": asks for the certificate in the dialog "Podpis",
// offers the authorisation number it carries to an application that lacks
// one, asks for the file as "Uložit PDF" does, then writes the page signed.
// A mistyped password or PIN brings the dialog back with the same certificate.
// A signed page larger than the office's filing takes is written only when
// the user agrees.
// Nothing is written when anything fails; the chosen certificate (never the
// password or PIN) is remembered in zr.ini.
class SigningCommand
{
public:
    using PagesSource = std::function<std::shared_ptr<ReportPrinter>()>;
    using PathChooser = std::function<QString(const ReportPrinter&)>;

    SigningCommand(Dialogs& dialogs, const ProgramFolder& programFolder, QWidget* parent);

    // pages: the previewed pages, asked again after the authorisation number
    // is filled in; choosePath: the save dialog, empty when cancelled.
    struct Result
    {
        QString path; // the file chosen; empty when nothing was to be written
        bool written = false;
        QString notWritten; // why the signed file could not be written there
    };
    Result run(const PagesSource& pages, const PathChooser& choosePath);

    // The time-stamp server's time limit; tests shorten it.
    void setTimeStampTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    // The bytes a signed page may have before the command asks whether to write it.
    void setFilingLimit(qint64 bytesPerPage) { m_filingLimit = bytesPerPage; }

private:
    void fail(const QString& message);

    Dialogs& m_dialogs;
    ProgramFolder m_programFolder;
    QWidget* m_parent;
    std::chrono::milliseconds m_timeout = std::chrono::seconds(30);
    qint64 m_filingLimit = PdfSize::filingLimit;
};
