#pragma once

#include "logopicture.h"
#include "programfolder.h"
#include "settingskeys.h"

#include <QObject>
#include <QSize>
#include <QString>

class CoversForm;
class Dialogs;
class QCheckBox;
class QLabel;
class QPushButton;
struct StoredSettings;

// The main window's controls the logos work on.
struct LogoWidgets
{
    QLabel* Imagelogo = nullptr;     // ZPMZ logo preview ("ZPMZ" tab)
    QLabel* Image2 = nullptr;        // covers logo preview ("Desky GP" tab)
    QPushButton* Bitlog1 = nullptr;  // "Logo", ZPMZ tab
    QPushButton* BitBtn2 = nullptr;  // "Logo", Desky GP tab
    QPushButton* BitBtn18 = nullptr; // "Upravit", ZPMZ tab
    QPushButton* BitBtn19 = nullptr; // "Upravit", Desky GP tab
    QCheckBox* CheckBox3 = nullptr;  // "transparentní logo"
    QCheckBox* CheckBox4 = nullptr;  // "roztažení loga"
};

// The two logos of the main window: the ZPMZ logo ("ZPMZ" tab, Imagelogo,
// settings key "Logo1") and the covers logo ("Desky GP" tab, Image2, "Logo2",
// also printed on both covers reports). Loads them at start, picks new ones,
// starts an image editor on them and reloads them after editing.
class Logos : public QObject
{
    Q_OBJECT
public:
    Logos(const LogoWidgets& widgets, ProgramFolder folder, Dialogs& dialogs,
          QObject* parent = nullptr);

    // The covers reports that print the covers logo: they get the one the
    // start loaded, and a logo picked or reloaded reaches both at once.
    void setCoversReports(CoversForm* a3, CoversForm* a4);

    // Main window creation: the covers logo, then the ZPMZ logo, as the
    // settings name them, each on its own; a logo chosen but not loaded is
    // reported, naming its file, in one box for both.
    void loadAtStart(const StoredSettings& settings);
    // Draws the ZPMZ logo as "transparentní logo" and "roztažení loga" say.
    void showZpmzLogo();

    const LogoPicture& zpmzLogo() const { return m_zpmz.picture; }
    const LogoPicture& coversLogo() const { return m_covers.picture; }
    bool zpmzReloadMarked() const { return m_zpmz.reloadMarked; }
    bool coversReloadMarked() const { return m_covers.reloadMarked; }

    // "Logo" on each tab (Bitlog1, BitBtn2): pick a new logo file.
    void pickZpmzLogo();
    void pickCoversLogo();
    // "Upravit" on each tab (BitBtn18, BitBtn19): open the logo in an image editor.
    void editZpmzLogo();
    void editCoversLogo();
    // A click on a logo preview (Imagelogo, Image2) reloads it after "Upravit".
    void reloadZpmzLogo();
    void reloadCoversLogo();

    // The largest picture each preview shows at its own size; larger ones
    // are scaled down to fit, keeping their proportions.
    static constexpr QSize zpmzBox{345, 180};
    static constexpr QSize coversBox{750, 121};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Logo
    {
        LogoPicture picture;
        bool reloadMarked = false;
        QString reloadPath;
    };
    enum class Which
    {
        Zpmz,
        Covers
    };

    Logo& logo(Which which) { return which == Which::Zpmz ? m_zpmz : m_covers; }
    static const SettingKey& settingsKey(Which which);
    void pick(Which which);
    void edit(Which which);
    void reload(Which which);
    // Puts a loaded picture where it shows and prints.
    void show(Which which);

    LogoWidgets m_widgets;
    ProgramFolder m_folder;
    Dialogs& m_dialogs;
    Logo m_zpmz;
    Logo m_covers;
    CoversForm* m_coversA3 = nullptr;
    CoversForm* m_coversA4 = nullptr;
};

// The program "Upravit" starts on a logo: "mspaint.exe" on Windows;
// elsewhere the first of kolourpaint, pinta and gimp found on the PATH,
// else the desktop's opener xdg-open.
QString imageEditorProgram();
