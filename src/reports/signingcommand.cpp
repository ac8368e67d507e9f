#include "signingcommand.h"

#include "authorisationnumber.h"
#include "cadessignature.h"
#include "commanderror.h"
#include "dialogs.h"
#include "linefile.h"
#include "pkcs12source.h"
#include "settingsfile.h"
#include "signedpdf.h"
#include "signingdialog.h"
#include "signingerror.h"
#include "timestampclient.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace {

constexpr auto fileSource = QLatin1StringView("soubor");
constexpr auto tokenSource = QLatin1StringView("token");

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
    explicit Busy(QWidget* window) : m_window(window)
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (m_window)
            m_window->setEnabled(false);
    }
    ~Busy()
    {
        if (m_window)
            m_window->setEnabled(true);
        QGuiApplication::restoreOverrideCursor();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    QPointer<QWidget> m_window;
};

// Overwrites the password or PIN where it is held, then lets it go.
void wipe(QString& secret)
{
    secret.fill(QChar(u'\0'));
    secret.clear();
}

} // namespace

SigningCommand::SigningCommand(Dialogs& dialogs, const ProgramFolder& programFolder,
                               QWidget* parent)
    : m_dialogs(dialogs), m_programFolder(programFolder), m_parent(parent)
{
}

void SigningCommand::fail(const QString& message)
{
    m_dialogs.error(QStringLiteral("PDF nebylo podepsáno ani uloženo.\n%1").arg(message));
}

SigningCommand::Result SigningCommand::run(const PagesSource& pages, const PathChooser& choosePath)
{
    std::shared_ptr<ReportPrinter> printer = pages();
    if (!printer)
        return {};

    SettingsFile settings(m_programFolder.settingsFile());
    SigningChoice choice = rememberedChoice(settings);
    const QString server = settings.readText(Settings::CasoveRazitko).trimmed();
    settings.close();
    std::optional<TimeStampClient> timeStamps;
    if (!server.isEmpty()) {
        const QUrl url(server, QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") ||
            url.host().isEmpty()) {
            fail(QStringLiteral("Adresa serveru časových razítek „%1“ (zr.ini, sekce [Podpis], "
                                "klíč CasoveRazitko) není adresa http ani https.")
                     .arg(server));
            return {};
        }
        timeStamps.emplace(url, m_timeout);
    }

    SigningIdentity identity;
    for (;;) {
        SigningDialog dialog(m_dialogs, choice, server, m_parent);
        if (m_dialogs.execModal(dialog) != QDialog::Accepted)
            return {};
        choice = dialog.choice();
        QString secret = dialog.takeSecret();
        try {
            identity = choice.source == SigningChoice::Source::Token
                           ? TokenSource::open(choice.token, secret)
                           : Pkcs12Source::open(choice.file, secret);
            wipe(secret);
            CadesSignature::checkCertificate(identity.certificate.get(),
                                             QDateTime::currentDateTime());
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
            m_dialogs.error(error.message());
        }
    }
    runCommand(m_dialogs, [&] {
        SettingsFile stored(m_programFolder.settingsFile());
        remember(stored, choice);
        stored.close();
    });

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
            if (std::shared_ptr<ReportPrinter> again = pages())
                printer = std::move(again);
        }
    }

    const QString path = choosePath(*printer);
    if (path.isEmpty())
        return {};
    const PdfFile file = printer->makePdf();
    if (!file.error.isEmpty()) {
        fail(file.error);
        return {};
    }
    QByteArray signedFile;
    try {
        SignedPdf::Request request;
        request.reason = printer->signingReason();
        request.timeStamps = timeStamps ? &*timeStamps : nullptr;
        // A time stamp keeps the events flowing while it waits for the
        // server: the window takes no second click meanwhile.
        const Busy busy(m_parent);
        signedFile = SignedPdf::sign(file.bytes, identity, request);
    } catch (const SigningError& error) {
        fail(error.message());
        return {};
    }
    // A signed page larger than the filing takes is written only when the user wants it.
    if (!PdfSize::mayWrite(m_dialogs, signedFile.size(), file.pages, m_filingLimit))
        return {};
    try {
        LineFile::writeBytes(path, signedFile);
    } catch (const CommandError& error) {
        return {path, false, error.reason()};
    }
    return {path, true, {}};
}
