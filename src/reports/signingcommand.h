#pragma once

#include "programfolder.h"
#include "reportprinter.h"
#include "signaturecheck.h"

#include <QDateTime>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class Dialogs;
class QUrl;
class QWidget;
class TimeStampSizes;

// "Podepsat a uložit PDF": asks for the certificate in the dialog "Podpis",
// offers the authorisation number it carries to an application that lacks
// one, asks for the file as "Uložit PDF" does, then writes the page signed.
// The written file is read back and its signature checked before it takes
// the chosen name; one box then tells what was signed, by whom and when.
// A mistyped password or PIN brings the dialog back with the same certificate.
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
    // The time-stamp tokens' sizes learnt in this run, kept by the caller;
    // without them each signing learns its server's anew.
    void setTimeStampSizes(TimeStampSizes* sizes) { m_timeStampSizes = sizes; }
    // The computer's clock: the signing time, and what a time stamp's time
    // is compared with. Tests set another.
    using Clock = std::function<QDateTime()>;
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // What the written bytes must pass before the file takes its name;
    // SignatureCheck::checkLast unless a test sets another.
    using WrittenFileCheck = std::function<SignatureCheck::Result(const QByteArray& written)>;
    void setWrittenFileCheck(WrittenFileCheck check) { m_check = std::move(check); }

private:
    // A page with values cut at their box is signed only when the user says so.
    bool confirmCutFields(const QStringList& fields);
    void fail(const QString& message);
    // Writes the signed file once its signature, read back, holds; tells the
    // user what was signed.
    Result writeChecked(const QString& path, const QByteArray& signedFile, const QUrl* server);

    Dialogs& m_dialogs;
    ProgramFolder m_programFolder;
    QWidget* m_parent;
    std::chrono::milliseconds m_timeout = std::chrono::seconds(30);
    TimeStampSizes* m_timeStampSizes = nullptr;
    Clock m_clock = [] { return QDateTime::currentDateTime(); };
    WrittenFileCheck m_check = SignatureCheck::checkLast;
};
