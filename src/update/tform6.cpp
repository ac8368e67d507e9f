/*
 * Checks for a newer program version and offers it. check reads the server address from the
 * settings, fetches and stores version.txt through an UpdateServer on its own stack, and compares
 * the version found with the installed one. On the OpenDownloadPage way it offers a browser page.
 * On the DownloadInstaller way it first demands a version file signed with the built-in Ed25519
 * key, then downloads the installer, checks it against the SHA-256 that file names and hands over
 * to it. m_server points at the UpdateServer only while a check runs, so reject can abort it;
 * m_failureShown keeps a red failure visible past finishCheck.
 */
#include "tform6.h"

#include "commanderror.h"
#include "expectedchecksum.h"
#include "fontfamilies.h"
#include "installerfile.h"
#include "lightpalette.h"
#include "linefile.h"
#include "releasesignature.h"
#include "settingsfile.h"
#include "ui_tform6.h"
#include "updateserver.h"
#include "version.h"
#include "versioncompare.h"
#include "webbrowser.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <limits>

namespace {

const QString connectionFailed =
    QStringLiteral("Spojení selhalo, zkontrolujte internetové připojení");
const QString downloadFailed = QStringLiteral("Stažení souboru se nezdařilo!");

// A web page the check may open: https, or plain http on this computer (the tests' server).
bool isSafePage(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == u"https" || (scheme == u"http" && url.host() == u"127.0.0.1"));
}

} // namespace

TForm6::UpdateWay TForm6::platformWay()
{
#ifdef Q_OS_WIN
    return UpdateWay::DownloadInstaller;
#else
    return UpdateWay::OpenDownloadPage;
#endif
}

TForm6::TForm6(const ProgramFolder& folder, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TForm6>()), m_folder(folder), m_dialogs(dialogs),
      m_timer(new QTimer(this)), m_timeoutMs(UpdateServer::defaultTimeoutMs),
      m_trustedKey(ReleaseSignature::builtInKey())
{
    FontFamilies::keepInstalledFamily(*this);
    ui->setupUi(this);
    // Its yellow ground keeps dark text under a dark desktop theme.
    useLightPalette(*this, QColor(251, 215, 89));
    ui->Label3->setText(programVersion());
    ui->Label4->setText(programVersion());
    ui->Label1->setText(creditLine());
    ui->Image1->setPixmap(QApplication::windowIcon().pixmap(25, 25));

    SaveDialog2.title = QStringLiteral("Uložit");
    SaveDialog2.filters = {QStringLiteral("*.exe")};
    SaveDialog2.defaultSuffix = QStringLiteral("exe");
    SaveDialog2.fileName = QStringLiteral("zemlar.exe");
    SaveDialog2.directory = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // The window asks its own overwrite question.
    SaveDialog2.confirmOverwrite = false;

    // Until the program wires the job in: no saved job to rely on, no save.
    m_handover = {[] { return false; }, [] {},
                  [this] {
                      if (parentWidget())
                          parentWidget()->window()->close();
                  },
                  [] { QCoreApplication::exit(0); }};

    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TForm6::closeOnceJobSaved);
    connect(ui->Zjistitnawebunovuverzi, &QPushButton::clicked, this, &TForm6::checkForNewVersion);

    // Read after setupUi and the setText calls above, so it holds the text programVersion gave.
    m_installedVersion = versionText();
}

TForm6::~TForm6() = default;

QString TForm6::versionText() const
{
    return ui->Label4->text();
}

void TForm6::reject()
{
    // Closing the window ends a running transfer, which then fails.
    if (m_server)
        m_server->abort();
    QDialog::reject();
}

void TForm6::checkForNewVersion()
{
    // The flag ignores a click that arrives while check waits on the network; the button stays
    // disabled for the same time.
    if (m_checking)
        return;
    m_checking = true;
    ui->Zjistitnawebunovuverzi->setEnabled(false);
    runCommand(m_dialogs, [this] { check(); });
    // The UpdateServer this pointed to lived on check's stack and is gone once runCommand returns.
    m_server = nullptr;
    ui->Zjistitnawebunovuverzi->setEnabled(true);
    m_checking = false;
}

