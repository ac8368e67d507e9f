#include "tform6.h"

#include "commanderror.h"
#include "expectedchecksum.h"
#include "fontfamilies.h"
#include "installerfile.h"
#include "linefile.h"
#include "settingsfile.h"
#include "storedsettings.h"
#include "ui_tform6.h"
#include "updateserver.h"
#include "version.h"
#include "versioncompare.h"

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
// The version file has no use for anything longer.
constexpr qint64 versionFileLimit = 64 * 1024;

} // namespace

TForm6::TForm6(const ProgramFolder& folder, const StoredSettings& settings, Dialogs& dialogs,
               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TForm6>()), m_folder(folder), m_dialogs(dialogs),
      m_timer(new QTimer(this)), m_timeoutMs(UpdateServer::defaultTimeoutMs)
{
    FontFamilies::keepInstalledFamily(*this);
    ui->setupUi(this);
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

    m_installedVersion = settings.ZRS.value_or(versionText());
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
    if (m_checking)
        return;
    m_checking = true;
    ui->Zjistitnawebunovuverzi->setEnabled(false);
    runCommand(m_dialogs, [this] { check(); });
    m_server = nullptr;
    ui->Zjistitnawebunovuverzi->setEnabled(true);
    m_checking = false;
}

void TForm6::check()
{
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

    if (!fetchVersionFile(server)) {
        showStatus(connectionFailed);
        setProgress(0);
        return;
    }

    setProgress(30);
    showStatus(QStringLiteral("Zjišťuji novou verzi na webu..."));
    SettingsFile versionFile(m_folder.userFile(QStringLiteral("version.txt")));
    const QString serverVersion = versionFile.readText(VersionFile::ZRS);
    const std::optional<QString> sha256 = versionFile.find(VersionFile::SHA256);
    versionFile.close();
    const ExpectedChecksum checksum =
        sha256 ? ExpectedChecksum::sha256(*sha256) : ExpectedChecksum();
    setProgress(40);

    const auto finish = [this] {
        setProgress(0);
        if (!m_failureShown)
            showStatus(creditLine());
    };

    switch (VersionCompare::compare(m_installedVersion, serverVersion)) {
    case VersionCompare::Outcome::NotNewer:
        m_dialogs.information(QStringLiteral("Novější verze programu na webu nebyla nelezena."));
        setProgress(50);
        finish();
        return;
    case VersionCompare::Outcome::NotNewerByNumber:
        finish();
        return;
    case VersionCompare::Outcome::Newer:
        break;
    }

    showStatus(QStringLiteral("Nová verze nalezena!"));
    const QString offer = QStringLiteral("Na webu je k dispozici nová verze ") + serverVersion +
                          QStringLiteral(", Vaše verze je ") + m_installedVersion +
                          QStringLiteral(", chcete stáhnout novější verzi?");
    if (m_dialogs.message(Dialogs::Kind::Information, offer,
                          {Dialogs::Button::Yes, Dialogs::Button::No}) != Dialogs::Button::Yes) {
        finish();
        return;
    }

    bool agreed = false;
    if (downloadInstaller(server, checksum) &&
        m_dialogs.message(Dialogs::Kind::Confirmation,
                          QStringLiteral("Soubor stažen, spustit instalaci?"),
                          {Dialogs::Button::Yes, Dialogs::Button::No}) == Dialogs::Button::Yes) {
        agreed = true;
        m_installer = SaveDialog2.fileName;
        m_installerFolder = QFileInfo(m_installer).absolutePath();
        SaveDialog2.directory = m_installerFolder;
        m_dialogs.information(QStringLiteral("Stavající verze programu bude ukončena!"));
    }

    setProgress(50);
    SettingsFile written(m_folder.settingsFile());
    written.writeText(Settings::ZRS, serverVersion);
    written.close();

    if (agreed) {
        m_server = nullptr;
        handOver();
        return;
    }
    finish();
}

bool TForm6::fetchVersionFile(UpdateServer& server)
{
    QByteArray bytes;
    const bool fetched =
        server.fetch(UpdateServer::versionFilePath, [&bytes](const QByteArray& piece) {
            bytes += piece;
            return bytes.size() <= versionFileLimit;
        });
    if (!fetched)
        return false;
    // A copy that cannot be written is no failed connection: the check ends
    // and the error box says which file and why.
    try {
        LineFile::writeBytes(m_folder.userFile(QStringLiteral("version.txt")), bytes);
    } catch (const CommandError&) {
        setProgress(0);
        showFailure(QStringLiteral("Soubor version.txt nelze uložit"));
        throw;
    }
    return true;
}

bool TForm6::downloadInstaller(UpdateServer& server, const ExpectedChecksum& checksum)
{
    const QString path = m_dialogs.saveFileName(SaveDialog2);
    if (path.isEmpty())
        return false;
    SaveDialog2.fileName = path;

    if (QFileInfo::exists(path)) {
        if (m_dialogs.message(Dialogs::Kind::Confirmation,
                              QStringLiteral("Soubor již na disku existuje, přepsat ?"),
                              {Dialogs::Button::Yes, Dialogs::Button::No}) != Dialogs::Button::Yes)
            return false;
        if (!QFile::remove(path)) {
            showFailure(downloadFailed);
            setProgress(0);
            return false;
        }
    }

    showStatus(QStringLiteral("Stahuji..."));
    InstallerFile file(path);
    const auto follow = [this](qint64 received, qint64 total) {
        // The bar counts in steps that fit its range, however big the file.
        const qint64 step = total > std::numeric_limits<int>::max()
                                ? total / std::numeric_limits<int>::max() + 1
                                : 1;
        ui->Gauge1->setMaximum(total < 0 ? 0 : int(total / step));
        ui->Gauge1->setValue(int(received / step));
    };
    const bool ok = file.open() &&
                    server.fetch(
                        UpdateServer::installerPath,
                        [&file](const QByteArray& piece) { return file.write(piece); }, follow) &&
                    file.finish(checksum);
    ui->Gauge1->setMaximum(100);
    if (!ok) {
        file.discard();
        setProgress(0);
        showFailure(downloadFailed);
        return false;
    }
    setProgress(0);
    showStatus(QStringLiteral("Stahování dokončeno"));
    return true;
}

void TForm6::handOver()
{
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
    // Seen before the next step, even when that step waits on the network.
    ui->Label1->repaint();
}

void TForm6::showFailure(const QString& text)
{
    m_failureShown = true;
    ui->Label1->setStyleSheet(QStringLiteral("color: red;"));
    showStatus(text);
}

void TForm6::setProgress(int value)
{
    ui->Gauge1->setValue(value);
}
