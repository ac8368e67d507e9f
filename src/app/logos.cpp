#include "logos.h"

#include "commanderror.h"
#include "coversform.h"
#include "dialogs.h"
#include "linefile.h"
#include "settingsfile.h"
#include "tform1.h"
#include "ui_tform1.h"

#include <QDir>
#include <QMouseEvent>
#include <QStandardPaths>

namespace {

const QString nastaveni = QStringLiteral("Nastaveni");

QPixmap fitted(const QPixmap& pixmap, QSize box)
{
    if (pixmap.width() <= box.width() && pixmap.height() <= box.height())
        return pixmap;
    return pixmap.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QString imageEditorProgram()
{
#ifdef Q_OS_WIN
    return QStringLiteral("mspaint.exe");
#else
    for (const char* editor : {"kolourpaint", "pinta", "gimp"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(editor));
        if (!found.isEmpty())
            return found;
    }
    return QStringLiteral("xdg-open");
#endif
}

Logos::Logos(TForm1& form) : QObject(&form), m_form(form)
{
    Ui::TForm1& ui = m_form.controls();
    ui.Imagelogo->installEventFilter(this);
    ui.Image2->installEventFilter(this);
    connect(ui.Bitlog1, &QPushButton::clicked, this, &Logos::Bitlog1Click);
    connect(ui.BitBtn2, &QPushButton::clicked, this, &Logos::BitBtn2Click);
    connect(ui.BitBtn18, &QPushButton::clicked, this, &Logos::BitBtn18Click);
    connect(ui.BitBtn19, &QPushButton::clicked, this, &Logos::BitBtn19Click);
}

void Logos::setCoversReports(CoversForm* a3, CoversForm* a4)
{
    m_coversA3 = a3;
    m_coversA4 = a4;
}

QString Logos::settingsKey(Which which)
{
    return which == Which::Zpmz ? QStringLiteral("Logo1") : QStringLiteral("Logo2");
}

void Logos::loadAtStart()
{
    const ProgramFolder& folder = m_form.programFolder();
    SettingsFile settings(folder.settingsFile());
    // One guarded step: the first failure skips the rest.
    bool loaded =
        QDir::setCurrent(folder.userPath()) &&
        m_covers.picture.load(settings.readText(nastaveni, settingsKey(Which::Covers), {}));
    if (loaded)
        show(Which::Covers);
    loaded =
        loaded && m_zpmz.picture.load(settings.readText(nastaveni, settingsKey(Which::Zpmz), {}));
    if (!loaded)
        m_form.dialogs().warning(QStringLiteral("Soubor s logem nenalezen!"));
    showZpmzLogo();
}

void Logos::showZpmzLogo()
{
    Ui::TForm1& ui = m_form.controls();
    ui.Imagelogo->setScaledContents(ui.CheckBox4->isChecked());
    if (m_zpmz.picture.isNull())
        return;
    const QPixmap pixmap = fitted(m_zpmz.picture.pixmap(ui.CheckBox3->isChecked()), zpmzBox);
    ui.Imagelogo->setPixmap(pixmap);
    // The preview takes the size of its picture.
    ui.Imagelogo->resize(pixmap.size());
}

void Logos::show(Which which)
{
    if (which == Which::Zpmz) {
        showZpmzLogo();
        return;
    }
    m_form.controls().Image2->setPixmap(fitted(m_covers.picture.pixmap(false), coversBox));
    // What the window shows is what both covers print.
    for (CoversForm* report : {m_coversA3, m_coversA4}) {
        if (report)
            report->setLogo(m_covers.picture.image());
    }
}

void Logos::pick(Which which)
{
    Dialogs& dialogs = m_form.dialogs();
    const ProgramFolder& folder = m_form.programFolder();
    const QString chosen = dialogs.openFileName({QStringLiteral("Otevřít soubor - logo"),
                                                 folder.userFile(QStringLiteral("loga")),
                                                 {QStringLiteral("*.bmp"), QStringLiteral("*.jpg")},
                                                 {},
                                                 {}});
    if (chosen.isEmpty())
        return;
    Logo& target = logo(which);
    // Loaded aside first: a file that fails leaves the shown logo and the settings alone.
    LogoPicture picture;
    if (!picture.load(chosen)) {
        dialogs.error(picture.errorString());
        return;
    }
    target.picture = picture;
    show(which);
    // A path the settings file cannot hold would be stored garbled and found
    // by nothing at the next start: the stored one stays, and the user is told.
    if (!SettingsFile::canStore(chosen)) {
        dialogs.information(
            QStringLiteral("Cestu „%1“ nelze zapsat do nastavení (znaky %2 kódování windows-1250 "
                           "neumí uložit). Logo je nahráno jen do konce práce; pro příště ho "
                           "uložte do složky, jejíž cesta tyto znaky nemá.")
                .arg(QDir::toNativeSeparators(chosen), LineFile::unencodable(chosen)));
        return;
    }
    runCommand(dialogs, [&] {
        SettingsFile settings(folder.settingsFile());
        settings.writeText(nastaveni, settingsKey(which), chosen);
        settings.close();
    });
}

void Logos::edit(Which which)
{
    Logo& target = logo(which);
    target.reloadMarked = true;
    const ProgramFolder& folder = m_form.programFolder();
    QDir::setCurrent(folder.userFile(QStringLiteral("loga")));
    SettingsFile settings(folder.settingsFile());
    const QString stored = settings.readText(nastaveni, settingsKey(which), {});
    settings.close();
    // The program stores full paths; one entered by hand means, as at the
    // start, a file below the program folder: the editor and the reload
    // get the file the window shows, not one of the same name in "loga".
    target.reloadPath =
        stored.isEmpty() ? QString() : QDir(folder.userPath()).absoluteFilePath(stored);
    // The path is one argument, so spaces in it need no quoting; nothing
    // is said when no editor starts, and a click reloads the unchanged file.
    const QStringList arguments =
        target.reloadPath.isEmpty() ? QStringList{} : QStringList{target.reloadPath};
    m_form.dialogs().startProgram(imageEditorProgram(), arguments, QDir::currentPath());
}

void Logos::reload(Which which)
{
    Logo& target = logo(which);
    if (!target.reloadMarked)
        return;
    LogoPicture picture;
    if (!picture.load(target.reloadPath)) {
        // The mark stays on, so a later click tries again.
        m_form.dialogs().error(picture.errorString());
        return;
    }
    target.picture = picture;
    show(which);
    target.reloadMarked = false;
}

void Logos::Bitlog1Click()
{
    pick(Which::Zpmz);
}

void Logos::BitBtn2Click()
{
    pick(Which::Covers);
}

void Logos::BitBtn18Click()
{
    edit(Which::Zpmz);
}

void Logos::BitBtn19Click()
{
    edit(Which::Covers);
}

void Logos::ImagelogoClick()
{
    reload(Which::Zpmz);
}

void Logos::Image2Click()
{
    reload(Which::Covers);
}

bool Logos::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_form.controls().Imagelogo)
            ImagelogoClick();
        else if (watched == m_form.controls().Image2)
            Image2Click();
    }
    return QObject::eventFilter(watched, event);
}
