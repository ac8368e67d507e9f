/*
 * Turns a previewed report into a signed PDF file in one pass. It confirms any cut fields, reads
 * the remembered signing source and time-stamp account from the settings file, and shows the
 * signing dialog until the key opens. It then gets the time-stamp password, may fill in the
 * certificate's authorisation number, and asks for the path. It builds the PDF, signs it, and
 * writes it only once the written bytes pass m_check. The account, the choice and the identity are
 * locals of run that the later steps share. Passwords go through m_passwords, which is either the
 * command's own store or the program's.
 */
#include "signingcommand.h"

#include "authorisationnumber.h"
#include "cadessignature.h"
#include "commanderror.h"
#include "dialogs.h"
#include "linefile.h"
#include "pkcs12source.h"
#include "settingsfile.h"
#include "signaturecheck.h"
#include "signedpdf.h"
#include "signingdialog.h"
#include "signingerror.h"
#include "timestampaccount.h"
#include "timestampclient.h"
#include "timestampdialog.h"
#include "timestamppasswords.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace {

constexpr auto fileSource = QLatin1StringView("soubor");
constexpr auto tokenSource = QLatin1StringView("token");

// Any stored source other than tokenSource, an absent one included, means a file. Every field is
// read whichever source is chosen, so the dialog finds the other source's last values too. The
// certificate id is kept as hex text.
SigningChoice rememberedChoice(SettingsFile& settings)
{
    SigningChoice choice;
    choice.source = settings.readText(Settings::PodpisZdroj) == tokenSource
                        ? SigningChoice::Source::Token
                        : SigningChoice::Source::File;
    choice.file = settings.readText(Settings::PodpisSoubor);
    choice.token.module = settings.readText(Settings::PodpisModul);
    choice.token.tokenSerial = settings.readText(Settings::PodpisToken);
    choice.token.id = QByteArray::fromHex(settings.readText(Settings::PodpisCertifikat).toLatin1());
    return choice;
}

// Only the chosen source's keys are written. The other source's keys keep their earlier values, so
// switching back in the dialog brings them back.
void remember(SettingsFile& settings, const SigningChoice& choice)
{
    const bool token = choice.source == SigningChoice::Source::Token;
    settings.writeText(Settings::PodpisZdroj, token ? tokenSource : fileSource);
    if (token) {
        settings.writeText(Settings::PodpisModul, choice.token.module);
        settings.writeText(Settings::PodpisToken, choice.token.tokenSerial);
        settings.writeText(Settings::PodpisCertifikat,
                           QString::fromLatin1(choice.token.id.toHex()));
    } else {
        settings.writeText(Settings::PodpisSoubor, choice.file);
    }
}

// The wait cursor, and the window closed to input, while a signature is made.
class Busy
{
public:
    // Disabling the window takes no clicks or keys while the wait cursor shows. The window is held
    // in a QPointer, so a window destroyed meanwhile is not touched again.
    explicit Busy(QWidget* window) : m_window(window)
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (m_window)
            m_window->setEnabled(false);
    }
    // The destructor also runs when signing throws, so the cursor and the window come back on
    // every path out of the scope.
    ~Busy()
    {
        if (m_window)
            m_window->setEnabled(true);
        QGuiApplication::restoreOverrideCursor();
    }
    // No copies are allowed, so each override cursor that was set is restored exactly once.
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    QPointer<QWidget> m_window;
};

// The box that tells a signed file was written, from what its check read.
QString signedMessage(const SignatureCheck::Summary& summary, const QUrl* server)
{
    // Each further line is added only for what the check found; for example, without a holder
    // there is no signer line.
    QStringList lines{QStringLiteral("PDF je podepsáno a uloženo.")};
    if (!summary.holder.isEmpty())
        lines << QStringLiteral("Podepsal: %1 (%2)")
                     .arg(summary.holder, summary.qualified
                                              ? QStringLiteral("kvalifikovaný certifikát")
                                              : QStringLiteral("certifikát není kvalifikovaný"));
    if (!summary.authorisationNumber.isEmpty())
        lines << QStringLiteral("Číslo autorizace: %1").arg(summary.authorisationNumber);
    if (summary.signingTime.isValid())
        lines << QStringLiteral("Čas podpisu: %1")
                     .arg(summary.signingTime.toLocalTime().toString(
                         QStringLiteral("d.M.yyyy H:mm")));
    // An invalid time means the check found no time stamp in the written file.
    if (!summary.timeStampTime.isValid()) {
        lines << QStringLiteral("Bez časového razítka");
    } else {
        QString line = QStringLiteral("Časové razítko: %1")
                           .arg(summary.timeStampTime.toLocalTime().toString(
                               QStringLiteral("d.M.yyyy H:mm:ss")));
        // Never the user name or password the address may carry.
        if (server)
            line += QStringLiteral(", server %1").arg(displayAddress(*server));
        lines << line;
    }
    // The size line is skipped when no page was counted.
    if (summary.pageCount > 0)
        lines << QStringLiteral("Velikost: %1 kB na stránku")
                     .arg(
                         PdfSize::kilobytes(PdfSize::perPage(summary.fileSize, summary.pageCount)));
    return lines.join(u'\n');
}

