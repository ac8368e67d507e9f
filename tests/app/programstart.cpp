#include "programstart.h"

#include "tform1.h"
#include "ui_tform1.h"

#include <QApplication>
#include <QTest>

ProgramStart::ProgramStart(const QByteArray& settings)
{
    folder.copyShippedData();
    if (!settings.isNull())
        folder.write("zr.ini", settings);
}

TForm1& ProgramStart::run()
{
    zemlar = std::make_unique<Zemlar>(folder.programFolder(), dialogs);
    return zemlar->form1();
}

Ui::TForm1& ProgramStart::ui()
{
    return zemlar->form1().controls();
}

QByteArray ProgramStart::closeAndReadSettings()
{
    zemlar->form1().close();
    return folder.read("zr.ini");
}

bool showAndActivate(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}
