/*
 * Builds the whole program on a fresh test folder: every constructor first copies the shipped
 * data, and the settings constructors then write zr.ini over it. run builds a Zemlar on that
 * folder and on the scripted dialogs, so ui and closeAndReadSettings work only after run. Dialog
 * expectations must be queued before the step that shows the box. section reads zr.ini from disk,
 * so it sees what the last close wrote.
 */
#include "programstart.h"

#include "jobcommands.h"

#include "linefile.h"
#include "tform1.h"
#include "ui_tform1.h"

#include <QApplication>
#include <QDir>
#include <QTest>

ProgramStart::ProgramStart()
{
    folder.copyShippedData();
}

// Delegating puts the shipped data in place before zr.ini is written over it; this constructor
// writes the file even when the bytes are empty.
ProgramStart::ProgramStart(const QByteArray& settings) : ProgramStart()
{
    folder.write("zr.ini", settings);
}

ProgramStart::ProgramStart(const QStringList& settingsLines) : ProgramStart()
{
    // An empty list writes no zr.ini, so the start runs on what the shipped data holds.
    if (!settingsLines.isEmpty())
        folder.write("zr.ini", LineFile::joinLines(settingsLines));
}

void ProgramStart::expectNoLogos(const QString& coversPath)
{
    // No logo chosen is no error: only a chosen one that is missing is told.
    if (coversPath.isEmpty())
        return;
    dialogs.expect(Dialogs::Kind::Warning,
                   QStringLiteral("Soubor s logem nenalezen!\nSoubor s logem „%1“ neexistuje.")
                       .arg(QDir::toNativeSeparators(coversPath)),
                   Dialogs::Button::Ok, {Dialogs::Button::Ok});
}

TForm1& ProgramStart::run()
{
    // Resetting before make_unique destroys the earlier program first, so an old and a new one
    // never exist side by side on the folder.
    zemlar.reset();
    const ProgramFolder programFolder =
        userPath.isEmpty() ? folder.programFolder() : ProgramFolder(folder.path(), userPath);
    zemlar = std::make_unique<Zemlar>(programFolder, dialogs);
    return zemlar->form1();
}

Ui::TForm1& ProgramStart::ui()
{
    return zemlar->form1().controls();
}

QByteArray ProgramStart::closeAndReadSettings()
{
    if (!zemlar->jobs().isSaved())
        dialogs.expect(Dialogs::Kind::Confirmation, QStringLiteral("Zakázka není uložena,uložit?"),
                       Dialogs::Button::No);
    zemlar->form1().close();
    return folder.read("zr.ini");
}

QStringList ProgramStart::section(const QString& name) const
{
    const QStringList lines = LineFile::splitLines(folder.read("zr.ini"));
    // The header must match a whole line: name Nastaveni finds only the line [Nastaveni].
    const int header = int(lines.indexOf(u'[' + name + u']'));
    if (header < 0)
        return {};
    QStringList found;
    // Stops at the next line that starts with a bracket, taken as the next header, or at the end
    // of the file.
    for (int i = header + 1; i < lines.size() && !lines[i].startsWith(u'['); ++i)
        found << lines[i];
    return found;
}

bool showAndActivate(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}
