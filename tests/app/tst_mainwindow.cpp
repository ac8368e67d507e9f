/*
 * Drives the assembled main window through ProgramStart: each test writes a program folder,
 * optionally with a zr.ini, scripts the dialogs it expects, runs the start and checks the
 * controls. The tests cover reading and writing the settings, the logos and region lists loaded at
 * start or first show, the focus chain and keyboard shortcuts, the job files and window title,
 * fonts, accessible names, contrast under a dark palette, and the wheel on combo boxes.
 * VERIFY_DIALOGS checks after each step that exactly the scripted dialogs were shown with the
 * scripted text. The last slot runs the application's event loop and must stay last.
 */
#include "czechdate.h"
#include "fontfamilies.h"
#include "jobcommands.h"
#include "linefile.h"
#include "programstart.h"
#include "readahead.h"
#include "regionlookup.h"
#include "reportpreview.h"
#include "reportprinter.h"
#include "scripteddialogs.h"
#include "settingsfile.h"
#include "testfolder.h"
#include "tform1.h"
#include "tform2.h"
#include "tform3.h"
#include "tform6.h"
#include "ui_tform1.h"
#include "zemlar.h"

#include <QAccessible>
#include <QDateEdit>
#include <QFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

using Kind = Dialogs::Kind;
using Button = Dialogs::Button;
// Registers the button type so it can be a QTest data column, as in
// closingOffersAnUnsavedJob_data.
Q_DECLARE_METATYPE(Dialogs::Button)

namespace {

// The first line of the start's logo warning; every expected warning is this line, a line break,
// then the details for each logo.
const QString logoMissing = QStringLiteral("Soubor s logem nenalezen!");

using Start = ProgramStart;

} // namespace

// QtTest runs the slots in the order they are declared, which keeps
// closingTheMainWindowEndsTheProgram last.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void firstStartWithoutSettings();
    void settingsReachTheControls();
    void logosAreLoadedAtStart_data();
    void logosAreLoadedAtStart();
    void storedRegionIsLoadedWhenShown();
    void startUsesWhatItReadAhead_data();
    void startUsesWhatItReadAhead();
    void unreadablePickListIsReportedAndStartGoesOn();
    void yesNoOptionsNeedExactlyAno_data();
    void yesNoOptionsNeedExactlyAno();
    void firstCloseWritesTheSectionsInOrder();
    void closeRemembersRegionOnlyWhenAsked_data();
    void closeRemembersRegionOnlyWhenAsked();
    void closeReportsAnUnwritableSettingsFile();
    void focusChain_data();
    void focusChain();
    void yearSuffix_data();
    void yearSuffix();
    void checkBoxRules();
    void fontsAreTheFormsInInstalledFamilies_data();
    void fontsAreTheFormsInInstalledFamilies();
    void todaysDateButtons();
    void copiesComboOffersNoFifteen();
    void infoOpensTheInfoWindowModally();
    void printButtonPreviewsTheZpmzPage();
    void jobButtonsSaveClearAndReopenTheJob();
    void keysPressTheButtons();
    void darkThemeKeepsTextReadable_data();
    void darkThemeKeepsTextReadable();
    void titleNamesTheJobAndMarksUnsavedChanges();
    void closingOffersAnUnsavedJob_data();
    void closingOffersAnUnsavedJob();
    void everyFieldHasAnAccessibleName_data();
    void everyFieldHasAnAccessibleName();
    void territoryLookupWithTheShippedLists_data();
    void territoryLookupWithTheShippedLists();
    void reopenedJobKeepsItsValuesWhenTabbedThrough();
    void oneCharacterBoxesAreSelectedOnEntry_data();
    void oneCharacterBoxesAreSelectedOnEntry();
    void wheelOverAnUnfocusedComboChangesNothing();
    void closingTheMainWindowEndsTheProgram();
};

void TestMainWindow::firstStartWithoutSettings()
{
    Start start;
    start.expectNoLogos();
    // The date is taken before the start so that the date picker's value can be checked against a
    // range that survives midnight.
    const QDate before = QDate::currentDate();
    TForm1& window = start.run();
    VERIFY_DIALOGS(start.dialogs);
    // No logo chosen yet is no error: a first start shows no box.
    QCOMPARE(start.dialogs.shown.size(), 0);
    auto& ui = start.ui();
    QCOMPARE(ui.PageControl1->currentWidget(), ui.TabSheet1);
    QVERIFY(ui.CheckBox12->isChecked());
    QVERIFY(ui.CheckBox1->isChecked());
    QVERIFY(ui.CheckBox4->isChecked());
    QVERIFY(ui.CheckBox3->isChecked());
    QVERIFY(ui.Imagelogo->hasScaledContents());
    QCOMPARE(ui.ComboBox2->currentText(), QStringLiteral("5"));
    // The status bar shows the program folder in native separators.
    QCOMPARE(ui.StatusBar1->currentMessage(), QDir::toNativeSeparators(start.folder.path()));
    QCOMPARE(ui.ComboBox4->currentText(), QString());
    QCOMPARE(ui.Comboku->count(), 0);
    // The acknowledgement's date starts at today (a page printed as it comes
    // carried a date of 2014).
    QVERIFY(ui.DateTimePicker1->date() >= before &&
            ui.DateTimePicker1->date() <= QDate::currentDate());
    QVERIFY(ui.CheckBox5->isChecked());
    QCOMPARE(ui.CheckBox5->text(), QStringLiteral("ANO"));
    QCOMPARE(ui.CheckBox7->text(), QStringLiteral("NE"));
    QCOMPARE(ui.Edit1->text(), QStringLiteral("elektronicky podepsáno"));
    // folder.path() ends with a slash, so one is added to the current path before comparing; the
    // start makes the program folder the current directory.
    QCOMPARE(QDir::currentPath() + u'/', start.folder.path());
    // It is placed centred on the screen, within it, before it is first shown.
    const QRect available = window.screen()->availableGeometry();
    QVERIFY(available.contains(window.geometry()));
    QCOMPARE(window.geometry().center().x(), available.center().x());
    QVERIFY(showAndActivate(window));
    // After the first show the focus starts in the territory combo.
    QCOMPARE(QApplication::focusWidget(), ui.Comboku);
    VERIFY_DIALOGS(start.dialogs);
}

void TestMainWindow::settingsReachTheControls()
{
    Start start;
    // Values are trimmed (" Mělník " shows as "Mělník"), an empty key gives an empty field, and
    // the ZadostGP keys 01, 13 and 26 fill the surname, number and post office fields.
    start.folder.write(
        "zr.ini",
        LineFile::joinLines({"[Nastaveni]", "KP= Mělník ", "ROK=2014", "Kraj=Prahu", "Pamatovat=NE",
                             "Doplnovat=ANO", "Roztahnout=NE", "Transparenti=NE", "[ZadostGP]",
                             "01=Dvořák", "13=", "26=Říčany"}));
    start.expectNoLogos();
    start.run();
    auto& ui = start.ui();
    QCOMPARE(ui.Editkp->text(), QStringLiteral("Mělník"));
    QCOMPARE(ui.Editrok->text(), QStringLiteral("2014"));
    QCOMPARE(ui.ComboBox4->currentText(), QStringLiteral("Prahu"));
    QCOMPARE(ui.Editprijmeni->text(), QStringLiteral("Dvořák"));
    QCOMPARE(ui.Editcislo->text(), QString());
    QCOMPARE(ui.Editposta2->text(), QStringLiteral("Říčany"));
    // Pamatovat=NE, Doplnovat=ANO, Roztahnout=NE and Transparenti=NE set CheckBox12, CheckBox1,
    // CheckBox4 and CheckBox3; with Roztahnout off, the ZPMZ logo is not stretched.
    QVERIFY(!ui.CheckBox12->isChecked());
    QVERIFY(ui.CheckBox1->isChecked());
    QVERIFY(!ui.CheckBox4->isChecked());
    QVERIFY(!ui.CheckBox3->isChecked());
    QVERIFY(!ui.Imagelogo->hasScaledContents());
    VERIFY_DIALOGS(start.dialogs);
}