void TForm6::check()
{
    // A new run starts with no failure recorded and the red style removed, so finishCheck may show
    // the credit line again.
    m_failureShown = false;
    ui->Label1->setStyleSheet(QString());

    showStatus(QStringLiteral("Připojuji se, čekejte prosím..."));
    setProgress(20);

    SettingsFile settings(m_folder.settingsFile());
    const QUrl base = UpdateServer::baseAddress(settings.readText(Settings::Server),
                                                QStringLiteral(ZEMLAR_UPDATE_SERVER));
    settings.close();
    // Made at the first check: the network code is no part of starting the program.
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    UpdateServer server(*m_network, base, m_timeoutMs);
    m_server = &server;

    QByteArray versionBytes;
    // Failed or Aborted shows the connection message as plain status, while the size, speed and
    // redirect outcomes still come out red from reportTransfer.
    if (const UpdateServer::Outcome fetched = fetchVersionFile(server, versionBytes);
        fetched != UpdateServer::Outcome::Fetched) {
        reportTransfer(fetched, connectionFailed, false);
        setProgress(0);
        return;
    }
    // What leads to a program being run is trusted only when the maker signed it.
    if (m_way == UpdateWay::DownloadInstaller && !versionFileSigned(server, versionBytes)) {
        setProgress(0);
        return;
    }

    setProgress(30);
    showStatus(QStringLiteral("Zjišťuji novou verzi na webu..."));
    // The fields are read back from the copy fetchVersionFile wrote, which holds the same bytes
    // whose signature was just checked.
    SettingsFile versionFile(m_folder.userFile(QStringLiteral("version.txt")));
    const QString serverVersion = versionFile.readText(VersionFile::ZRS);
    // find tells an absent SHA256 entry from an empty one; offerInstaller refuses both.
    const std::optional<QString> sha256 = versionFile.find(VersionFile::SHA256);
    const QString page = versionFile.readText(VersionFile::Stranka);
    versionFile.close();
    setProgress(40);

    switch (VersionCompare::compare(m_installedVersion, serverVersion)) {
    case VersionCompare::Outcome::NotNewer:
        m_dialogs.information(QStringLiteral("Novější verze programu na webu nebyla nelezena."));
        setProgress(50);
        finishCheck();
        return;
    case VersionCompare::Outcome::NotNewerByNumber:
        finishCheck();
        return;
    case VersionCompare::Outcome::Newer:
        break;
    }

    showStatus(QStringLiteral("Nová verze nalezena!"));
    if (m_way == UpdateWay::OpenDownloadPage) {
        // The page the version file names, else the server's own.
        const QUrl named(page.trimmed(), QUrl::StrictMode);
        offerDownloadPage(serverVersion, !page.trimmed().isEmpty() ? named : base);
        finishCheck();
        return;
    }
    offerInstaller(server, serverVersion, sha256);
}

void TForm6::finishCheck()
{
    setProgress(0);
    if (!m_failureShown)
        showStatus(creditLine());
}

void TForm6::offerDownloadPage(const QString& serverVersion, const QUrl& page)
{
    const QString offer = QStringLiteral("Na webu je k dispozici nová verze %1, Vaše verze je %2. "
                                         "Otevřít stránku ke stažení?")
                              .arg(serverVersion, m_installedVersion);
    if (m_dialogs.message(Dialogs::Kind::Information, offer,
                          {Dialogs::Button::Yes, Dialogs::Button::No}) != Dialogs::Button::Yes)
        return;
    if (!isSafePage(page)) {
        showFailure(QStringLiteral("Adresa stránky ke stažení není zabezpečená (https), "
                                   "stránka nebyla otevřena."));
        return;
    }
    if (!openInBrowser(page))
        showFailure(QStringLiteral("Prohlížeč se nepodařilo spustit."));
}

void TForm6::offerInstaller(UpdateServer& server, const QString& serverVersion,
                            const std::optional<QString>& sha256)
{
    // Without the installer's checksum nothing downloaded could be trusted.
    if (!sha256 || sha256->trimmed().isEmpty()) {
        showFailure(QStringLiteral("Soubor s verzí neuvádí kontrolní součet instalátoru, "
                                   "aktualizace byla odmítnuta."));
        finishCheck();
        return;
    }
    // A value that is present but is no 64-digit hex number passes the test above; the checksum
    // then accepts no file, so the download is discarded at finish.
    const ExpectedChecksum checksum = ExpectedChecksum::sha256(*sha256);
    const QString offer = QStringLiteral("Na webu je k dispozici nová verze ") + serverVersion +
                          QStringLiteral(", Vaše verze je ") + m_installedVersion +
                          QStringLiteral(", chcete stáhnout novější verzi?");
    if (m_dialogs.message(Dialogs::Kind::Information, offer,
                          {Dialogs::Button::Yes, Dialogs::Button::No}) != Dialogs::Button::Yes) {
        finishCheck();
        return;
    }

    bool agreed = false;
    // The run question comes only after a download that finish accepted; a cancelled save dialog,
    // a refused overwrite or a failed download leave agreed false.
    if (downloadInstaller(server, checksum) &&
        m_dialogs.message(Dialogs::Kind::Confirmation,
                          QStringLiteral("Soubor stažen, spustit instalaci?"),
                          {Dialogs::Button::Yes, Dialogs::Button::No}) == Dialogs::Button::Yes) {
        agreed = true;
        // downloadInstaller left the chosen path in SaveDialog2.fileName; its folder becomes the
        // next dialog's start and the installer's working folder.
        m_installer = SaveDialog2.fileName;
        m_installerFolder = QFileInfo(m_installer).absolutePath();
        SaveDialog2.directory = m_installerFolder;
        m_dialogs.information(QStringLiteral("Stavající verze programu bude ukončena!"));
    }

    // The newest version seen, for information only.
    setProgress(50);
    SettingsFile written(m_folder.settingsFile());
    written.writeText(Settings::ZRS, serverVersion);
    written.close();

    if (agreed) {
        // Cleared before handOver, whose close() reaches reject through QDialog's close event and
        // would otherwise abort a finished transfer through this pointer.
        m_server = nullptr;
        handOver();
        return;
    }
    finishCheck();
}

