#include "logos.h"

#include "commanderror.h"
#include "coversform.h"
#include "dialogs.h"
#include "linefile.h"
#include "settingsfile.h"
#include "storedsettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <QDir>
#include <QMouseEvent>
#include <QStandardPaths>

namespace {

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

Logos::Logos(const LogoWidgets& widgets, ProgramFolder folder, Dialogs& dialogs, QObject* parent)
    : QObject(parent), m_widgets(widgets), m_folder(std::move(folder)), m_dialogs(dialogs)
{
    m_widgets.Imagelogo->installEventFilter(this);
    m_widgets.Image2->installEventFilter(this);
    connect(m_widgets.Bitlog1, &QPushButton::clicked, this, &Logos::pickZpmzLogo);
    connect(m_widgets.BitBtn2, &QPushButton::clicked, this, &Logos::pickCoversLogo);
    connect(m_widgets.BitBtn18, &QPushButton::clicked, this, &Logos::editZpmzLogo);
    connect(m_widgets.BitBtn19, &QPushButton::clicked, this, &Logos::editCoversLogo);
    connect(m_widgets.CheckBox3, &QCheckBox::toggled, this, &Logos::showZpmzLogo);
    connect(m_widgets.CheckBox4, &QCheckBox::toggled, this, &Logos::showZpmzLogo);
}

void Logos::setCoversReports(CoversForm* a3, CoversForm* a4)
{
    m_coversA3 = a3;
    m_coversA4 = a4;
    // They print the covers logo the start loaded.
    for (CoversForm* report : {m_coversA3, m_coversA4}) {
        if (report)
            report->setLogo(m_covers.picture.image());
    }
}

const SettingKey& Logos::settingsKey(Which which)
{
    return which == Which::Zpmz ? Settings::Logo1 : Settings::Logo2;
}

void Logos::loadAtStart(const StoredSettings& settings)
{
    // A relative path is below the user folder.
    QDir::setCurrent(m_folder.userPath());
    // Each logo on its own: one that fails leaves the other. A logo not
    // chosen yet is no error; one chosen whose file is gone or unreadable is
    // named, and all of them are told in one box.
    QStringList failures;
    for (const auto& [which, path] :
         {std::pair{Which::Covers, settings.Logo2}, std::pair{Which::Zpmz, settings.Logo1}}) {
        if (path.isEmpty())
            continue;
        Logo& target = logo(which);
        if (target.picture.load(QDir(m_folder.userPath()).absoluteFilePath(path)))
            show(which);
        else
            failures << target.picture.errorString();
    }
    if (!failures.isEmpty())
        m_dialogs.warning(QStringLiteral("Soubor s logem nenalezen!\n") + failures.join(u'\n'));
    showZpmzLogo();
}

void Logos::showZpmzLogo()
{
    m_widgets.Imagelogo->setScaledContents(m_widgets.CheckBox4->isChecked());
    if (m_zpmz.picture.isNull())
        return;
    const QPixmap pixmap = fitted(m_zpmz.picture.pixmap(m_widgets.CheckBox3->isChecked()), zpmzBox);
    m_widgets.Imagelogo->setPixmap(pixmap);
    // The preview takes the size of its picture.
    m_widgets.Imagelogo->resize(pixmap.size());
}

void Logos::show(Which which)
{
    if (which == Which::Zpmz) {
        showZpmzLogo();
        return;
    }
    m_widgets.Image2->setPixmap(fitted(m_covers.picture.pixmap(false), coversBox));
    // What the window shows is what both covers print.
    for (CoversForm* report : {m_coversA3, m_coversA4}) {
        if (report)
            report->setLogo(m_covers.picture.image());
    }
}

void Logos::pick(Which which)
{
    Dialogs& dialogs = m_dialogs;
    const ProgramFolder& folder = m_folder;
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
        settings.writeText(settingsKey(which), chosen);
        settings.close();
    });
}

void Logos::edit(Which which)
{
    Logo& target = logo(which);
    target.reloadMarked = true;
    const ProgramFolder& folder = m_folder;
    QDir::setCurrent(folder.userFile(QStringLiteral("loga")));
    SettingsFile settings(folder.settingsFile());
    const QString stored = settings.readText(settingsKey(which));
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
    m_dialogs.startProgram(imageEditorProgram(), arguments, QDir::currentPath());
}

void Logos::reload(Which which)
{
    Logo& target = logo(which);
    if (!target.reloadMarked)
        return;
    LogoPicture picture;
    if (!picture.load(target.reloadPath)) {
        // The mark stays on, so a later click tries again.
        m_dialogs.error(picture.errorString());
        return;
    }
    target.picture = picture;
    show(which);
    target.reloadMarked = false;
}

void Logos::pickZpmzLogo()
{
    pick(Which::Zpmz);
}

void Logos::pickCoversLogo()
{
    pick(Which::Covers);
}

void Logos::editZpmzLogo()
{
    edit(Which::Zpmz);
}

void Logos::editCoversLogo()
{
    edit(Which::Covers);
}

void Logos::reloadZpmzLogo()
{
    reload(Which::Zpmz);
}

void Logos::reloadCoversLogo()
{
    reload(Which::Covers);
}

bool Logos::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_widgets.Imagelogo)
            reloadZpmzLogo();
        else if (watched == m_widgets.Image2)
            reloadCoversLogo();
    }
    return QObject::eventFilter(watched, event);
}