// Overwrites the password or PIN where it is held, then lets it go.
void wipe(QString& secret)
{
    // The characters are overwritten in place before clear lets the buffer go.
    secret.fill(QChar(u'\0'));
    secret.clear();
}

} // namespace

// m_passwords starts at the command's own store. setTimeStampPasswords only moves the pointer, and
// m_ownPasswords stays alive either way.
SigningCommand::SigningCommand(Dialogs& dialogs, const ProgramFolder& programFolder,
                               QWidget* parent)
    : m_dialogs(dialogs), m_programFolder(programFolder), m_parent(parent),
      m_ownPasswords(std::make_unique<TimeStampPasswords>()), m_passwords(m_ownPasswords.get())
{
}

SigningCommand::~SigningCommand() = default;

// For example, fields {A, B, C} give "„A“, „B“ a „C“". No is the default button, so Enter
// declines.
bool SigningCommand::confirmCutFields(const QStringList& fields)
{
    if (fields.isEmpty())
        return true;
    QStringList quoted;
    for (const QString& field : fields)
        quoted << QStringLiteral("„%1“").arg(field);
    // A signature seals what the page shows; a cut value would be signed cut.
    const QString text =
        fields.size() == 1
            ? QStringLiteral("Pole %1 bylo zkráceno. Přesto podepsat?").arg(quoted.first())
            : QStringLiteral("Pole %1 a %2 byla zkrácena. Přesto podepsat?")
                  .arg(quoted.mid(0, quoted.size() - 1).join(QStringLiteral(", ")), quoted.last());
    return m_dialogs.message(Dialogs::Kind::Confirmation, text,
                             {Dialogs::Button::Yes, Dialogs::Button::No},
                             Dialogs::Button::No) == Dialogs::Button::Yes;
}

void SigningCommand::fail(const QString& message)
{
    // Every error that ends a run is shown with the same opening line, which says nothing was
    // signed or saved.
    m_dialogs.error(QStringLiteral("PDF nebylo podepsáno ani uloženo.\n%1").arg(message));
}