UpdateServer::Outcome TForm6::fetchVersionFile(UpdateServer& server, QByteArray& bytes)
{
    const UpdateServer::Outcome fetched = server.fetch(
        UpdateServer::versionFilePath,
        [&bytes](const QByteArray& piece) {
            bytes += piece;
            return true;
        },
        {}, m_limits.versionFile);
    // Only a complete transfer is written to disk, so a failed fetch leaves any earlier
    // version.txt untouched.
    if (fetched != UpdateServer::Outcome::Fetched)
        return fetched;
    // A copy that cannot be written is no failed connection: the check ends
    // and the error box says which file and why.
    try {
        LineFile::writeBytes(m_folder.userFile(QStringLiteral("version.txt")), bytes);
    } catch (const CommandError&) {
        setProgress(0);
        showFailure(QStringLiteral("Soubor version.txt nelze uložit"));
        throw;
    }
    return fetched;
}

bool TForm6::versionFileSigned(UpdateServer& server, const QByteArray& versionFile)
{
    // An empty key means the build has none, so every installer update is refused before the
    // signature is even requested.
    if (m_trustedKey.isEmpty()) {
        showFailure(QStringLiteral("Tento program nemá klíč k ověření aktualizací, "
                                   "aktualizace byla odmítnuta."));
        return false;
    }
    QByteArray signature;
    const UpdateServer::Outcome fetched = server.fetch(
        UpdateServer::versionSignaturePath,
        [&signature](const QByteArray& piece) {
            signature += piece;
            return true;
        },
        {}, m_limits.signature);
    // Failed on the signature file counts as no signature, while a transfer that was too large,
    // too slow, redirected or aborted is reported as such.
    if (fetched == UpdateServer::Outcome::Failed) {
        showFailure(QStringLiteral("Soubor s verzí není podepsán, aktualizace byla odmítnuta."));
        return false;
    }
    if (fetched != UpdateServer::Outcome::Fetched) {
        reportTransfer(fetched, connectionFailed, false);
        return false;
    }
    // The signature covers the raw bytes as downloaded, so one changed byte makes verify return
    // false.
    if (!ReleaseSignature::verify(versionFile, signature, m_trustedKey)) {
        showFailure(QStringLiteral("Podpis souboru s verzí nesouhlasí, aktualizace byla "
                                   "odmítnuta."));
        return false;
    }
    return true;
}

void TForm6::reportTransfer(UpdateServer::Outcome outcome, const QString& failed, bool failedInRed)
{
    // TooLarge, TooSlow and Redirected always show their own text in red; the other outcomes show
    // the caller's text, in red or as plain status by failedInRed.
    switch (outcome) {
    case UpdateServer::Outcome::TooLarge:
        showFailure(QStringLiteral("Soubor na serveru je větší, než je přípustné; stahování "
                                   "bylo přerušeno."));
        return;
    case UpdateServer::Outcome::TooSlow:
        showFailure(QStringLiteral("Server posílal data příliš pomalu; stahování bylo "
                                   "přerušeno."));
        return;
    case UpdateServer::Outcome::Redirected:
        showFailure(QStringLiteral("Server přesměroval stahování na jinou adresu, "
                                   "stahování bylo odmítnuto."));
        return;
    case UpdateServer::Outcome::Fetched:
    case UpdateServer::Outcome::Failed:
    case UpdateServer::Outcome::Aborted:
        break;
    }
    if (failedInRed)
        showFailure(failed);
    else
        showStatus(failed);
}

