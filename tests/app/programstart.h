#pragma once

#include "scripteddialogs.h"
#include "testfolder.h"
#include "zemlar.h"

#include <QByteArray>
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

    explicit ProgramStart(const QByteArray& settings = {});
    // Creates every window in its order, as the program's start does.
    TForm1& run();
    Ui::TForm1& ui();
    QByteArray closeAndReadSettings();
};

// Shows a window and waits until it is active, so focus and keys reach it.
bool showAndActivate(QWidget& window);
