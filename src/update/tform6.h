#pragma once

#include "dialogs.h"
#include "programfolder.h"
#include "updateserver.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TForm6;
}
class QNetworkAccessManager;
class QTimer;
class ExpectedChecksum;

// The Info window: the program's version, and the check for a newer version on
// the maker's download server. Where the program is installed the system's
// way (a package, an unpacked folder), a newer version is offered as its
// download page in the browser. Through a Windows installer, the check can
// download the installer, start it and end the program after offering to
// save the job; it trusts a version file only when the maker's key signed it.
class TForm6 : public QDialog
{
    Q_OBJECT
public:
    // What the check needs from the rest of the program when it hands over
    // to a downloaded installer.
    struct Handover
    {
        std::function<bool()> isJobSaved;      // the job-saved flag
        std::function<void()> saveJob;         // the main window's "Uložit"
        std::function<void()> closeMainWindow; // the normal close, settings written
        std::function<void()> endProgram;      // at once, nothing written
    };

    // How a newer version reaches the user.
    enum class UpdateWay
    {
        OpenDownloadPage, // a package or an unpacked folder: the system installs
        DownloadInstaller // a Windows installer the program downloads and starts
    };
    // The way of the system the program was built for.
    static UpdateWay platformWay();

    // How much each transfer may take, and for how long at the most.
    struct TransferLimits
    {
        UpdateServer::Limits versionFile{64 * 1024, 2 * 60 * 1000};
        UpdateServer::Limits signature{1024, 2 * 60 * 1000};
        UpdateServer::Limits installer{512 * 1024 * 1024, 30 * 60 * 1000};
    };

    TForm6(const ProgramFolder& folder, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TForm6() override;

    void setHandover(Handover handover) { m_handover = std::move(handover); }
    Handover& handover() { return m_handover; }
    // A transfer that receives nothing for this long fails.
    void setTransferTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // The tests choose the way, the limits and the key the release is signed with.
    void setUpdateWay(UpdateWay way) { m_way = way; }
    void setTransferLimits(const TransferLimits& limits) { m_limits = limits; }
    void setTrustedKey(const QByteArray& publicKey) { m_trustedKey = publicKey; }

    // The version text shown in the window ("3.02").
    QString versionText() const;
    // The installed version: always the running program's own. "ZRS" in the
    // settings only records the newest version seen.
    const QString& installedVersion() const { return m_installedVersion; }
    // The save dialog of the installer, as it will be shown next.
    const Dialogs::FileRequest& saveDialog() const { return SaveDialog2; }
    bool isChecking() const { return m_checking; }

    Ui::TForm6& controls() { return *ui; }
    QTimer& Timer1() { return *m_timer; }

    void reject() override;

private:
    // "Zjistit novou verzi": one check at a time.
    void checkForNewVersion();
    // Timer1, once switched on: ends the program as soon as the job is saved.
    void closeOnceJobSaved();

    void check();
    void finishCheck();
    UpdateServer::Outcome fetchVersionFile(UpdateServer& server, QByteArray& bytes);
    // Whether the maker's key signed the version file; says why not when it did not.
    bool versionFileSigned(UpdateServer& server, const QByteArray& versionFile);
    void offerDownloadPage(const QString& serverVersion, const QUrl& page);
    void offerInstaller(UpdateServer& server, const QString& serverVersion,
                        const std::optional<QString>& sha256);
    bool downloadInstaller(UpdateServer& server, const ExpectedChecksum& checksum);
    // The status line for a transfer that did not end well; failed: the text
    // for a plain failure.
    void reportTransfer(UpdateServer::Outcome outcome, const QString& failed, bool failedInRed);
    void handOver();
    void startInstaller();
    void showStatus(const QString& text);
    void showFailure(const QString& text);
    void setProgress(int value);

    std::unique_ptr<Ui::TForm6> ui;
    ProgramFolder m_folder;
    Dialogs& m_dialogs;
    Handover m_handover;
    QTimer* m_timer;
    std::unique_ptr<QNetworkAccessManager> m_network;
    UpdateServer* m_server = nullptr; // the running check's, for closing the window
    int m_timeoutMs;
    UpdateWay m_way = platformWay();
    TransferLimits m_limits;
    QByteArray m_trustedKey;
    QString m_installedVersion;
    Dialogs::FileRequest SaveDialog2;
    QString m_installer;       // full path of the installer agreed to
    QString m_installerFolder; // and its folder
    bool m_checking = false;
    bool m_failureShown = false;
};