bool TForm6::downloadInstaller(UpdateServer& server, const ExpectedChecksum& checksum)
{
    const QString path = m_dialogs.saveFileName(SaveDialog2);
    if (path.isEmpty())
        return false;
    // Kept as the dialog's next suggestion, and read back by offerInstaller as the installer to
    // start.
    SaveDialog2.fileName = path;

    if (QFileInfo::exists(path)) {
        if (m_dialogs.message(Dialogs::Kind::Confirmation,
                              QStringLiteral("Soubor již na disku existuje, přepsat ?"),
                              {Dialogs::Button::Yes, Dialogs::Button::No}) != Dialogs::Button::Yes)
            return false;
        // The old file is removed before the transfer starts; if it cannot be removed, nothing is
        // downloaded.
        if (!QFile::remove(path)) {
            showFailure(downloadFailed);
            setProgress(0);
            return false;
        }
    }

    showStatus(QStringLiteral("Stahuji..."));
    InstallerFile file(path);
    // With a total of 5,000,000,000, above 2,147,483,647, step is 5,000,000,000 / 2,147,483,647 +
    // 1 = 3 and the maximum 1,666,666,666; received is divided the same way, and a negative total
    // sets the maximum to 0.
    const auto follow = [this](qint64 received, qint64 total) {
        // The bar counts in steps that fit its range, however big the file.
        const qint64 step = total > std::numeric_limits<int>::max()
                                ? total / std::numeric_limits<int>::max() + 1
                                : 1;
        ui->Gauge1->setMaximum(total < 0 ? 0 : int(total / step));
        ui->Gauge1->setValue(int(received / step));
    };
    UpdateServer::Outcome fetched = UpdateServer::Outcome::Failed;
    // If the temporary file cannot be opened, fetched stays Failed and the user sees the red
    // download failure.
    if (file.open())
        fetched = server.fetch(
            UpdateServer::installerPath,
            [&file](const QByteArray& piece) { return file.write(piece); }, follow,
            m_limits.installer);
    // finish runs only after a complete transfer; it tests the checksum, and a mismatch removes
    // the file.
    const bool ok = fetched == UpdateServer::Outcome::Fetched && file.finish(checksum);
    ui->Gauge1->setMaximum(100);
    if (!ok) {
        file.discard();
        setProgress(0);
        reportTransfer(fetched, downloadFailed, true);
        return false;
    }
    setProgress(0);
    showStatus(QStringLiteral("Stahování dokončeno"));
    return true;
}

void TForm6::handOver()
{
    // A saved job starts the installer and ends the program, and declining to save does the same.
    // After saveJob the installer starts at once; if the job is still unsaved, the one-second
    // timer waits for it while this window closes.
    if (m_handover.isJobSaved()) {
        startInstaller();
        m_handover.endProgram();
        return;
    }
    if (m_dialogs.message(Dialogs::Kind::Confirmation,
                          QStringLiteral("Zakázka není uložena, uložit?"),
                          {Dialogs::Button::Yes, Dialogs::Button::No}) != Dialogs::Button::Yes) {
        startInstaller();
        m_handover.endProgram();
        return;
    }
    m_handover.saveJob();
    startInstaller();
    if (m_handover.isJobSaved()) {
        m_handover.endProgram();
        return;
    }
    // The program ends by itself once the job is saved.
    m_timer->start();
    close();
}

void TForm6::startInstaller()
{
    // The installer's folder serves both as the process's current directory and as the working
    // folder passed to startProgram.
    QDir::setCurrent(m_installerFolder);
    m_dialogs.startProgram(m_installer, {}, m_installerFolder);
}

void TForm6::closeOnceJobSaved()
{
    if (!m_handover.isJobSaved())
        return;
    if (isVisible())
        close();
    // Once is enough: closing the main window ends the program.
    m_timer->stop();
    m_handover.closeMainWindow();
}

void TForm6::showStatus(const QString& text)
{
    ui->Label1->setText(text);
    // A screen reader reads the new text out, as for a status line.
    QAccessibleEvent changed(ui->Label1, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    // Seen before the next step, even when that step waits on the network.
    ui->Label1->repaint();
}

void TForm6::showFailure(const QString& text)
{
    // finishCheck reads this flag and leaves the red text in place instead of the credit line.
    m_failureShown = true;
    ui->Label1->setStyleSheet(QStringLiteral("color: red;"));
    showStatus(text);
}

void TForm6::setProgress(int value)
{
    ui->Gauge1->setValue(value);
}