void TestMainWindow::logosAreLoadedAtStart_data()
{
    QTest::addColumn<QString>("logo1");
    QTest::addColumn<QString>("logo2");
    QTest::addColumn<bool>("zpmzShown");
    QTest::addColumn<bool>("coversShown");
    // %1 stands for the program folder path, which ends with a slash; the expected text is built
    // by plain replacement, not arg().
    QTest::addColumn<QString>("warned"); // the lines after "Soubor s logem nenalezen!"
    QTest::newRow("both, relative to the program folder") << "loga/zpmz.bmp"
                                                          << "loga/desky.jpg" << true << true << "";
    QTest::newRow("ZPMZ logo missing")
        << "loga/none.bmp"
        << "loga/desky.jpg" << false << true << "Soubor s logem „%1loga/none.bmp“ neexistuje.";
    // Each logo on its own: a missing covers logo leaves the ZPMZ logo.
    QTest::newRow("covers logo missing, the ZPMZ logo still loads")
        << "loga/zpmz.bmp"
        << "loga/none.jpg" << true << false << "Soubor s logem „%1loga/none.jpg“ neexistuje.";
    // Both missing are told in one warning, with the covers logo's line first and the ZPMZ logo's
    // line after it.
    QTest::newRow("both missing, told in one box")
        << "loga/none.bmp"
        << "loga/none.jpg" << false << false
        << "Soubor s logem „%1loga/none.jpg“ neexistuje.\n"
           "Soubor s logem „%1loga/none.bmp“ neexistuje.";
    QTest::newRow("not a picture")
        << "loga/broken.bmp"
        << "loga/desky.jpg" << false << true
        << "Soubor „%1loga/broken.bmp“ není obrázek, který lze načíst (logo má být bitmapa BMP "
           "nebo JPEG).";
    // Not chosen yet is no error: nothing is said.
    QTest::newRow("none chosen") << ""
                                 << "" << false << false << "";
    QTest::newRow("only the ZPMZ logo chosen") << "loga/zpmz.bmp"
                                               << "" << true << false << "";
}

void TestMainWindow::logosAreLoadedAtStart()
{
    QFETCH(QString, logo1);
    QFETCH(QString, logo2);
    QFETCH(bool, zpmzShown);
    QFETCH(bool, coversShown);
    QFETCH(QString, warned);
    // Transparenti=ANO, so a loaded bitmap leaves out its bottom-left colour in the window.
    Start start(LineFile::joinLines(
        {"[Nastaveni]", "Logo1=" + logo1, "Logo2=" + logo2, "Transparenti=ANO"}));
    QDir(start.folder.path()).mkpath("loga");
    // A white bitmap with a red square: transparency leaves out the white.
    QImage zpmz(40, 20, QImage::Format_RGB32);
    zpmz.fill(Qt::white);
    for (int x = 10; x < 20; ++x)
        for (int y = 5; y < 15; ++y)
            zpmz.setPixel(x, y, qRgb(255, 0, 0));
    QVERIFY(zpmz.save(start.folder.file("loga/zpmz.bmp"), "BMP"));
    // The covers logo is a 75 × 12 blue JPEG, only checked for being shown.
    QImage covers(75, 12, QImage::Format_RGB32);
    covers.fill(Qt::blue);
    QVERIFY(covers.save(start.folder.file("loga/desky.jpg"), "JPG"));
    start.folder.write("loga/broken.bmp", "not a picture");
    // A warning is expected only for rows with a problem; empty settings keys are no problem.
    if (!warned.isEmpty())
        start.dialogs.expect(Kind::Warning,
                             logoMissing + u'\n' +
                                 QString(warned).replace(QStringLiteral("%1"), start.folder.path()),
                             Button::Ok);
    start.run();
    auto& ui = start.ui();
    QCOMPARE(!ui.Imagelogo->pixmap().isNull(), zpmzShown);
    QCOMPARE(!ui.Image2->pixmap().isNull(), coversShown);
    if (zpmzShown) {
        // The preview takes the size of its picture and leaves the bitmap's white out.
        QCOMPARE(ui.Imagelogo->size(), QSize(40, 20));
        const QImage shown = ui.Imagelogo->pixmap().toImage();
        QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(shown.pixel(15, 10)), 255);
        ui.CheckBox3->setChecked(false);
        QCOMPARE(qAlpha(ui.Imagelogo->pixmap().toImage().pixel(0, 0)), 255);
    }
    VERIFY_DIALOGS(start.dialogs);
}

void TestMainWindow::storedRegionIsLoadedWhenShown()
{
    // The region is stored, but its lists are loaded only when the window is first shown: before
    // show() the territory combo is empty.
    Start start(LineFile::joinLines({"[Nastaveni]", "Kraj=Prahu"}));
    start.expectNoLogos();
    TForm1& window = start.run();
    QCOMPARE(start.ui().Comboku->count(), 0);
    QVERIFY(showAndActivate(window));
    auto& ui = start.ui();
    // The same territory list fills Comboku, Comboob and ComboBox1, 112 items each for the Prague
    // list.
    QCOMPARE(ui.Comboku->count(), 112);
    QCOMPARE(ui.Comboob->count(), 112);
    QCOMPARE(ui.ComboBox1->count(), 112);
    QCOMPARE(ui.Comboku->currentText(), QString());
    // The stored region "Prahu" maps to the list file praha.txt.
    QCOMPARE(start.zemlar->regionLookup().regionFileName(), QStringLiteral("praha.txt"));
    QCOMPARE(QApplication::focusWidget(), ui.Comboku);
    QVERIFY(ui.Combodz->count() > 0);
    VERIFY_DIALOGS(start.dialogs);
}

void TestMainWindow::startUsesWhatItReadAhead_data()
{
    QTest::addColumn<bool>("listChanged");
    QTest::newRow("as read ahead") << false;
    QTest::newRow("territory list changed since") << true;
}

void TestMainWindow::startUsesWhatItReadAhead()
{
    QFETCH(bool, listChanged);
    // Both logos and the region are set, so the start has files to read ahead.
    Start start(LineFile::joinLines(
        {"[Nastaveni]", "Kraj=Prahu", "Logo1=loga/zpmz.bmp", "Logo2=loga/desky.jpg"}));
    QDir(start.folder.path()).mkpath("loga");
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QVERIFY(logo.save(start.folder.file("loga/zpmz.bmp"), "BMP"));
    QVERIFY(logo.save(start.folder.file("loga/desky.jpg"), "JPG"));
    const QString territories = start.folder.programFolder().file("ku/praha.txt");
    QStringList lines = LineFile::readLines(territories);
    // When the list is to change, the test writes a new first line after the read-ahead finished;
    // the window must then show the new line, not the copy read ahead.
    const QString first = listChanged ? QStringLiteral("Nové území") : lines.first();

    TForm1& window = start.run();
    // Gone with the first turn of the event loop, which nothing below starts.
    ReadAhead* ahead = start.zemlar->readAhead();
    QVERIFY(ahead);
    ahead->wait();
    if (listChanged) {
        lines.first() = first;
        LineFile::writeLines(territories, lines);
    }
    window.show(); // loads the region's lists
    auto& ui = start.ui();
    QCOMPARE(ui.Comboku->count(), 112);
    QCOMPARE(ui.Comboku->itemText(0), first);
    QVERIFY(!ui.Imagelogo->pixmap().isNull());
    QVERIFY(!ui.Image2->pixmap().isNull());
    // unused() names the files whose read-ahead copy was not taken because the file changed since;
    // with no change it is empty.
    QCOMPARE(ahead->unused(), listChanged ? QStringList{territories} : QStringList());
    VERIFY_DIALOGS(start.dialogs);
}

void TestMainWindow::unreadablePickListIsReportedAndStartGoesOn()
{
    const QByteArray settings =
        LineFile::joinLines({"[Nastaveni]", "ROK=2014", "KP=Kolín", "Pamatovat=ANO", "Doplnovat=NE",
                             "Roztahnout=ANO", "Transparenti=ANO", "[ZadostGP]", "01=Horák"});
    Start start(settings);
    // Without the reason list the start reports one error whose text begins with the native path
    // of the missing file, and then goes on.
    QFile::remove(start.folder.file("duvod/duvod.txt"));
    start.dialogs.expectPrefix(
        Kind::Error, QStringLiteral("Cannot open file \"%1\". ")
                         .arg(QDir::toNativeSeparators(start.folder.file("duvod/duvod.txt"))));
    start.expectNoLogos();
    start.run();
    auto& ui = start.ui();
    QCOMPARE(ui.Combodz->count(), 0);
    QCOMPARE(ui.Editprijmeni->text(), QStringLiteral("Horák"));
    // Doplnovat=NE leaves CheckBox1 unticked.
    QVERIFY(!ui.CheckBox1->isChecked());
    // Closing writes back what was read, not empty fields.
    start.closeAndReadSettings();
    SettingsFile after(start.folder.file("zr.ini"));
    QCOMPARE(after.readText(Settings::ZadostGP[0], {}), QStringLiteral("Horák"));
    QCOMPARE(after.readText(Settings::KP, {}), QStringLiteral("Kolín"));
    QCOMPARE(after.readText(Settings::Doplnovat, {}), QStringLiteral("NE"));
    VERIFY_DIALOGS(start.dialogs);
}

