#pragma once

#include "linefile.h"
#include "scripteddialogs.h"
#include "testfolder.h"
#include "tform1.h"
#include "ui_tform1.h"
#include "zemlar.h"

#include <QProcess>
#include <memory>

// The whole program started in a fresh program folder holding the shipped
// lists and, when given, a settings file.
struct ProgramStart
{
    TestFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<Zemlar> zemlar;

    explicit ProgramStart(const QStringList& settings = {})
    {
        folder.copyShippedData();
        if (!settings.isEmpty())
            folder.write("zr.ini", LineFile::joinLines(settings));
    }
    // Without logos the start warns three times: the main window, then the
    // A3 and the A4 covers report, each naming the stored covers logo path.
    void expectNoLogos(const QString& coversPath = {})
    {
        dialogs.expect(Dialogs::Kind::Warning, QStringLiteral("Soubor s logem nenalezen!"),
                       Dialogs::Button::Ok, {Dialogs::Button::Ok});
        for (int report = 0; report < 2; ++report)
            dialogs.expect(Dialogs::Kind::Warning,
                           QStringLiteral("Nenalezen soubor %1!").arg(coversPath),
                           Dialogs::Button::Ok, {Dialogs::Button::Ok});
    }
    TForm1& run()
    {
        zemlar.reset();
        zemlar = std::make_unique<Zemlar>(folder.programFolder(), dialogs);
        return zemlar->form1();
    }
    Ui::TForm1& ui() { return zemlar->form1().controls(); }
    // The lines of one section of zr.ini, in their order; empty when it is missing.
    QStringList section(const QString& name) const
    {
        const QStringList lines = LineFile::splitLines(folder.read("zr.ini"));
        const int header = lines.indexOf(u'[' + name + u']');
        if (header < 0)
            return {};
        QStringList found;
        for (int i = header + 1; i < lines.size() && !lines[i].startsWith(u'['); ++i)
            found << lines[i];
        return found;
    }
};
