#pragma once

#include "pdfsize.h"
#include "programfolder.h"
#include "reportprinter.h"
#include "signaturecheck.h"

#include "signedpdf.h"
#include <QDateTime>

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Dialogs;
class QUrl;
class QWidget;
class TimeStampSizes;
class TimeStampPasswords;
struct TimeStampAccount;

// "Podepsat a uložit PDF": asks for the certificate in the dialog "Podpis",
// offers the authorisation number it carries to an application that lacks
// one, asks for the file as "Uložit PDF" does, then writes the page signed.
// The written file is read back and its signature checked before it takes
// the chosen name; one box then tells what was signed, by whom and when.
// A mistyped password or PIN brings the dialog back with the same certificate.
// A signed page larger than the office's filing takes is written only when
// the user agrees.
// Nothing is written when anything fails; the chosen certificate (never the
// password or PIN) is remembered in zr.ini. When the time-stamp server fails,
// the user may sign without a time stamp where the page needs none.
class SigningCommand
{
public:
    using PagesSource = std::function<std::shared_ptr<ReportPrinter>()>;
    using PathChooser = std::function<QString(const ReportPrinter&)>;

    SigningCommand(Dialogs& dialogs, const ProgramFolder& programFolder, QWidget* parent);
    ~SigningCommand();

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
    // Where the time-stamp account's password is found and kept: the
    // program's one store, which keeps a password typed without a keyring for
    // the whole run. Without it the command keeps such a password for itself.
    void setTimeStampPasswords(TimeStampPasswords& passwords) { m_passwords = &passwords; }
    // The bytes a signed page may have before the command asks whether to write it.
    void setFilingLimit(qint64 bytesPerPage) { m_filingLimit = bytesPerPage; }

private:
    // A page with values cut at their box is signed only when the user says so.
    bool confirmCutFields(const QStringList& fields);
    void fail(const QString& message);
    // Writes the signed file once its signature, read back, holds; tells the
    // user what was signed.
    Result writeChecked(const QString& path, const QByteArray& signedFile, const QUrl* server);
    // "Časové razítko…" in the dialog "Podpis": the account edited, written
    // to zr.ini and the keyring.
    void editTimeStampAccount(TimeStampAccount& account, QWidget* parent);
    // The account's password from this run, the keyring or the user; none
    // when the user cancelled. Empty for an account without a user.
    std::optional<QString> timeStampPassword(const TimeStampAccount& account);
    // Signs; when the time stamp fails, asks whether to sign without it. None
    // when nothing is to be written.
    std::optional<QByteArray> signPdf(const QByteArray& pdf, const SigningIdentity& identity,
                                      SignedPdf::Request request, const TimeStampAccount& account);

    Dialogs& m_dialogs;
    ProgramFolder m_programFolder;
    QWidget* m_parent;
    std::chrono::milliseconds m_timeout = std::chrono::seconds(30);
    TimeStampSizes* m_timeStampSizes = nullptr;
    Clock m_clock = [] { return QDateTime::currentDateTime(); };
    WrittenFileCheck m_check = SignatureCheck::checkLast;
    std::unique_ptr<TimeStampPasswords> m_ownPasswords;
    TimeStampPasswords* m_passwords;
    qint64 m_filingLimit = PdfSize::filingLimit;
};
