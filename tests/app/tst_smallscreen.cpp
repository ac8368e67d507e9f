#include "programstart.h"
#include "scripteddialogs.h"
#include "settingsfile.h"
#include "tform1.h"
#include "ui_tform1.h"
#include "zemlar.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using Start = ProgramStart;

class TestSmallScreen : public QObject
{
    Q_OBJECT
private slots:
    void windowFitsAndScrolls();
};

// On a screen of 1366 x 768 pixels at 125 % (1093 x 614, see smallscreen.json)
// the window fits the screen, frame and all, and its contents scroll with
// the status bar in view.
void TestSmallScreen::windowFitsAndScrolls()
{
    Start start;
    start.expectNoLogos();
    TForm1& window = start.run();
    QVERIFY(showAndActivate(window));
    auto& ui = start.ui();
    const QRect available = window.screen()->availableGeometry();
    QVERIFY(available.height() < 633);
    QTRY_VERIFY(available.contains(window.frameGeometry()));
    QVERIFY(window.frameGeometry().height() > window.height()); // a title bar was allowed for
    auto* area = window.findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
    QVERIFY(area);
    QVERIFY(area->verticalScrollBar()->maximum() > 0);
    QVERIFY(window.rect().contains(ui.StatusBar1->geometry()));
    // "Uložit" at the bottom right is reached by scrolling, its place unchanged.
    QCOMPARE(ui.Bitulo->parentWidget(), ui.Panel1);
    area->ensureWidgetVisible(ui.Bitulo);
    const QRect shown(ui.Bitulo->mapTo(area->viewport(), QPoint()), ui.Bitulo->size());
    QVERIFY(area->viewport()->rect().contains(shown));

    // Moved by the user, closed, started again: where it was.
    window.move(available.topLeft() + QPoint(0, 0));
    const QPoint place = window.pos();
    start.closeAndReadSettings();
    SettingsFile settings(start.folder.file("zr.ini"));
    QCOMPARE(settings.readInteger(Settings::OknoVlevo, -1), place.x());
    QCOMPARE(settings.readInteger(Settings::OknoNahore, -1), place.y());
    Start again(start.folder.read("zr.ini"));
    again.expectNoLogos();
    QCOMPARE(again.run().pos(), place);
    VERIFY_DIALOGS(start.dialogs);
}

QTEST_MAIN(TestSmallScreen)
#include "tst_smallscreen.moc"
