#pragma once

// What both start-up probes share: the bare reference window and the end of
// a start at the window's first expose.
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
#include <memory>

#include <unistd.h>

namespace StartupProbe {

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
inline std::unique_ptr<QMainWindow> bareWindow()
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

} // namespace StartupProbe