void TestMainWindow::yesNoOptionsNeedExactlyAno_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("checked");
    QTest::newRow("ANO") << QByteArray("ANO") << true;
    QTest::newRow("ano") << QByteArray("ano") << false;
    QTest::newRow("Ano") << QByteArray("Ano") << false;
    QTest::newRow("empty") << QByteArray("") << false;
    // Only the exact text ANO ticks a box; lower or mixed case and an empty value do not, while a
    // quoted "ANO" does because the quotes are removed when reading.
    QTest::newRow("quoted ANO") << QByteArray("\"ANO\"") << true;
}

void TestMainWindow::yesNoOptionsNeedExactlyAno()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, checked);
    // The settings are built with CRLF line ends.
    Start start("[Nastaveni]\r\nPamatovat=" + value + "\r\nDoplnovat=" + value +
                "\r\nRoztahnout=" + value + "\r\nTransparenti=" + value + "\r\n");
    start.expectNoLogos();
    start.run();
    auto& ui = start.ui();
    // All four options read the same value, so each box must match the row's expectation.
    for (QCheckBox* box : {ui.CheckBox12, ui.CheckBox1, ui.CheckBox4, ui.CheckBox3})
        QCOMPARE(box->isChecked(), checked);
}

void TestMainWindow::firstCloseWritesTheSectionsInOrder()
{
    Start start;
    start.expectNoLogos();
    start.run();
    auto& ui = start.ui();
    ui.Editrok->setText("2014");
    ui.ComboBox4->setEditText("Vysočinu");
    ui.Editkp->setText("Jihlava");
    ui.Editprijmeni->setText("Šťastný");
    ui.CheckBox3->setChecked(false);
    // A file written on first close holds [Programy], then [Nastaveni] in this key order, then
    // [ZadostGP] with its keys 01 to 26, then [Okno].
    QStringList expected{"[Programy]",      "ZRS=3.02",      "[Nastaveni]",   "ROK=2014",
                         "Kraj=Vysočinu",   "KP=Jihlava",    "Doplnovat=ANO", "Roztahnout=ANO",
                         "Transparenti=NE", "Pamatovat=ANO", "[ZadostGP]",    "01=Šťastný"};
    // Keys 02 to 26 are written empty; arg with width 2 and fill '0' turns 2 into "02", giving 25
    // such keys.
    for (int key = 2; key <= 26; ++key)
        expected << QStringLiteral("%1=").arg(key, 2, 10, QLatin1Char('0'));
    // Where the window stood, for the next start.
    const QPoint position = start.zemlar->form1().pos();
    expected << "[Okno]" << QStringLiteral("Vlevo=%1").arg(position.x())
             << QStringLiteral("Nahore=%1").arg(position.y());
    QCOMPARE(start.closeAndReadSettings(), LineFile::joinLines(expected));
    VERIFY_DIALOGS(start.dialogs);
}

void TestMainWindow::closeRemembersRegionOnlyWhenAsked_data()
{
    // With remember off, the close keeps the region and workplace from the earlier file but still
    // writes the year and Pamatovat=NE.
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("workplace");
    QTest::newRow("remembered") << true << "Zlínský kraj"
                                << "Zlín";
    QTest::newRow("not remembered: earlier values stay") << false << "Prahu"
                                                         << "Praha";
}

void TestMainWindow::closeRemembersRegionOnlyWhenAsked()
{
    QFETCH(bool, remember);
    QFETCH(QString, region);
    QFETCH(QString, workplace);
    Start start(LineFile::joinLines({"[Nastaveni]", "Kraj=Prahu", "KP=Praha", "ROK=2013"}));
    start.expectNoLogos();
    start.run();
    auto& ui = start.ui();
    ui.CheckBox12->setChecked(remember);
    ui.ComboBox4->setEditText("Zlínský kraj");
    ui.Editkp->setText("Zlín");
    ui.Editrok->setText("2014");
    start.closeAndReadSettings();

    SettingsFile settings(start.folder.file("zr.ini"));
    QCOMPARE(settings.readText(Settings::Kraj, {}), region);
    QCOMPARE(settings.readText(Settings::KP, {}), workplace);
    QCOMPARE(settings.readText(Settings::ROK, {}), QStringLiteral("2014"));
    QCOMPARE(settings.readText(Settings::Pamatovat, {}),
             remember ? QStringLiteral("ANO") : QStringLiteral("NE"));

    // The next start shows what was stored.
    start.expectNoLogos();
    start.run();
    QCOMPARE(start.ui().ComboBox4->currentText(), region);
    QCOMPARE(start.ui().Editkp->text(), workplace);
    VERIFY_DIALOGS(start.dialogs);
}

void TestMainWindow::closeReportsAnUnwritableSettingsFile()
{
    Start start;
    start.expectNoLogos();
    TForm1& window = start.run();
    QVERIFY(showAndActivate(window));
    // A folder in place of the settings file cannot be replaced.
    QDir(start.folder.path()).mkdir("zr.ini");
    start.dialogs.expect(Kind::Error,
                         QStringLiteral("Unable to write to %1. Not a regular file.")
                             .arg(QDir::toNativeSeparators(start.folder.file("zr.ini"))),
                         Button::Ok);
    // The failed write is reported in one error and the window still closes.
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
    VERIFY_DIALOGS(start.dialogs);
}

void TestMainWindow::focusChain_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    // fromText is what the source field holds after the key: a typed digit stays, a typed Tab or
    // Enter adds nothing.
    QTest::addColumn<QString>("fromText");
    const int enter = Qt::Key_Return;
    QTest::newRow("territory Enter") << "Comboku" << enter << "Editcz1"
                                     << "";
    QTest::newRow("record box 1 digit") << "Editcz1" << int(Qt::Key_7) << "Editcz2"
                                        << "7";
    QTest::newRow("record box 2 space") << "Editcz2" << int(Qt::Key_Space) << "Editcz3"
                                        << " ";
    QTest::newRow("record box 3 Backspace") << "Editcz3" << int(Qt::Key_Backspace) << "Editcz4"
                                            << "";
    QTest::newRow("record box 4 Enter") << "Editcz4" << enter << "Editcz5"
                                        << "";
    QTest::newRow("record box 5 letter") << "Editcz5" << int(Qt::Key_A) << "Editcgp"
                                         << "a";
    // A Tab typed in a record box moves the focus once, not twice.
    QTest::newRow("record box typed Tab moves once") << "Editcz1" << int(Qt::Key_Tab) << "Editcz2"
                                                     << "";
    QTest::newRow("GP number Enter") << "Editcgp" << enter << "Combozam"
                                     << "";
    QTest::newRow("surveyor Enter") << "Combozam" << enter << "Editovereni"
                                    << "";
    QTest::newRow("reason Enter") << "Combodz" << enter << "Editovereni"
                                  << "";
    QTest::newRow("verification Enter") << "Editovereni" << enter << "Editdatumovereni"
                                        << "";
    QTest::newRow("date Enter") << "Editdatumovereni" << enter << "BitTisk1"
                                << "";
    QTest::newRow("date button Enter") << "Button2" << enter << "BitTisk1"
                                       << "";
    QTest::newRow("parcels Enter") << "Editzdp" << enter << "Editzdp2"
                                   << "";
    QTest::newRow("second parcels line Enter") << "Editzdp2" << enter << "ComboKM"
                                               << "";
    // A letter in the GP number field does not move on, and Enter in the year field stays there.
    QTest::newRow("GP number letter stays") << "Editcgp" << int(Qt::Key_A) << "Editcgp"
                                            << "a";
    QTest::newRow("year Enter stays") << "Editrok" << enter << "Editrok"
                                      << "";
}

