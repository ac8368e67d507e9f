#pragma once

#include "dialogs.h"
#include "programfolder.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace Ui {
class TForm6;
}
class QNetworkAccessManager;
class QTimer;
class ExpectedChecksum;
class UpdateServer;
struct StoredSettings;

// The Info window: the program's version, and the check for a newer version on
// the maker's download server, which can download its installer, start it and
// end the program after offering to save the job.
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

    // The installed version is the one stored in the settings (missing: the program's own).
    TForm6(const ProgramFolder& folder, const StoredSettings& settings, Dialogs& dialogs,
           QWidget* parent = nullptr);
    ~TForm6() override;

    void setHandover(Handover handover) { m_handover = std::move(handover); }
    Handover& handover() { return m_handover; }
    // A transfer that receives nothing for this long fails.
    void setTransferTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    // The version text shown in the window ("3.02").
    QString versionText() const;
    // The installed version read from the settings file when the window was made.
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
    bool fetchVersionFile(UpdateServer& server);
    bool downloadInstaller(UpdateServer& server, const ExpectedChecksum& checksum);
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
    QString m_installedVersion;
    Dialogs::FileRequest SaveDialog2;
    QString m_installer;       // full path of the installer agreed to
    QString m_installerFolder; // and its folder
    bool m_checking = false;
    bool m_failureShown = false;
};