SigningCommand::Result SigningCommand::run(const PagesSource& pages, const PathChooser& choosePath)
{
    std::shared_ptr<ReportPrinter> printer = pages();
    // A null printer means there are no pages. An empty Result has an empty path and written
    // false.
    if (!printer || !confirmCutFields(printer->cutFields()))
        return {};

    // The settings are only read here and closed before any dialog. The choice is written back
    // later through a fresh SettingsFile.
    SettingsFile settings(m_programFolder.settingsFile());
    SigningChoice choice = rememberedChoice(settings);
    TimeStampAccount account = readTimeStampAccount(settings);
    settings.close();

    SigningIdentity identity;
    for (;;) {
        SigningDialog dialog(m_dialogs, choice, displayAddress(account.address), m_parent);
        // The editor changes the account captured by reference, so the time stamp below uses
        // whatever the user set in the dialog. It returns the new address for the dialog to show.
        dialog.setTimeStampEditor([&](QWidget* over) {
            editTimeStampAccount(account, over);
            return displayAddress(account.address);
        });
        if (m_dialogs.execModal(dialog) != QDialog::Accepted)
            return {};
        choice = dialog.choice();
        // The secret is taken out of the dialog so that it lives only in this local, which is
        // wiped on both paths below.
        QString secret = dialog.takeSecret();
        try {
            identity = choice.source == SigningChoice::Source::Token
                           ? TokenSource::open(choice.token, secret)
                           : Pkcs12Source::open(choice.file, secret);
            // The secret is wiped before the certificate check, which may throw.
            wipe(secret);
            // The certificate is judged at m_clock's time, so a test clock decides whether it
            // counts as valid.
            CadesSignature::checkCertificate(identity.certificate.get(), m_clock());
            break;
        } catch (const SigningError& error) {
            wipe(secret);
            // A mistyped password or PIN is typed again, the certificate still chosen.
            const bool typeAgain = error.kind() == SigningError::Kind::WrongPassword ||
                                   error.kind() == SigningError::Kind::WrongPin;
            if (!typeAgain) {
                fail(error.message());
                return {};
            }
            // The loop shows the dialog again with the last choice, so only the password or PIN
            // must be typed again.
            m_dialogs.error(error.message());
        }
    }
    // An address written into zr.ini by hand; the dialog "Časové razítko"
    // takes none of these, and it is the way to mend it.
    if (account.isSet() && !isWebAddress(account.url())) {
        fail(QStringLiteral("Adresa serveru časových razítek „%1“ (zr.ini, sekce [Podpis], "
                            "klíč CasoveRazitko) není adresa http ani https.")
                 .arg(displayAddress(account.address)));
        return {};
    }
    // The choice is written only after the key opened and the address passed. A failed attempt is
    // therefore never remembered.
    runCommand(m_dialogs, [&] {
        SettingsFile stored(m_programFolder.settingsFile());
        remember(stored, choice);
        stored.close();
    });

    // The time stamp from the server and account as set now.
    std::optional<TimeStampClient> timeStamps;
    if (account.isSet()) {
        // The result is an empty string for an account without a user and none when the user
        // cancelled; only the latter ends the run.
        std::optional<QString> password = timeStampPassword(account);
        if (!password)
            return {};
        // The client is built only for a set account. A null timeStamps later means signing
        // without a time stamp.
        timeStamps.emplace(account.url(), m_timeout);
        timeStamps->setClock(m_clock);
        if (!account.user.isEmpty())
            timeStamps->setLogin(account.user, *password);
        wipe(*password);
    }

    // The application's authorisation number, when the certificate carries it.
    if (const auto& fill = printer->signingPurpose().fillAuthorisation) {
        const QString number = authorisationNumber(summarise(identity.certificate.get()).subject);
        if (!number.isEmpty() &&
            m_dialogs.message(Dialogs::Kind::Confirmation,
                              QStringLiteral("Certifikát uvádí číslo autorizace %1.\n"
                                             "Doplnit ho do žádosti jako číslo položky ze seznamu "
                                             "osob s úředním oprávněním?")
                                  .arg(number),
                              {Dialogs::Button::Yes, Dialogs::Button::No}) ==
                Dialogs::Button::Yes) {
            fill(number);
            // The pages are asked for again so that the filled-in number appears in the PDF. When
            // no printer comes back, the earlier one is kept.
            if (std::shared_ptr<ReportPrinter> again = pages())
                printer = std::move(again);
        }
    }

    // The path is asked for only after the number is settled, because choosePath sees the final
    // printer.
    const QString path = choosePath(*printer);
    if (path.isEmpty())
        return {};
    const PdfFile file = printer->makePdf();
    if (!file.error.isEmpty()) {
        fail(file.error);
        return {};
    }
    SignedPdf::Request request;
    request.reason = printer->signingReason();
    request.signingTime = m_clock();
    request.timeStamps = timeStamps ? &*timeStamps : nullptr;
    request.timeStampSizes = m_timeStampSizes;
    request.timeStampRequired = printer->signingPurpose().timeStampRequired;
    // signPdf takes request by value, so dropping the time stamp there leaves request here
    // unchanged. The server passed on below is shown only when the check found a time stamp.
    const std::optional<QByteArray> signedFile = signPdf(file.bytes, identity, request, account);
    if (!signedFile)
        return {};
    // A signed page larger than the filing takes is written only when the user wants it.
    if (!PdfSize::mayWrite(m_dialogs, signedFile->size(), file.pages, m_filingLimit))
        return {};
    return writeChecked(path, *signedFile, request.timeStamps ? &timeStamps->server() : nullptr);
}

SigningCommand::Result
SigningCommand::writeChecked(const QString& path, const QByteArray& signedFile, const QUrl* server)
{
    SignatureCheck::Result checked;
    QString refused;
    try {
        // The callback checks the bytes as written and keeps the whole result for the message. A
        // non-empty problem refuses the file.
        refused = LineFile::writeBytesChecked(path, signedFile, [&](const QByteArray& written) {
            checked = m_check(written);
            return checked.problem;
        });
    } catch (const CommandError& error) {
        // A write failure is not shown here. The path and the reason go back to the caller in the
        // Result.
        return {path, false, error.reason()};
    }
    if (!refused.isEmpty()) {
        fail(QStringLiteral("Podpis zapsaného souboru neprošel kontrolou: %1.").arg(refused));
        return {};
    }
    m_dialogs.information(signedMessage(checked.summary, server));
    return {path, true, {}};
}