void TestMainWindow::focusChain()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    QFETCH(QString, fromText);
    Start start;
    start.expectNoLogos();
    TForm1& window = start.run();
    // CheckBox1 is unticked so that Enter in the GP number or verification field appends no year
    // suffix to the text.
    start.ui().CheckBox1->setChecked(false);
    QVERIFY(showAndActivate(window));
    auto* source = window.findChild<QWidget*>(from);
    auto* target = window.findChild<QWidget*>(to);
    QVERIFY(source && target);
    source->setFocus();
    // Backspace is tested on a box holding one character, with the cursor at its end, so the key
    // empties the box and then moves on.
    if (auto* edit = qobject_cast<QLineEdit*>(source); edit && key == Qt::Key_Backspace) {
        edit->setText("9");
        edit->end(false);
    }
    // The key goes to the widget that really holds the focus, which for a combo box is its inner
    // line edit.
    QWidget* receiver = QApplication::focusWidget();
    QTest::keyClick(receiver, Qt::Key(key));
    QWidget* focused = QApplication::focusWidget();
    // The inner line edit of a combo is mapped back to the combo, so that combos are compared by
    // their own object names.
    if (focused && focused->parentWidget() && qobject_cast<QComboBox*>(focused->parentWidget()))
        focused = focused->parentWidget();
    QCOMPARE(focused ? focused->objectName() : QString(), to);
    if (auto* edit = qobject_cast<QLineEdit*>(source))
        QCOMPARE(edit->text(), fromText);
}

void TestMainWindow::yearSuffix_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("suffixOn");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("enters");
    QTest::addColumn<QString>("expected");
    // With the suffix on, Enter appends "/" and the year text once: 257 becomes 257/ followed by
    // the year.
    QTest::newRow("GP number") << "Editcgp" << true << "2014"
                               << "257" << 1 << "257/2014";
    QTest::newRow("second Enter adds nothing") << "Editcgp" << true << "2014"
                                               << "257" << 2 << "257/2014";
    QTest::newRow("verification number") << "Editovereni" << true << "2014"
                                         << "12" << 1 << "12/2014";
    // With an empty year the suffix is a bare slash, and a second Enter still adds nothing.
    QTest::newRow("empty year gives a bare slash once") << "Editcgp" << true << ""
                                                        << "257" << 2 << "257/";
    QTest::newRow("switched off") << "Editcgp" << false << "2014"
                                  << "257" << 1 << "257";
    // A number that already ends in a different year still gets the current year appended.
    QTest::newRow("other year is appended") << "Editcgp" << true << "2014"
                                            << "257/2013" << 1 << "257/2013/2014";
}

void TestMainWindow::yearSuffix()
{
    QFETCH(QString, field);
    QFETCH(bool, suffixOn);
    QFETCH(QString, year);
    QFETCH(QString, typed);
    QFETCH(int, enters);
    QFETCH(QString, expected);
    Start start;
    start.expectNoLogos();
    TForm1& window = start.run();
    QVERIFY(showAndActivate(window));
    auto& ui = start.ui();
    ui.CheckBox1->setChecked(suffixOn);
    ui.Editrok->setText(year);
    auto* edit = window.findChild<QLineEdit*>(field);
    // Only the first round types the text; each round focuses the field and presses Enter, so a
    // second round checks that the suffix is not added twice.
    for (int i = 0; i < enters; ++i) {
        edit->setFocus();
        if (i == 0)
            QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QCOMPARE(edit->text(), expected);
}

// The main window's fonts as the form gives them, each in its Windows
// family where installed and else in its twin, which Qt then draws as asked
// without searching for fallbacks.
void TestMainWindow::fontsAreTheFormsInInstalledFamilies_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("family");
    // A font sized in pixels has pointSize -1, and a font sized in points has pixelSize -1.
    QTest::addColumn<int>("pointSize"); // -1: sized in pixels
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("caption") << "Label4"
                             << "Tahoma" << 8 << -1 << false << false;
    QTest::newRow("bold caption") << "LabelVyhotovitel"
                                  << "Tahoma" << 8 << -1 << true << false;
    QTest::newRow("title") << "LabelTitle"
                           << "Arial" << 16 << -1 << true << false;
    QTest::newRow("field") << "Editcgp"
                           << "Arial" << 10 << -1 << false << false;
    QTest::newRow("workplace") << "Editkp"
                               << "Arial" << 10 << -1 << true << false;
    // The record number boxes use a 48-pixel italic Arial.
    QTest::newRow("record number box") << "Editcz1"
                                       << "Arial" << -1 << 48 << false << true;
    QTest::newRow("button") << "BitBtn1"
                            << "Tahoma" << 8 << -1 << false << false;
}

void TestMainWindow::fontsAreTheFormsInInstalledFamilies()
{
    QFETCH(QString, widget);
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    Start start;
    start.expectNoLogos();
    start.run();
    const auto* shown = start.zemlar->form1().findChild<QWidget*>(widget);
    QVERIFY(shown);
    const QFont font = shown->font();
    // installed() gives the family name expected for the asked family; QFontInfo then shows the
    // family really drawn, which must be the same, so no fallback font is used.
    const QString installed = FontFamilies::installed(family);
    QCOMPARE(font.family(), installed);
    QCOMPARE(QFontInfo(font).family(), installed);
    QCOMPARE(font.pointSize(), pointSize);
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
}

void TestMainWindow::checkBoxRules()
{
    Start start;
    start.expectNoLogos();
    start.run();
    auto& ui = start.ui();
    // applicationChecks gives 10 boxes; all but CheckBox5 and CheckBox7 start unticked with the
    // caption NE, and their caption follows the tick.
    const QList<QCheckBox*> boxes = start.zemlar->form1().applicationChecks();
    QCOMPARE(boxes.size(), 10);
    for (QCheckBox* box : boxes) {
        if (box == ui.CheckBox5 || box == ui.CheckBox7)
            continue;
        QCOMPARE(box->text(), QStringLiteral("NE"));
        box->click();
        QCOMPARE(box->text(), QStringLiteral("ANO"));
        box->click();
        QCOMPARE(box->text(), QStringLiteral("NE"));
    }
    // Ticking "pouze návrh" unticks "celý ZPMZ", and the other way round.
    ui.CheckBox7->click();
    QCOMPARE(ui.CheckBox7->text(), QStringLiteral("ANO"));
    QVERIFY(!ui.CheckBox5->isChecked());
    QCOMPARE(ui.CheckBox5->text(), QStringLiteral("NE"));
    ui.CheckBox7->setChecked(false);
    QVERIFY(ui.CheckBox5->isChecked());
    QCOMPARE(ui.CheckBox5->text(), QStringLiteral("ANO"));
    // A change of CheckBox5 leaves CheckBox7 alone.
    ui.CheckBox5->click();
    QVERIFY(!ui.CheckBox7->isChecked());
    QCOMPARE(ui.CheckBox5->text(), QStringLiteral("NE"));
    // A caption set from the program changes no tick, and setting the same tick runs nothing.
    ui.CheckBox9->setText("ANO");
    QVERIFY(!ui.CheckBox9->isChecked());
    ui.CheckBox9->setChecked(false);
    QCOMPARE(ui.CheckBox9->text(), QStringLiteral("ANO"));
}

void TestMainWindow::todaysDateButtons()
{
    Start start;
    start.expectNoLogos();
    start.run();
    auto& ui = start.ui();
    // Midnight may pass between the clicks: each took the date of its moment.
    const QDate before = QDate::currentDate();
    ui.Button2->click();
    ui.Button3->click();
    ui.Button4->click();
    ui.Button6->click();
    const QDate after = QDate::currentDate();
    // Each date field must show the date of the moment before or after the clicks, in the
    // program's Czech format.
    const auto today = [&](const QString& text) {
        return text == CzechDate::format(before) || text == CzechDate::format(after);
    };
    QVERIFY2(today(ui.Editdatumovereni->text()), qPrintable(ui.Editdatumovereni->text()));
    QVERIFY2(today(ui.Editdatum->text()), qPrintable(ui.Editdatum->text()));
    QVERIFY2(today(ui.Editdatum2->text()), qPrintable(ui.Editdatum2->text()));
    QVERIFY(ui.DateTimePicker1->date() == before || ui.DateTimePicker1->date() == after);
    // Editdatum shows its day without a leading zero and ends with the picker's year.
    QVERIFY(!ui.Editdatum->text().startsWith(u'0'));
    QVERIFY(ui.Editdatum->text().endsWith(QString::number(ui.DateTimePicker1->date().year())));
}

