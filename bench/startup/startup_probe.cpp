// One start of the program, timed from outside by bench_startup: it starts,
// shows the main window and quits at the window's first expose.
//
//   startup_probe zemlar FOLDER   the program, in a prepared program folder
//   startup_probe bare            a plain main window with as many widgets of
//                                 the same kinds on each page as Zemlar's, and
//                                 no logic
//   startup_probe form            Zemlar's main window form as designed (its
//                                 widgets, captions, fonts and colours) with
//                                 none of the program's work: no settings,
//                                 logos, lists or other windows
#include "dialogs.h"
#include "fontconfigpreload.h"
#include "fontfamilies.h"
#include "mainwindowlook.h"
#include "programfolder.h"
#include "qtczech.h"
#include "singleinstance.h"
#include "tform1.h"
#include "ui_tform1.h"
#include "zemlar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace {

// Answers every box at once: a start that shows one is no start to time.
class SilentDialogs : public WidgetDialogs
{
public:
    Button message(Kind, const QString& text, const QList<Button>& buttons) override
    {
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(text));
        return buttons.value(0, Button::Ok);
    }
};

// Ends the process once the window has been exposed and its first paint is
// done. Start-up ends there: closing the windows and freeing them is left
// out for both, as the process ends without it.
class EndOnExpose : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QTimer::singleShot(0, qApp, [lock = lockFile] {
                // The program removes its lock file when it ends normally;
                // the bench's folders would otherwise leave theirs behind.
                if (!lock.isEmpty())
                    QFile::remove(lock);
                std::fflush(nullptr);
                _exit(0);
            });
        return false;
    }

    QString lockFile;
};

// How many widgets of each kind a page of the main window's form holds.
struct PageWidgets
{
    int labels, lineEdits, buttons, checkBoxes, frames, combos, plainTexts, dateEdits;
};

// The main window's widgets by kind and by page, as its form declares them,
// so that the first paint draws as many of each kind as Zemlar's does.
std::unique_ptr<QMainWindow> bareWindow()
{
    auto window = std::make_unique<QMainWindow>();
    auto* central = new QWidget;
    window->setCentralWidget(central);
    window->setStatusBar(new QStatusBar);
    auto* tabs = new QTabWidget(central);
    tabs->setGeometry(0, 0, 1018, 590);
    const PageWidgets pages[] = {
        {18, 18, 6, 8, 4, 7, 1, 0}, {8, 1, 10, 3, 3, 1, 0, 1}, {51, 32, 5, 10, 5, 1, 0, 0}};
    for (const PageWidgets& counts : pages) {
        auto* page = new QWidget;
        tabs->addTab(page, QStringLiteral("Karta"));
        int n = 0;
        auto place = [&](QWidget* widget, int width, int height) {
            widget->setParent(page);
            widget->setGeometry(10 + (n * 131) % 880, 10 + (n / 7) * 24 % 520, width, height);
            ++n;
        };
        for (int i = 0; i < counts.labels; ++i)
            place(new QLabel(QStringLiteral("Popisek %1").arg(i)), 110, 16);
        for (int i = 0; i < counts.lineEdits; ++i)
            place(new QLineEdit, 120, 21);
        for (int i = 0; i < counts.buttons; ++i)
            place(new QPushButton(QStringLiteral("Tlačítko")), 90, 25);
        for (int i = 0; i < counts.checkBoxes; ++i)
            place(new QCheckBox(QStringLiteral("Volba")), 110, 17);
        for (int i = 0; i < counts.frames; ++i)
            place(new QFrame, 120, 20);
        for (int i = 0; i < counts.combos; ++i) {
            auto* combo = new QComboBox;
            combo->setEditable(true);
            place(combo, 160, 21);
        }
        for (int i = 0; i < counts.plainTexts; ++i)
            place(new QPlainTextEdit, 120, 60);
        for (int i = 0; i < counts.dateEdits; ++i)
            place(new QDateEdit, 100, 21);
    }
    // The panel below the pages: six buttons and the progress bar.
    auto* panel = new QFrame(central);
    panel->setGeometry(0, 590, 1018, 33);
    for (int i = 0; i < 6; ++i) {
        auto* button = new QPushButton(QStringLiteral("Tlačítko"), panel);
        button->setGeometry(4 + i * 78, 4, 75, 25);
    }
    (new QProgressBar(panel))->setGeometry(470, 8, 455, 17);
    window->resize(1018, 633);
    return window;
}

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
        SingleInstance instance(folder.userPath());
        if (!instance.acquire())
            return 3;
        quitter.lockFile = SingleInstance::lockPath(folder.userPath());
        SilentDialogs dialogs;
        Zemlar zemlar(folder, dialogs);
        zemlar.form1().winId(); // the native window exists before it is shown
        zemlar.form1().windowHandle()->installEventFilter(&quitter);
        zemlar.form1().show();
        return app.exec();
    }
    if (argc >= 2 && (std::strcmp(argv[1], "bare") == 0 || std::strcmp(argv[1], "form") == 0)) {
        Ui::TForm1 ui;
        const std::unique_ptr<QMainWindow> window =
            std::strcmp(argv[1], "bare") == 0 ? bareWindow() : formAlone(ui);
        window->winId();
        window->windowHandle()->installEventFilter(&quitter);
        window->show();
        return app.exec();
    }
    std::fprintf(stderr, "usage: startup_probe zemlar FOLDER | startup_probe bare|form\n");
    return 2;
}
