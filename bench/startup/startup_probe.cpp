// One start of the program, timed from outside by bench_startup: it starts,
// shows the main window and quits at the window's first expose.
//
//   startup_probe zemlar FOLDER   the program, in a prepared program folder
//   startup_probe bare            a plain main window with as many widgets of
//                                 the same kinds as Zemlar's, and no logic
#include "dialogs.h"
#include "programfolder.h"
#include "tform1.h"
#include "zemlar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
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
            QTimer::singleShot(0, qApp, [] {
                std::fflush(nullptr);
                _exit(0);
            });
        return false;
    }
};

// The main window's widgets by kind, as its form declares them.
std::unique_ptr<QMainWindow> bareWindow()
{
    auto window = std::make_unique<QMainWindow>();
    auto* central = new QWidget;
    window->setCentralWidget(central);
    window->setStatusBar(new QStatusBar);
    auto* tabs = new QTabWidget(central);
    tabs->setGeometry(0, 0, 1018, 590);
    QWidget* pages[3];
    for (QWidget*& page : pages) {
        page = new QWidget;
        tabs->addTab(page, QStringLiteral("Karta"));
    }
    int n = 0;
    auto place = [&](QWidget* widget) {
        widget->setParent(pages[n % 3]);
        widget->setGeometry(10 + (n * 37) % 900, 10 + (n * 13) % 500, 120, 24);
        ++n;
    };
    for (int i = 0; i < 77; ++i)
        place(new QLabel(QStringLiteral("Popisek %1").arg(i)));
    for (int i = 0; i < 51; ++i)
        place(new QLineEdit);
    for (int i = 0; i < 27; ++i)
        place(new QPushButton(QStringLiteral("Tlačítko")));
    for (int i = 0; i < 21; ++i)
        place(new QCheckBox(QStringLiteral("Volba")));
    for (int i = 0; i < 13; ++i)
        place(new QFrame);
    for (int i = 0; i < 9; ++i) {
        auto* combo = new QComboBox;
        combo->setEditable(true);
        place(combo);
    }
    place(new QPlainTextEdit);
    place(new QDateEdit);
    place(new QProgressBar);
    window->resize(1018, 633);
    return window;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    EndOnExpose quitter;
    if (argc >= 3 && std::strcmp(argv[1], "zemlar") == 0) {
        SilentDialogs dialogs;
        Zemlar zemlar(ProgramFolder(QString::fromLocal8Bit(argv[2])), dialogs);
        zemlar.form1().winId(); // the native window exists before it is shown
        zemlar.form1().windowHandle()->installEventFilter(&quitter);
        zemlar.form1().show();
        return app.exec();
    }
    if (argc >= 2 && std::strcmp(argv[1], "bare") == 0) {
        const std::unique_ptr<QMainWindow> window = bareWindow();
        window->winId();
        window->windowHandle()->installEventFilter(&quitter);
        window->show();
        return app.exec();
    }
    std::fprintf(stderr, "usage: startup_probe zemlar FOLDER | startup_probe bare\n");
    return 2;
}