void TestMainWindow::copiesComboOffersNoFifteen()
{
    Start start;
    start.expectNoLogos();
    start.run();
    auto& ui = start.ui();
    // The list holds an empty item, then 0 to 50 without 15: 1 + 51 − 1 = 51 items, with 14 at
    // index 15 and 16 at index 16.
    QCOMPARE(ui.ComboBox3->count(), 51);
    QCOMPARE(ui.ComboBox3->itemText(0), QString());
    QCOMPARE(ui.ComboBox3->itemText(1), QStringLiteral("0"));
    QCOMPARE(ui.ComboBox3->itemText(15), QStringLiteral("14"));
    QCOMPARE(ui.ComboBox3->itemText(16), QStringLiteral("16"));
    QCOMPARE(ui.ComboBox3->itemText(50), QStringLiteral("50"));
    QCOMPARE(ui.ComboBox3->findText("15"), -1);
    // The copies combo cannot be edited, so 15 cannot be typed in.
    QVERIFY(!ui.ComboBox3->isEditable());
    QCOMPARE(ui.ComboBox2->count(), 10);
}

void TestMainWindow::infoOpensTheInfoWindowModally()
{
    Start start(LineFile::joinLines({"[Programy]", "ZRS=3.01"}));
    start.expectNoLogos();
    start.run();
    QString title;
    // The modal info window is answered by the script, which records its title and accepts it.
    start.dialogs.expectModal([&title](QDialog& dialog) {
        title = dialog.windowTitle();
        return int(QDialog::Accepted);
    });
    start.ui().BitBtn10->click();
    QCOMPARE(title, QStringLiteral("Info, update"));
    // A version stored by an earlier check is no installed version: 3.02 runs.
    QCOMPARE(start.zemlar->form6().installedVersion(), QStringLiteral("3.02"));
    QCOMPARE(start.zemlar->form6().versionText(), QStringLiteral("3.02"));
    // One version gives every text: the caption names the release series.
    QCOMPARE(start.zemlar->form1().windowTitle(), QStringLiteral("Zemlar 3.00"));
    QCOMPARE(Dialogs::applicationTitle(), QStringLiteral("Zemlar 3.00"));
    VERIFY_DIALOGS(start.dialogs);
}

void TestMainWindow::printButtonPreviewsTheZpmzPage()
{
    Start start;
    start.expectNoLogos();
    start.run();
    auto& ui = start.ui();
    // With fields empty, the print button shows one information message and does not open the
    // preview.
    start.dialogs.expect(
        Kind::Information,
        QStringLiteral("Nejsou vyplněny všechny údaje! (číslo zpmz-vložit mezery)"), Button::Ok,
        {Button::Ok});
    ui.BitTisk1->click();
    QVERIFY(!start.zemlar->form3().isVisible());

    // Every checked field is filled; the territory gets a distinct name to find on the page.
    for (QLineEdit* edit :
         {ui.Editcku1, ui.Editcku2, ui.Editcku3, ui.Editcku4, ui.Editcku5, ui.Editcku6, ui.Editcz1,
          ui.Editcz2, ui.Editcz3, ui.Editcz4, ui.Editcz5})
        edit->setText("1");
    for (QLineEdit* edit :
         {ui.Editzdp, ui.Editcgp, ui.Editrok, ui.Editkp, ui.Editovereni, ui.Editdatumovereni})
        edit->setText("x");
    for (QComboBox* combo :
         std::initializer_list<QComboBox*>{ui.Combodz, ui.ComboKM, ui.Combozam, ui.Comboob})
        combo->setEditText("y");
    ui.Comboku->setEditText("Nové Město");
    ui.BitTisk1->click();
    QVERIFY(start.zemlar->form3().isVisible());
    // The printed ZPMZ page carries the territory name in its QRLabelku label.
    QCOMPARE(start.zemlar->form2().QuickRep1.page().label("QRLabelku").caption,
             QStringLiteral("Nové Město"));
    VERIFY_DIALOGS(start.dialogs);
}

void TestMainWindow::jobButtonsSaveClearAndReopenTheJob()
{
    Start start;
    start.expectNoLogos();
    TForm1& window = start.run();
    QVERIFY(showAndActivate(window));
    auto& ui = start.ui();
    ui.ComboBox4->setEditText("Prahu");
    ui.Editcgp->setText("320-857/2007");
    ui.Comboku->setEditText("Nové Město");
    // CheckBox7 is ticked to show that a saved tick comes back with the job.
    ui.CheckBox7->setChecked(true);
    ui.Bitulo->click();
    QVERIFY(start.zemlar->jobs().isSaved());
    // The job file takes its name from the GP number with "/" replaced by "-": 320-857/2007
    // becomes 320-857-2007.zpm in Ulozene.
    QVERIFY(QFile::exists(start.folder.file("Ulozene/320-857-2007.zpm")));

    // Saved, so "Nový" clears without a question.
    ui.Bitcis1->click();
    QCOMPARE(ui.Editcgp->text(), QString());
    QCOMPARE(ui.Comboku->currentText(), QString());

    // "Poslední" brings the job back with the region's lists behind it.
    ui.BitBtn1->click();
    QCOMPARE(ui.Editcgp->text(), QStringLiteral("320-857/2007"));
    QCOMPARE(ui.Comboku->currentText(), QStringLiteral("Nové Město"));
    QCOMPARE(ui.Comboku->count(), 112);
    QVERIFY(ui.CheckBox7->isChecked());
    // CheckBox5 is unticked because the saved CheckBox7 tick excludes it.
    QVERIFY(!ui.CheckBox5->isChecked());
    VERIFY_DIALOGS(start.dialogs);
}

