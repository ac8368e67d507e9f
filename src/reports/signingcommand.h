#pragma once

#include "programfolder.h"
#include "reportprinter.h"
#include "signedpdf.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Dialogs;
class QWidget;
class TimeStampPasswords;
struct TimeStampAccount;

// "Podepsat a uložit PDF": asks for the certificate in the dialog "Podpis",
// offers the authorisation number it carries to an application that lacks
// one, asks for the file as "Uložit PDF" does, then writes the page signed.
// A mistyped password or PIN brings the dialog back with the same certificate.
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
    // Where the time-stamp account's password is found and kept: the
    // program's one store, which keeps a password typed without a keyring for
    // the whole run. Without it the command keeps such a password for itself.
    void setTimeStampPasswords(TimeStampPasswords& passwords) { m_passwords = &passwords; }

private:
    void fail(const QString& message);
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
    std::unique_ptr<TimeStampPasswords> m_ownPasswords;
    TimeStampPasswords* m_passwords;
};