std::optional<QByteArray> SigningCommand::signPdf(const QByteArray& pdf,
                                                  const SigningIdentity& identity,
                                                  SignedPdf::Request request,
                                                  const TimeStampAccount& account)
{
    // There are at most two attempts. After the user agrees to go on without a time stamp,
    // timeStamps is null, so any second failure ends at fail.
    for (;;) {
        try {
            // A time stamp keeps the events flowing while it waits for the
            // server: the window takes no second click meanwhile.
            const Busy busy(m_parent);
            return SignedPdf::sign(pdf, identity, request);
        } catch (const SigningError& error) {
            // A refused password typed in this run is asked for again next time.
            if (error.kind() == SigningError::Kind::TimeStampLoginRefused)
                m_passwords->forgetForThisRun(account.address, account.user);
            // The run ends here for a failure that is not the time stamp's, for a run without a
            // time stamp, and when the report requires one.
            if (!error.isTimeStampFailure() || !request.timeStamps || request.timeStampRequired) {
                fail(error.message());
                return std::nullopt;
            }
            // The page is valid without a time stamp: the user decides.
            if (m_dialogs.message(
                    Dialogs::Kind::Confirmation,
                    QStringLiteral("%1\n\nPodepsat bez časového razítka?").arg(error.message()),
                    {Dialogs::Button::Yes, Dialogs::Button::No},
                    Dialogs::Button::No) != Dialogs::Button::Yes)
                return std::nullopt;
            request.timeStamps = nullptr;
        }
    }
}

void SigningCommand::editTimeStampAccount(TimeStampAccount& account, QWidget* parent)
{
    TimeStampDialog dialog(m_dialogs, account, parent);
    if (m_dialogs.execModal(dialog) != QDialog::Accepted)
        return;
    TimeStampAccount edited = dialog.account();
    QString password = dialog.takePassword();
    // The old account's password counts only when both the address and the user are unchanged.
    const bool sameAccount = edited.address == account.address && edited.user == account.user;
    // A password that came in the address of an older zr.ini moves to the keyring.
    if (password.isEmpty() && sameAccount)
        password = account.passwordInAddress;
    // written becomes true only when the lambda reached its end, so the keyring is left alone when
    // the settings were not written.
    bool written = false;
    runCommand(m_dialogs, [&] {
        SettingsFile settings(m_programFolder.settingsFile());
        writeTimeStampAccount(settings, edited);
        settings.close();
        written = true;
    });
    if (!written) {
        wipe(password);
        return;
    }
    // Clearing the account removes the old user's password, keyed by the old address.
    if (dialog.cleared() && !account.user.isEmpty())
        m_passwords->remove(account.address, account.user);
    // zr.ini no longer holds a password in the address: from now on the
    // keyring does, or this run.
    if (!edited.user.isEmpty() && !password.isEmpty() &&
        !m_passwords->store(edited.address, edited.user, password))
        m_dialogs.warning(QStringLiteral("Heslo nelze uložit do klíčenky systému: Zemlar si ho "
                                         "pamatuje, jen dokud neskončí."));
    wipe(password);
    // The caller's account is replaced only after the settings were written.
    account = edited;
}

std::optional<QString> SigningCommand::timeStampPassword(const TimeStampAccount& account)
{
    // Lookup goes in this order: no user, then a password in the address, then this run or the
    // keyring, and last the dialog.
    if (account.user.isEmpty())
        return QString();
    if (!account.passwordInAddress.isEmpty())
        return account.passwordInAddress;
    TimeStampPasswords::Lookup found = m_passwords->find(account.address, account.user);
    if (found.password)
        return found.password;
    // found.keyringAnswered tells the dialog whether a typed password can be kept in the keyring.
    TimeStampPasswordDialog dialog(account.address, account.user, found.keyringAnswered, m_parent);
    if (m_dialogs.execModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    QString password = dialog.takePassword();
    // With a keyring the password is stored there, and store's result is not checked here.
    // Otherwise it is kept only for this run.
    if (found.keyringAnswered)
        m_passwords->store(account.address, account.user, password);
    else
        m_passwords->keepForThisRun(account.address, account.user, password);
    return password;
}