// The keys a desktop user tries first do what the buttons do, and the
// buttons' hints name them.
void TestMainWindow::keysPressTheButtons()
{
    Start start;
    start.expectNoLogos();
    TForm1& window = start.run();
    QVERIFY(showAndActivate(window));
    auto& ui = start.ui();
    // Focus by mouse is given to a line edit so the shortcuts are pressed while a text field holds
    // the focus.
    ui.Editcgp->setFocus(Qt::MouseFocusReason);
    ui.Editcgp->setText("12/2026");
    ui.Comboku->setEditText("Nové Město");

    QTest::keyClick(ui.Editcgp, Qt::Key_S, Qt::ControlModifier);
    // Ctrl+S saves under the name taken from the GP number, 12-2026.zpm.
    const QString saved = start.folder.file("Ulozene/12-2026.zpm");
    QVERIFY(QFile::exists(saved));
    QTest::keyClick(ui.Editcgp, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(ui.Editcgp->text(), QString());
    // Ctrl+O asks for a file; the scripted answer is the job just saved.
    start.dialogs.expectOpenFile(saved);
    QTest::keyClick(ui.Editcgp, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(ui.Editcgp->text(), QStringLiteral("12/2026"));
    QCOMPARE(ui.Comboku->currentText(), QStringLiteral("Nové Město"));

    // Ctrl+P prints the tab in front: here the ZPMZ page, which is incomplete.
    start.dialogs.expect(
        Kind::Information,
        QStringLiteral("Nejsou vyplněny všechny údaje! (číslo zpmz-vložit mezery)"), Button::Ok,
        {Button::Ok});
    QTest::keyClick(ui.Editcgp, Qt::Key_P, Qt::ControlModifier);
    VERIFY_DIALOGS(start.dialogs);
    // On the application's tab it opens the application's preview.
    ui.PageControl1->setCurrentIndex(2);
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    // The preview shows after queued events run, so the check is retried until it holds.
    QTRY_VERIFY(start.zemlar->form3().isVisible());
    QVERIFY(start.zemlar->form3().QRPreview1().QRPrinter()->title().startsWith(u"Zadost GP"));
    start.zemlar->form3().close();
    // The window is shown and activated again so the F1 key reaches it after the preview closed.
    QVERIFY(showAndActivate(window));

    QString info;
    start.dialogs.expectModal([&info](QDialog& dialog) {
        info = dialog.windowTitle();
        return int(QDialog::Accepted);
    });
    QTest::keyClick(&window, Qt::Key_F1);
    QCOMPARE(info, QStringLiteral("Info, update"));

    QCOMPARE(ui.Bitulo->toolTip(), QStringLiteral("Uložit sestavu (Ctrl+S)"));
    QCOMPARE(ui.BitBtn3->toolTip(), QStringLiteral("Tisk ZPMZ (Ctrl+P)"));
    QCOMPARE(ui.BitBtn10->toolTip(), QStringLiteral("F1"));

    // Ctrl+Q closes the main window.
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!window.isVisible());
    VERIFY_DIALOGS(start.dialogs);
}

void TestMainWindow::titleNamesTheJobAndMarksUnsavedChanges()
{
    Start start(LineFile::joinLines({"[Nastaveni]", "Kraj=Prahu", "ROK=2026"}));
    start.expectNoLogos();
    TForm1& window = start.run();
    QVERIFY(showAndActivate(window));
    auto& ui = start.ui();
    // The region's lists loading at the first show are no change of the job.
    QVERIFY(ui.Comboku->count() > 0);
    // The short wait lets queued change notices from the list loading run before the title is
    // checked.
    QTest::qWait(20);
    QCOMPARE(window.windowTitle(), QStringLiteral("Zemlar 3.00"));
    QVERIFY(start.zemlar->jobs().isSaved());

    // Typed as the user types.
    ui.Editcgp->setFocus(Qt::MouseFocusReason);
    // The text is typed as key presses, because the job is marked changed by user edits.
    QTest::keyClicks(ui.Editcgp, "12/2026");
    QTRY_COMPARE(window.windowTitle(), QStringLiteral("Zemlar 3.00 – nová zakázka*"));
    ui.Bitulo->click();
    QTRY_COMPARE(window.windowTitle(), QStringLiteral("Zemlar 3.00 – 12-2026.zpm"));
    // The click lands 5 pixels from the left edge, on the tick box; clicking twice returns the box
    // to its saved state and the star goes away, so the title compares with the saved job rather
    // than counting edits.
    QTest::mouseClick(ui.CheckBox9, Qt::LeftButton, {}, QPoint(5, ui.CheckBox9->height() / 2));
    QTRY_COMPARE(window.windowTitle(), QStringLiteral("Zemlar 3.00 – 12-2026.zpm*"));
    QTest::mouseClick(ui.CheckBox9, Qt::LeftButton, {}, QPoint(5, ui.CheckBox9->height() / 2));
    QTRY_COMPARE(window.windowTitle(), QStringLiteral("Zemlar 3.00 – 12-2026.zpm"));

    // "Nový" clears the job, and the title shows no job name.
    ui.Bitcis1->click();
    QTRY_COMPARE(window.windowTitle(), QStringLiteral("Zemlar 3.00"));
    ui.BitBtn1->click();
    QTRY_COMPARE(window.windowTitle(), QStringLiteral("Zemlar 3.00 – 12-2026.zpm"));
    QCOMPARE(ui.Editcgp->text(), QStringLiteral("12/2026"));
    VERIFY_DIALOGS(start.dialogs);
}

void TestMainWindow::closingOffersAnUnsavedJob_data()
{
    QTest::addColumn<Button>("answer");
    QTest::addColumn<QString>("gpNumber");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved"); // the job file was written
    QTest::newRow("Yes saves, then closes") << Button::Yes << "5/2026" << true << true;
    // An empty GP number makes the save fail with its own message, and the window stays open.
    QTest::newRow("Yes, the save fails: stays open") << Button::Yes << "" << false << false;
    QTest::newRow("No closes without saving") << Button::No << "5/2026" << true << false;
    QTest::newRow("Cancel stays open") << Button::Cancel << "5/2026" << false << false;
}

void TestMainWindow::closingOffersAnUnsavedJob()
{
    QFETCH(Button, answer);
    QFETCH(QString, gpNumber);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    Start start;
    start.expectNoLogos();
    TForm1& window = start.run();
    QVERIFY(showAndActivate(window));
    auto& ui = start.ui();
    ui.Editcgp->setText(gpNumber);
    // A field other than the GP number is filled, so the job is unsaved in every row, even with an
    // empty GP number.
    ui.Editobj->setText(QStringLiteral("parc. č. 1024/3"));

    start.dialogs.expect(Kind::Confirmation, QStringLiteral("Zakázka není uložena,uložit?"), answer,
                         {Button::Yes, Button::No, Button::Cancel});
    // With Yes and no GP number, the failed save's message follows the question.
    if (answer == Button::Yes && gpNumber.isEmpty())
        start.dialogs.expect(
            Kind::Information,
            QStringLiteral("Nejdříve vyplňte pole \"číslo GP\" --> jméno souboru."), Button::Ok);
    // close() returns whether the window accepted the close.
    QCOMPARE(window.close(), closes);
    VERIFY_DIALOGS(start.dialogs);
    QCOMPARE(window.isVisible(), !closes);
    QCOMPARE(QFile::exists(start.folder.file("Ulozene/5-2026.zpm")), saved);
    // The settings are written by a close that happens, only then.
    QCOMPARE(start.folder.read("zr.ini").contains("Pamatovat="), closes);
    // A refused close keeps the typed values.
    if (!closes)
        QCOMPARE(ui.Editobj->text(), QStringLiteral("parc. č. 1024/3"));
}

namespace {

double luminance(QColor colour)
{
    // Each channel is scaled to 0..1 and linearised as in sRGB; the weights then give the relative
    // luminance, 0 for black and 1 for white.
    const auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

// The contrast of text drawn in the area: its most common colour is the
// ground; the pixel farthest from it in brightness is the text's colour.
double textContrast(const QImage& area)
{
    // Each colour is counted by its exact RGB value, so anti-aliased edges count as separate
    // colours.
    QHash<QRgb, int> counts;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            ++counts[area.pixel(x, y)];
    QRgb ground = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    const double groundLight = luminance(QColor(ground));
    // The ratio is never below 1, so best starts there; white on black gives (1 + 0.05) / (0 +
    // 0.05) = 21, the highest possible.
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double light = luminance(QColor(it.key()));
        const double ratio =
            (std::max(light, groundLight) + 0.05) / (std::min(light, groundLight) + 0.05);
        best = std::max(best, ratio);
    }
    return best;
}

} // namespace

void TestMainWindow::darkThemeKeepsTextReadable_data()
{
    QTest::addColumn<QString>("widget");
    QTest::newRow("a caption on the yellow ground") << "Label5";
    QTest::newRow("a tick's caption") << "CheckBox18";
    QTest::newRow("a typed value") << "Editcgp";
    QTest::newRow("a list's value") << "Comboku";
    QTest::newRow("a button on the green panel") << "Bitulo";
    QTest::newRow("the status bar") << "StatusBar1";
}

// Under a dark desktop theme (Adwaita-dark's colours) every caption and value
// keeps the contrast of ordinary text (4.5:1), measured on the window's image.
void TestMainWindow::darkThemeKeepsTextReadable()
{
    QFETCH(QString, widget);
    // The application palette is changed for the whole program, so the old one is kept and set
    // back at the end.
    const QPalette before = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xec));
    dark.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xec));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xec));
    dark.setColor(QPalette::ToolTipBase, QColor(0x1f, 0x1f, 0x1f));
    dark.setColor(QPalette::ToolTipText, QColor(0xee, 0xee, 0xec));
    QApplication::setPalette(dark);
    {
        Start start;
        start.expectNoLogos();
        TForm1& window = start.run();
        QVERIFY(showAndActivate(window));
        auto& ui = start.ui();
        ui.Editcgp->setText(QStringLiteral("12/2026"));
        ui.Comboku->setEditText(QStringLiteral("Nové Město"));
        auto* target = window.findChild<QWidget*>(widget);
        QVERIFY(target);
        auto* area = window.findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
        // The window scrolls inside ScrollBox1, so the widget is brought into view before it is
        // grabbed.
        area->ensureWidgetVisible(target);
        // The text alone: not a field's frame or a tick's box.
        QRect text = target->rect().adjusted(4, 4, -4, -4);
        if (auto* box = qobject_cast<QCheckBox*>(target)) {
            QStyleOptionButton option;
            option.initFrom(box);
            text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        }
        // grab() renders the widget as drawn, so the measured contrast is that of the real
        // painting under the dark palette.
        const QImage image = target->grab(text).toImage();
        const double contrast = textContrast(image);
        QVERIFY2(
            contrast >= 4.5,
            qPrintable(QStringLiteral("%1: contrast %2:1").arg(widget).arg(contrast, 0, 'f', 2)));
    }
    QApplication::setPalette(before);
}

