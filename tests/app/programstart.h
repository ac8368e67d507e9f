#pragma once

#include "scripteddialogs.h"
#include "testfolder.h"
#include "zemlar.h"

#include <QByteArray>
#include <QStringList>
#include <memory>

namespace Ui {
class TForm1;
}

// The whole program in a fresh program folder with the shipped lists and,
// when given, a settings file.
struct ProgramStart
{
    TestFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<Zemlar> zemlar;
    // The user's files live here instead of in the program folder, as for an
    // installed program; empty: in the program folder.
    QString userPath;

    ProgramStart();
    explicit ProgramStart(const QByteArray& settings);
    explicit ProgramStart(const QStringList& settingsLines);

    // A start without logos says nothing when none is chosen; a covers logo
    // chosen whose file is gone is told once, naming the file.
    void expectNoLogos(const QString& coversPath = {});
    // Creates every window in its order, as the program's start does; a
    // program started before is ended first.
    TForm1& run();
    Ui::TForm1& ui();
    // Closes the main window, giving up the job's unsaved changes when asked.
    QByteArray closeAndReadSettings();
    // The lines of one section of zr.ini, in their order; empty when it is missing.
    QStringList section(const QString& name) const;
};

// Shows a window and waits until it is active, so focus and keys reach it.
bool showAndActivate(QWidget& window);
