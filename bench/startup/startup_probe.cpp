// One start of the program, timed from outside by bench_startup: it starts,
// shows the main window and quits at the window's first expose.
//
//   startup_probe zemlar FOLDER   the program, in a prepared program folder
//   startup_probe bare            a plain main window with as many widgets of
//                                 the same kinds on each page as Zemlar's, and
//                                 no logic, loaded with the program's libraries
//                                 (bare_probe is the same window in a program
//                                 of its own that loads Qt Widgets alone)
//   startup_probe form            Zemlar's main window form as designed (its
//                                 widgets, captions, fonts and colours) with
//                                 none of the program's work: no settings,
//                                 logos, lists or other windows
#include "barewindow.h"
#include "dialogs.h"
#include "fontconfigpreload.h"
#include "fontfamilies.h"
#include "instancechannel.h"
#include "mainwindowlook.h"
#include "programfolder.h"
#include "qtczech.h"
#include "startup.h"
#include "tform1.h"
#include "ui_tform1.h"
#include "zemlar.h"

#include <QApplication>
#include <QMainWindow>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Answers every box at once: a start that shows one is no start to time.
class SilentDialogs : public WidgetDialogs
{
public:
    Button show(const Box& box) override
    {
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(box.text));
        return box.defaultButton;
    }
};

// The main window as its form and look make it, set up as the program sets
// it up, and nothing more.
std::unique_ptr<QMainWindow> formAlone(Ui::TForm1& ui)
{
    QApplication::setFont(QFont(FontFamilies::installed(QStringLiteral("Tahoma")), 8));
    auto window = std::make_unique<QMainWindow>(
        nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    FontFamilies::keepInstalledFamily(*window);
    MainWindowLook::applyToWindow(*window);
    ui.setupUi(window.get());
    MainWindowLook::applyToControls(ui);
    window->setFixedSize(1018, 633);
    return window;
}

} // namespace

using StartupProbe::EndOnExpose;

int main(int argc, char** argv)
{
    const bool zemlar = argc >= 3 && std::strcmp(argv[1], "zemlar") == 0;
    if (zemlar)
        FontConfigPreload::start(); // as the program's main() does
    QApplication app(argc, argv);
    EndOnExpose quitter;
    if (zemlar) {
        // What the program's main() does before its windows.
        QApplication::setApplicationDisplayName(QString());
        QApplication::setApplicationName(Dialogs::applicationTitle());
        QApplication::setDesktopFileName(QStringLiteral("zemlar"));
        installQtCzechTranslation();
        const ProgramFolder folder(QString::fromLocal8Bit(argv[2]));
        Startup startup(folder.userPath());
        if (startup.claim({}) != Startup::Claim::Ours)
            return 3;
        quitter.lockFile = InstanceChannel::lockPath(folder.userPath());
        SilentDialogs dialogs;
        Zemlar zemlar(folder, dialogs);
        zemlar.form1().winId(); // the native window exists before it is shown
        zemlar.form1().windowHandle()->installEventFilter(&quitter);
        zemlar.form1().show();
        startup.deliverTo(zemlar, {});
        return app.exec();
    }
    if (argc >= 2 && (std::strcmp(argv[1], "bare") == 0 || std::strcmp(argv[1], "form") == 0)) {
        Ui::TForm1 ui;
        const std::unique_ptr<QMainWindow> window =
            std::strcmp(argv[1], "bare") == 0 ? StartupProbe::bareWindow() : formAlone(ui);
        window->winId();
        window->windowHandle()->installEventFilter(&quitter);
        window->show();
        return app.exec();
    }
    std::fprintf(stderr, "usage: startup_probe zemlar FOLDER | startup_probe bare|form\n");
    return 2;
}