void TestMainWindow::everyFieldHasAnAccessibleName_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("ZPMZ") << 0;
    QTest::newRow("Desky GP") << 1;
    QTest::newRow("Žádost na potvrzení GP") << 2;
}

void TestMainWindow::everyFieldHasAnAccessibleName()
{
    QFETCH(int, tab);
    Start start;
    start.expectNoLogos();
    TForm1& window = start.run();
    QVERIFY(showAndActivate(window));
    auto& ui = start.ui();
    ui.PageControl1->setCurrentIndex(tab);
    QWidget* page = ui.PageControl1->widget(tab);
    QStringList names;
    int inputs = 0;
    const QList<QWidget*> widgets = page->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // Line edits, combos, buttons and date edits count as inputs; hidden ones and Qt's own
        // internal children named qt_ are skipped.
        const bool input = qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
                           qobject_cast<QAbstractButton*>(widget) ||
                           qobject_cast<QDateEdit*>(widget);
        if (!input || !widget->isVisibleTo(page) || widget->objectName().startsWith("qt_"))
            continue;
        // The text field inside a list or a date picker, where the focus
        // really is, carries its owner's name.
        if (qobject_cast<QLineEdit*>(widget) &&
            (qobject_cast<QComboBox*>(widget->parentWidget()) ||
             qobject_cast<QAbstractSpinBox*>(widget->parentWidget()))) {
            // These inner fields are not counted as inputs; their accessible name must equal their
            // owner's.
            QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(inner);
            QVERIFY2(!inner->text(QAccessible::Name).isEmpty(),
                     qPrintable("the text field of " + widget->parentWidget()->objectName()));
            QCOMPARE(inner->text(QAccessible::Name), widget->parentWidget()->accessibleName());
            continue;
        }
        ++inputs;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        const QString name = accessible->text(QAccessible::Name);
        QVERIFY2(!name.trimmed().isEmpty(), qPrintable(widget->objectName() + " has no name"));
        // Two inputs on one page may not share a name, or a screen reader could not tell them
        // apart.
        QVERIFY2(!names.contains(name),
                 qPrintable(QStringLiteral("two fields are called \"%1\"").arg(name)));
        names << name;
        // An enabled input must be reachable by Tab.
        if (widget->isEnabled())
            QVERIFY2(widget->focusPolicy() & Qt::TabFocus,
                     qPrintable(widget->objectName() + " cannot be reached by Tab"));
    }
    // More than 10 named inputs are required, so a page that found none cannot pass.
    QVERIFY(inputs > 10);
    // Captions beside the fields are their buddies, so a screen reader reads them with the field.
    for (QLabel* label : page->findChildren<QLabel*>()) {
        // Each label with a buddy must name a field visible on the same page.
        if (label->buddy())
            QVERIFY(label->buddy()->isVisibleTo(page));
    }
}

namespace {

// Types text as the keyboard does, Czech letters included.
void typeText(QWidget* receiver, const QString& text)
{
    // For each character a press and a release are sent with the character as the event's text and
    // its upper-case code as the key, so Czech letters arrive as typed.
    for (const QChar c : text) {
        const auto code = c.unicode() < 128 ? Qt::Key(QChar(c).toUpper().unicode())
                                            : Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, receiver, code, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, receiver, code, QString(c), Qt::NoModifier);
    }
}

QString codeBoxes(const Ui::TForm1& ui)
{
    // The six code boxes hold one digit each, so joined they give the six-digit territory code.
    return ui.Editcku1->text() + ui.Editcku2->text() + ui.Editcku3->text() + ui.Editcku4->text() +
           ui.Editcku5->text() + ui.Editcku6->text();
}

} // namespace

void TestMainWindow::territoryLookupWithTheShippedLists_data()
{
    QTest::addColumn<QString>("storedRegion");
    QTest::addColumn<QString>("field"); // object name of the field typed into
    QTest::addColumn<QString>("typed");
    // leaveKey 0 means the field is not left, which the code cases use: six digits pick on their
    // own.
    QTest::addColumn<int>("leaveKey"); // 0: the field is not left
    QTest::addColumn<QString>("region");
    QTest::addColumn<int>("territories"); // items in the territory list
    QTest::addColumn<QString>("territory");
    QTest::addColumn<QString>("municipality");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("workplace");
    QTest::addColumn<QString>("sheet");

    // The region field only loads a region's lists; typing in the territory picks a territory,
    // fills its municipality, code, workplace and map sheet.
    const QString stredocesky = QStringLiteral("Středočeský kraj");
    QTest::newRow("Pra and Tab in the region field loads Prague")
        << stredocesky << "ComboBox4"
        << "Pra" << int(Qt::Key_Tab) << "Prahu" << 112 << ""
        << ""
        << ""
        << "Mělník"
        << "V.S.";
    QTest::newRow("Kla and Tab picks Kladno with its code")
        << stredocesky << "Comboku"
        << "Kla" << int(Qt::Key_Tab) << stredocesky << 2075 << "Kladno"
        << "Kladno"
        << "665061"
        << "Kladno"
        << "DKM";
    QTest::newRow("Enter picks too and moves on")
        << stredocesky << "Comboku"
        << "kladn" << int(Qt::Key_Return) << stredocesky << 2075 << "Kladno"
        << "Kladno"
        << "665061"
        << "Kladno"
        << "DKM";
    // A full code picks its territory even when it lies in another region, switching the region to
    // Středočeský kraj and loading its 2075 territories.
    QTest::newRow("681211 picks Lhota u Příbramě from another region")
        << "Prahu"
        << "Comboku"
        << "681211" << 0 << stredocesky << 2075 << "Lhota u Příbramě"
        << "Lhota u Příbramě"
        << "681211"
        << "Příbram"
        << "DKM";
    QTest::newRow("681211 typed in one go into the six code boxes")
        << "Prahu"
        << "Editcku1"
        << "681211" << 0 << stredocesky << 2075 << "Lhota u Příbramě"
        << "Lhota u Příbramě"
        << "681211"
        << "Příbram"
        << "DKM";
    // A text that matches no whole name stays as typed, and the workplace and map sheet keep their
    // starting values.
    QTest::newRow("a typed text that is no whole name picks nothing")
        << stredocesky << "Comboku"
        << "Kladnoo" << int(Qt::Key_Tab) << stredocesky << 2075 << "Kladnoo"
        << ""
        << ""
        << "Mělník"
        << "V.S.";
}

void TestMainWindow::territoryLookupWithTheShippedLists()
{
    QFETCH(QString, storedRegion);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, leaveKey);
    QFETCH(QString, region);
    QFETCH(int, territories);
    QFETCH(QString, territory);
    QFETCH(QString, municipality);
    QFETCH(QString, code);
    QFETCH(QString, workplace);
    QFETCH(QString, sheet);

    Start start(LineFile::joinLines({"[Nastaveni]", "Kraj=" + storedRegion, "KP=Mělník"}));
    start.expectNoLogos();
    TForm1& window = start.run();
    showAndActivate(window);
    auto& ui = start.ui();
    // ComboKM starts at index 3, "V.S.", so a pick shows by changing the sheet to DKM.
    ui.ComboKM->setCurrentIndex(3); // "V.S."
    auto* target = window.findChild<QWidget*>(field);
    QVERIFY(target);
    target->setFocus(Qt::MouseFocusReason);
    // The text is selected so that the first typed character replaces it.
    if (auto* combo = qobject_cast<QComboBox*>(target))
        combo->lineEdit()->selectAll();
    // Each character goes to the widget holding the focus at that moment, because a code box moves
    // the focus on after its digit.
    for (const QChar c : typed)
        typeText(QApplication::focusWidget(), QString(c));
    if (leaveKey != 0)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(leaveKey));

    QCOMPARE(ui.ComboBox4->currentText(), region);
    QCOMPARE(ui.Comboku->count(), territories);
    QCOMPARE(ui.Comboku->currentText(), territory);
    QCOMPARE(ui.Comboob->currentText(), municipality);
    QCOMPARE(codeBoxes(ui), code);
    QCOMPARE(ui.Editkp->text(), workplace);
    QCOMPARE(ui.ComboKM->currentText(), sheet);
    // Enter both picks and moves on to the first record box.
    if (leaveKey == Qt::Key_Return)
        QCOMPARE(QApplication::focusWidget(), ui.Editcz1);
    VERIFY_DIALOGS(start.dialogs);
}

