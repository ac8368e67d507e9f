// The bare reference window in a program of its own that links Qt Widgets
// and nothing else, as a plain Qt program would: beside startup_probe's bare
// window, which loads every library the program links, it tells how much of
// a start is loading those libraries.
#include "barewindow.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    StartupProbe::EndOnExpose quitter;
    const std::unique_ptr<QMainWindow> window = StartupProbe::bareWindow();
    window->winId();
    window->windowHandle()->installEventFilter(&quitter);
    window->show();
    return app.exec();
}
