#pragma once

#include "logopicture.h"

#include <QObject>
#include <QSize>
#include <QString>

class CoversForm;
class QLabel;
class TForm1;

// The two logos of the main window: the ZPMZ logo ("ZPMZ" tab, Imagelogo,
// settings key "Logo1") and the covers logo ("Desky GP" tab, Image2, "Logo2",
// also printed on both covers reports). Loads them at start, picks new ones,
// starts an image editor on them and reloads them after editing.
class Logos : public QObject
{
    Q_OBJECT
public:
    explicit Logos(TForm1& form);

    // The covers reports that print the covers logo; a logo picked or
    // reloaded reaches both at once.
    void setCoversReports(CoversForm* a3, CoversForm* a4);

    // Main window creation: the covers logo, then the ZPMZ logo; the first
    // failure skips the rest and is reported once.
    void loadAtStart();
    // Draws the ZPMZ logo as "transparentní logo" and "roztažení loga" say.
    void showZpmzLogo();

    const LogoPicture& zpmzLogo() const { return m_zpmz.picture; }
    const LogoPicture& coversLogo() const { return m_covers.picture; }
    bool zpmzReloadMarked() const { return m_zpmz.reloadMarked; }
    bool coversReloadMarked() const { return m_covers.reloadMarked; }

    // "Logo" on each tab.
    void Bitlog1Click();
    void BitBtn2Click();
    // "Upravit" on each tab.
    void BitBtn18Click();
    void BitBtn19Click();
    // A click on a logo preview reloads it after "Upravit".
    void ImagelogoClick();
    void Image2Click();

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
    static QString settingsKey(Which which);
    void pick(Which which);
    void edit(Which which);
    void reload(Which which);
    // Puts a loaded picture where it shows and prints.
    void show(Which which);

    TForm1& m_form;
    Logo m_zpmz;
    Logo m_covers;
    CoversForm* m_coversA3 = nullptr;
    CoversForm* m_coversA4 = nullptr;
};

// The program "Upravit" starts on a logo: "mspaint.exe" on Windows;
// elsewhere the first of kolourpaint, pinta and gimp found on the PATH,
// else the desktop's opener xdg-open.
QString imageEditorProgram();