// "Poslední" puts the job back as saved: neither the reload of its region nor
// tabbing through its fields may change its territory, code, workplace or map sheet.
void TestMainWindow::reopenedJobKeepsItsValuesWhenTabbedThrough()
{
    Start start(LineFile::joinLines({"[Nastaveni]", "Kraj=Středočeský kraj"}));
    start.expectNoLogos();
    TForm1& window = start.run();
    showAndActivate(window);
    auto& ui = start.ui();
    // The first pick fills the code and the other fields from the list.
    ui.Comboku->setFocus(Qt::MouseFocusReason);
    typeText(ui.Comboku, QStringLiteral("Kladno"));
    QTest::keyClick(ui.Comboku, Qt::Key_Return);
    QCOMPARE(codeBoxes(ui), QStringLiteral("665061"));
    // The surveyor knows better than the code list.
    ui.Editkp->setText(QStringLiteral("Praha-východ"));
    ui.ComboKM->setEditText(QStringLiteral("KM-D"));
    ui.Comboku->setEditText(QStringLiteral("kladno")); // as an older job may hold it
    ui.Editcgp->setText(QStringLiteral("12/2014"));
    ui.Bitulo->click();
    ui.Bitcis1->click();
    ui.BitBtn1->click();
    QCOMPARE(ui.Editcgp->text(), QStringLiteral("12/2014"));

    ui.ComboBox4->setFocus(Qt::MouseFocusReason);
    // 45 Tabs walk the focus through the fields; leaving a field must not pick again and overwrite
    // the reopened values.
    for (int i = 0; i < 45; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(ui.ComboBox4->currentText(), QStringLiteral("Středočeský kraj"));
    QCOMPARE(ui.Comboku->currentText(), QStringLiteral("kladno"));
    QCOMPARE(ui.Comboob->currentText(), QStringLiteral("Kladno"));
    QCOMPARE(codeBoxes(ui), QStringLiteral("665061"));
    QCOMPARE(ui.Editkp->text(), QStringLiteral("Praha-východ"));
    QCOMPARE(ui.ComboKM->currentText(), QStringLiteral("KM-D"));
    VERIFY_DIALOGS(start.dialogs);
}

void TestMainWindow::oneCharacterBoxesAreSelectedOnEntry_data()
{
    QTest::addColumn<QString>("way"); // how the focus reaches the boxes
    QTest::newRow("focus chain from the territory") << "chain";
    QTest::newRow("Tab into each box") << "tab";
}

void TestMainWindow::oneCharacterBoxesAreSelectedOnEntry()
{
    QFETCH(QString, way);
    Start start;
    start.expectNoLogos();
    TForm1& window = start.run();
    showAndActivate(window);
    auto& ui = start.ui();
    const QList<QLineEdit*> boxes = {ui.Editcz1, ui.Editcz2, ui.Editcz3, ui.Editcz4, ui.Editcz5};
    // Each box starts with a digit, so a box not selected on entry would end with two characters.
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(QString::number(i + 1));

    // Enter in the territory moves to the first record box, and each digit typed then moves on,
    // ending in the GP number field.
    if (way == "chain") {
        ui.Comboku->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(ui.Comboku, Qt::Key_Return);
        for (const char digit : {'9', '8', '7', '6', '5'})
            QTest::keyClick(QApplication::focusWidget(), digit);
        QCOMPARE(QApplication::focusWidget(), ui.Editcgp);
    } else {
        // Tab from the field before each box in the tab order.
        const QList<QWidget*> before = {ui.Comboku, ui.Editcz1, ui.Editcz2, ui.Editcz3,
                                        ui.CheckBox17};
        for (int i = 0; i < boxes.size(); ++i) {
            before[i]->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), boxes[i]);
            // The boxes get 9, 8, 7, 6 and 5 in turn.
            QTest::keyClick(boxes[i], char('9' - i));
        }
    }
    QString typed;
    for (QLineEdit* box : boxes)
        typed += box->text();
    // Only if each box was selected on entry does each digit replace the old one, giving 98765.
    QCOMPARE(typed, QStringLiteral("98765"));
    VERIFY_DIALOGS(start.dialogs);
}

// A wheel turn as the mouse makes it: delivered as the window system's own
// event, for which the application first gives the focus to a widget that
// takes it from the wheel.
static void turnWheel(QWidget* target, int delta)
{
    const QPoint at = target->rect().center();
    // The angle delta is vertical only and there is no pixel delta; 120 is one notch of a mouse
    // wheel.
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Only a spontaneous event goes through the application's handling that gives the focus from
    // the wheel, so the event is marked spontaneous and sent through notify.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(target, &wheel);
}

void TestMainWindow::wheelOverAnUnfocusedComboChangesNothing()
{
    Start start(LineFile::joinLines({"[Nastaveni]", "Kraj=Prahu"}));
    start.expectNoLogos();
    TForm1& window = start.run();
    showAndActivate(window);
    auto& ui = start.ui();
    // The territory is picked as by the user, so activated() is emitted to fill the fields that
    // follow from it.
    ui.Comboku->setCurrentIndex(5);
    emit ui.Comboku->activated(5);
    const QString territory = ui.Comboku->currentText();
    // The focus is put in a line edit, so no combo has it while the wheel turns.
    ui.Editcgp->setFocus(Qt::MouseFocusReason);
    for (QComboBox* combo : window.findChildren<QComboBox*>()) {
        const QString before = combo->currentText();
        const int index = combo->currentIndex();
        // Three turns, down, up and down, would leave a combo one item further on if any turn took
        // effect.
        for (const int delta : {-120, 120, -120})
            turnWheel(combo, delta);
        QVERIFY2(combo->currentText() == before && combo->currentIndex() == index,
                 qPrintable(combo->objectName()));
    }
    QCOMPARE(ui.ComboBox4->currentText(), QStringLiteral("Prahu"));
    QCOMPARE(ui.Comboku->currentText(), territory);
    QCOMPARE(ui.Comboku->count(), 112);

    // With the focus the wheel works as ever, on a fixed list too.
    for (QComboBox* combo : std::initializer_list<QComboBox*>{ui.ComboBox2, ui.Comboku}) {
        const int index = combo->currentIndex();
        combo->setFocus(Qt::MouseFocusReason);
        turnWheel(combo, -120);
        QCOMPARE(combo->currentIndex(), index + 1);
    }
    QCOMPARE(ui.ComboBox2->currentText(), QStringLiteral("6"));
    QCOMPARE(codeBoxes(ui).size(), 6);
    QVERIFY(ui.Comboku->currentText() != territory);
    VERIFY_DIALOGS(start.dialogs);
}

// Run last: it runs the application's event loop, which must end by itself
// when the main window is closed while the preview shows.
void TestMainWindow::closingTheMainWindowEndsTheProgram()
{
    Start start;
    start.expectNoLogos();
    TForm1& window = start.run();
    showAndActivate(window);
    TForm3& preview = start.zemlar->form3();
    preview.showPreviewWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QVERIFY(QGuiApplication::quitOnLastWindowClosed());

    // The single shot runs once exec() starts: it records that the preview is still visible, then
    // closes the main window.
    bool previewShownAtClose = false;
    QTimer::singleShot(0, &window, [&] {
        previewShownAtClose = preview.isVisible();
        window.close();
    });
    // Should the loop go on, the test fails instead of hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If the loop does not end within 10 seconds, exit code 1 makes the test fail.
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(10000);
    const int exitCode = QApplication::exec();
    QVERIFY(previewShownAtClose);
    // Exit code 0 means the loop ended by itself when the last window closed.
    QCOMPARE(exitCode, 0);
    QVERIFY(!preview.isVisible());
    QVERIFY(!window.isVisible());
    // The close steps ran before the end.
    QVERIFY(start.folder.read("zr.ini").contains("ZRS=3.02"));
    VERIFY_DIALOGS(start.dialogs);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
