// The two logos in the assembled program: loading at start with the
// warnings in their order, picking with the file dialog, editing in an image
// editor and reloading by a click, the previews that fit their boxes, and
// the covers logo reaching both covers reports.
#include "coversform.h"
#include "linefile.h"
#include "logos.h"
#include "pagerenderer.h"
#include "pdfexport.h"
#include "programstart.h"
#include "reportpreview.h"
#include "settingsfile.h"
#include "tform1.h"
#include "tform2.h"
#include "tform3.h"
#include "tform4.h"
#include "tform5.h"
#include "tform8.h"
#include "ui_tform1.h"
#include "zpmztab.h"

#include <QtTest>

using Kind = Dialogs::Kind;
using Button = Dialogs::Button;

namespace {

// Builds a plain opaque image of one colour, so tests can compare a logo on screen with a known
// picture pixel by pixel.
QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The program's own folder with both logos set, as relative paths.
struct WithLogos : ProgramStart
{
    // The settings name both logos by paths relative to the program folder and switch transparency
    // off, so the window shows the logos unchanged. The two files are written before run(), which
    // is where the start loads them.
    WithLogos()
        : ProgramStart(
              {"[Nastaveni]", "Logo1=loga/zpmz.bmp", "Logo2=loga/desky.bmp", "Transparenti=NE"})
    {
        QDir(folder.path()).mkpath("loga");
        save(zpmzStart, "loga/zpmz.bmp");
        save(coversStart, "loga/desky.bmp");
    }
    // QVERIFY inside a helper only ends the helper; the failure is still recorded for the running
    // test.
    void save(const QImage& image, const QString& relative)
    {
        QVERIFY(image.save(folder.file(relative)));
    }
    // The label's pixmap is converted to RGB32, the format solid() uses, so QCOMPARE against a
    // solid image compares pixels and not formats.
    QImage zpmzShown()
    {
        return ui().Imagelogo->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage coversShown()
    {
        return ui().Image2->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // form4 and form8 are the two covers reports; only the covers logo, never the ZPMZ logo,
    // should reach them.
    QImage a3Logo() { return zemlar->form4().logo().convertToFormat(QImage::Format_RGB32); }
    QImage a4Logo() { return zemlar->form8().logo().convertToFormat(QImage::Format_RGB32); }
    Logos& logos() { return zemlar->logos(); }

    // The two starting logos differ in size and colour, so a mix-up between the ZPMZ and the
    // covers logo shows in any comparison.
    const QImage zpmzStart = solid({40, 20}, QColor(200, 0, 0));
    const QImage coversStart = solid({300, 60}, QColor(0, 0, 200));
};

// Starts programs for real, recording each one's arguments as a list.
class StartingDialogs : public ScriptedDialogs
{
public:
    // The base class still records the start, so startedPrograms stays filled. The program is then
    // really started, and its arguments are kept as a list so a path with spaces or quotes can be
    // checked as one element.
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory) override
    {
        ScriptedDialogs::startProgram(program, arguments, workingDirectory);
        started << (QStringList{program} + arguments);
        return QProcess::startDetached(program, arguments, workingDirectory);
    }
    QList<QStringList> started;
};

} // namespace

// Each slot builds its own program folder and scripted dialogs; VERIFY_DIALOGS checks that each
// expected dialog was shown and nothing else.
class TestLogos : public QObject
{
    Q_OBJECT
private slots:
    void firstStartSaysNothingAndEverythingPrints();
    void pickingALogo_data();
    void pickingALogo();
    void cancellingThePickChangesNothing_data();
    void cancellingThePickChangesNothing();
    void clickWithoutUpravitDoesNothing();
    void reloadMarksAreIndependent();
    void failedReloadKeepsTheMark();
    void upravitWithoutAStoredPath();
    void editorGetsThePathAsOneArgument_data();
    void editorGetsThePathAsOneArgument();
    void noEditorStartsAndNothingIsSaid();
    void previewsFitTheirBoxes_data();
    void previewsFitTheirBoxes();
    void transparencyIsForTheWindowOnly();
};

// With no logo chosen, every report must still print and export to PDF: its logo picture is null
// and writePdf still succeeds.
void TestLogos::firstStartSaysNothingAndEverythingPrints()
{
    ProgramStart start;
    start.expectNoLogos();
    start.run();
    VERIFY_DIALOGS(start.dialogs);
    QCOMPARE(start.dialogs.shown.size(), 0);

    auto& ui = start.ui();
    // Every field that the print check demands gets a value, so the print buttons reach the
    // preview instead of the incomplete-data message.
    for (QLineEdit* edit :
         {ui.Editcku1, ui.Editcku2, ui.Editcku3, ui.Editcku4, ui.Editcku5, ui.Editcku6, ui.Editcz1,
          ui.Editcz2, ui.Editcz3, ui.Editcz4, ui.Editcz5, ui.Editzdp, ui.Editcgp, ui.Editrok,
          ui.Editkp, ui.Editovereni, ui.Editdatumovereni, ui.Editobj})
        edit->setText("1");
    for (QComboBox* combo : std::initializer_list<QComboBox*>{ui.Combodz, ui.ComboKM, ui.Combozam,
                                                              ui.Comboob, ui.Comboku})
        combo->setEditText("x");
    // Checks the report now in the preview: its named logo picture holds no image, and the page
    // still exports to a PDF in memory.
    const auto printed = [&](const char* logoName) {
        const auto& printer = start.zemlar->form3().QRPreview1().QRPrinter();
        QVERIFY(printer);
        QVERIFY(printer->page().element<Picture>(logoName).image.isNull());
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QCOMPARE(writePdf(printer->page(), printer->title(), pdf), PdfResult::Saved);
    };
    ui.BitTisk1->click();
    printed("QRImagelogo");
    ui.BitBtn4->click();
    printed("QRImagelogo2");
    // The covers report prints on A3 by default; ticking CheckBox25 makes the same button print it
    // on A4.
    QCOMPARE(start.zemlar->form3().QRPreview1().QRPrinter()->page().setup().paper, Paper::A3);
    ui.CheckBox25->setChecked(true);
    ui.BitBtn4->click();
    printed("QRImagelogo2");
    QCOMPARE(start.zemlar->form3().QRPreview1().QRPrinter()->page().setup().paper, Paper::A4);
    // form5's report is exported straight from its page with an empty title.
    start.zemlar->form5().showPreview();
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QCOMPARE(writePdf(start.zemlar->form5().QuickRep1.page(), {}, pdf), PdfResult::Saved);
    VERIFY_DIALOGS(start.dialogs);
}

// Each row picks one file through the dialog; rows with a message expect that error, with %1
// replaced by the native path, and no change at all.
void TestLogos::pickingALogo_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("file");    // in the logo folder
    QTest::addColumn<QString>("message"); // the loader's error, %1 the native path; empty: loads
    QTest::newRow("ZPMZ: bitmap") << "ZPMZ"
                                  << "nové logo.bmp"
                                  << "";
    QTest::newRow("ZPMZ: JPEG") << "ZPMZ"
                                << "nove.jpg"
                                << "";
    QTest::newRow("Desky GP: bitmap") << "Desky GP"
                                      << "nové logo.bmp"
                                      << "";
    QTest::newRow("Desky GP: JPEG") << "Desky GP"
                                    << "nove.jpg"
                                    << "";
    QTest::newRow("ZPMZ: not a picture")
        << "ZPMZ"
        << "broken.bmp"
        << "Soubor „%1“ není obrázek, který lze načíst (logo má být bitmapa BMP nebo JPEG).";
    QTest::newRow("Desky GP: truncated") << "Desky GP"
                                         << "cut.bmp"
                                         << "Obrázek „%1“ je poškozený: soubor končí předčasně.";
    QTest::newRow("Desky GP: huge")
        << "Desky GP"
        << "huge.bmp"
        << "Obrázek „%1“ je příliš velký: 20000 × 20000 pixelů (nejvýše 100 milionů).";
    QTest::newRow("ZPMZ: truncated JPEG") << "ZPMZ"
                                          << "cut.jpg"
                                          << "Obrázek „%1“ je poškozený: soubor končí předčasně.";
}

void TestLogos::pickingALogo()
{
    QFETCH(QString, tab);
    QFETCH(QString, file);
    QFETCH(QString, message);
    WithLogos start;
    start.run();
    VERIFY_DIALOGS(start.dialogs);
    // The same green picture is saved as a bitmap whose name holds a space and a non-ASCII letter,
    // and as a JPEG.
    const QImage picked = solid({64, 32}, QColor(0, 160, 0));
    start.save(picked, "loga/nové logo.bmp");
    start.save(picked, "loga/nove.jpg");
    start.folder.write("loga/broken.bmp", "not a picture");
    QByteArray bitmap;
    {
        QBuffer buffer(&bitmap);
        buffer.open(QIODevice::WriteOnly);
        picked.save(&buffer, "BMP");
    }
    // Half of a valid bitmap, so the header reads but the pixel data ends early.
    start.folder.write("loga/cut.bmp", bitmap.left(bitmap.size() / 2));
    QByteArray huge = bitmap;
    // In a BMP header the width and height are the 32-bit little-endian values at byte offsets 18
    // and 22; both are set to 20000, which the loader must refuse as too large before reading
    // pixels.
    qToLittleEndian<qint32>(20000, huge.data() + 18);
    qToLittleEndian<qint32>(20000, huge.data() + 22);
    start.folder.write("loga/huge.bmp", huge);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picked.save(&buffer, "JPG");
    }
    // Dropping the last 40 bytes of the JPEG leaves a file that starts like a valid JPEG but ends
    // early.
    start.folder.write("loga/cut.jpg", jpeg.left(jpeg.size() - 40));

    const QString path = start.folder.file("loga/" + file);
    // The settings file and both previews are captured before the click, so a failed load can be
    // shown to change nothing.
    const QByteArray settingsBefore = start.folder.read("zr.ini");
    const QImage zpmzBefore = start.zpmzShown();
    const QImage coversBefore = start.coversShown();
    start.dialogs.expectOpenFile(path);
    if (!message.isEmpty())
        start.dialogs.expect(Kind::Error, message.arg(QDir::toNativeSeparators(path)), Button::Ok);
    const bool zpmz = tab == u"ZPMZ";
    (zpmz ? start.ui().Bitlog1 : start.ui().BitBtn2)->click();
    VERIFY_DIALOGS(start.dialogs);

    // The last file request shows how the dialog was asked for: its title, the bitmap and JPEG
    // filters, and the logo folder as the starting directory.
    const Dialogs::FileRequest request = start.dialogs.fileRequests.last();
    QCOMPARE(request.title, QStringLiteral("Otevřít soubor - logo"));
    QCOMPARE(request.filters, (QStringList{"*.bmp", "*.jpg"}));
    QCOMPARE(QDir(request.directory), QDir(start.folder.file("loga")));

    SettingsFile settings(start.folder.file("zr.ini"));
    // On a failed load nothing moves: the settings file is byte-for-byte the same, both previews
    // and both covers reports keep their earlier pictures.
    if (!message.isEmpty()) {
        QCOMPARE(start.folder.read("zr.ini"), settingsBefore);
        QCOMPARE(start.zpmzShown(), zpmzBefore);
        QCOMPARE(start.coversShown(), coversBefore);
        QCOMPARE(start.a3Logo(), start.coversStart);
        QCOMPARE(start.a4Logo(), start.coversStart);
        return;
    }
    // Only the tab's own key changes, to the full path as chosen.
    QCOMPARE(settings.readText(zpmz ? Settings::Logo1 : Settings::Logo2, {}), path);
    QCOMPARE(settings.readText(zpmz ? Settings::Logo2 : Settings::Logo1, {}),
             zpmz ? QStringLiteral("loga/desky.bmp") : QStringLiteral("loga/zpmz.bmp"));
    // JPEG is lossy, so the expected picture is what Qt decodes from the saved file, not the green
    // source image.
    const QImage expected =
        file.endsWith(".jpg") ? QImage(path).convertToFormat(QImage::Format_RGB32) : picked;
    QCOMPARE(zpmz ? start.zpmzShown() : start.coversShown(), expected);
    QCOMPARE(zpmz ? start.coversShown() : start.zpmzShown(), zpmz ? coversBefore : zpmzBefore);
    // A picked covers logo reaches both covers reports; a ZPMZ logo neither.
    QCOMPARE(start.a3Logo(), zpmz ? start.coversStart : expected);
    QCOMPARE(start.a4Logo(), zpmz ? start.coversStart : expected);
    // The ZPMZ page prints what the window shows.
    QCOMPARE(start.zemlar->zpmzTab().inputs().Imagelogo.convertToFormat(QImage::Format_RGB32),
             zpmz ? expected : start.zpmzStart);
}

void TestLogos::cancellingThePickChangesNothing_data()
{
    QTest::addColumn<QString>("tab");
    QTest::newRow("ZPMZ") << "ZPMZ";
    QTest::newRow("Desky GP") << "Desky GP";
}

void TestLogos::cancellingThePickChangesNothing()
{
    QFETCH(QString, tab);
    WithLogos start;
    start.run();
    const QByteArray settingsBefore = start.folder.read("zr.ini");
    const QImage zpmzBefore = start.zpmzShown();
    const QImage coversBefore = start.coversShown();
    // An empty answer from the open-file dialog stands for Cancel.
    start.dialogs.expectOpenFile(QString());
    (tab == u"ZPMZ" ? start.ui().Bitlog1 : start.ui().BitBtn2)->click();
    VERIFY_DIALOGS(start.dialogs);
    // Exactly one dialog was asked for; cancelling opens no further one and writes no settings.
    QCOMPARE(start.dialogs.fileRequests.size(), 1);
    QCOMPARE(start.folder.read("zr.ini"), settingsBefore);
    QCOMPARE(start.zpmzShown(), zpmzBefore);
    QCOMPARE(start.coversShown(), coversBefore);
    QCOMPARE(start.a3Logo(), start.coversStart);
    QCOMPARE(start.a4Logo(), start.coversStart);
}

// Both files change on disk, but a click on a logo reloads nothing unless Upravit was pressed for
// it first, and no program is started.
void TestLogos::clickWithoutUpravitDoesNothing()
{
    WithLogos start;
    start.run();
    start.save(solid({10, 10}, Qt::green), "loga/zpmz.bmp");
    start.save(solid({10, 10}, Qt::green), "loga/desky.bmp");
    QTest::mouseClick(start.ui().Imagelogo, Qt::LeftButton);
    QTest::mouseClick(start.ui().Image2, Qt::LeftButton);
    QCOMPARE(start.zpmzShown(), start.zpmzStart);
    QCOMPARE(start.coversShown(), start.coversStart);
    QVERIFY(start.dialogs.startedPrograms.isEmpty());
    VERIFY_DIALOGS(start.dialogs);
}

// BitBtn18 is Upravit for the ZPMZ logo and BitBtn19 for the covers logo; each sets only its own
// reload mark.
void TestLogos::reloadMarksAreIndependent()
{
    WithLogos start;
    start.run();
    auto& ui = start.ui();
    ui.BitBtn18->click();
    QVERIFY(start.logos().zpmzReloadMarked());
    QVERIFY(!start.logos().coversReloadMarked());
    ui.BitBtn19->click();
    QVERIFY(start.logos().coversReloadMarked());
    // A path stored relative to the program folder reaches the editor in full.
    QCOMPARE(start.dialogs.startedPrograms,
             (QStringList{imageEditorProgram() + u' ' + start.folder.file("loga/zpmz.bmp"),
                          imageEditorProgram() + u' ' + start.folder.file("loga/desky.bmp")}));
    // Upravit makes the logo folder the current directory.
    QCOMPARE(QDir::current(), QDir(start.folder.file("loga")));

    // The editor saved both files.
    const QImage zpmzEdited = solid({40, 20}, Qt::green);
    const QImage coversEdited = solid({300, 60}, Qt::yellow);
    start.save(zpmzEdited, "loga/zpmz.bmp");
    start.save(coversEdited, "loga/desky.bmp");

    // A click on the ZPMZ preview reloads that logo and clears its mark; the covers preview and
    // its mark stay as they were.
    QTest::mouseClick(ui.Imagelogo, Qt::LeftButton);
    QCOMPARE(start.zpmzShown(), zpmzEdited);
    QVERIFY(!start.logos().zpmzReloadMarked());
    QCOMPARE(start.coversShown(), start.coversStart);
    QVERIFY(start.logos().coversReloadMarked());

    QTest::mouseClick(ui.Image2, Qt::LeftButton);
    QCOMPARE(start.coversShown(), coversEdited);
    QVERIFY(!start.logos().coversReloadMarked());
    // What the window shows is what both covers print.
    QCOMPARE(start.a3Logo(), coversEdited);
    QCOMPARE(start.a4Logo(), coversEdited);

    // Reloaded once: a further edit needs another Upravit.
    start.save(solid({40, 20}, Qt::black), "loga/zpmz.bmp");
    QTest::mouseClick(ui.Imagelogo, Qt::LeftButton);
    QCOMPARE(start.zpmzShown(), zpmzEdited);
    VERIFY_DIALOGS(start.dialogs);
}

// A covers logo that fails to load on reload gives one error naming the file, keeps the old
// picture in the window and in the reports, and leaves the mark set.
void TestLogos::failedReloadKeepsTheMark()
{
    WithLogos start;
    start.run();
    start.ui().BitBtn19->click();
    start.folder.write("loga/desky.bmp", "saved half way");
    start.dialogs.expect(
        Kind::Error,
        QStringLiteral(
            "Soubor „%1“ není obrázek, který lze načíst (logo má být bitmapa BMP nebo JPEG).")
            .arg(QDir::toNativeSeparators(start.folder.file("loga/desky.bmp"))),
        Button::Ok);
    QTest::mouseClick(start.ui().Image2, Qt::LeftButton);
    VERIFY_DIALOGS(start.dialogs);
    QVERIFY(start.logos().coversReloadMarked());
    QCOMPARE(start.coversShown(), start.coversStart);
    QCOMPARE(start.a3Logo(), start.coversStart);

    // A later click tries again.
    const QImage edited = solid({300, 60}, Qt::yellow);
    start.save(edited, "loga/desky.bmp");
    // Because the mark survived the failure, the next click reloads the now valid file and clears
    // the mark.
    QTest::mouseClick(start.ui().Image2, Qt::LeftButton);
    QVERIFY(!start.logos().coversReloadMarked());
    QCOMPARE(start.coversShown(), edited);
    VERIFY_DIALOGS(start.dialogs);
}

// With no logo path stored, Upravit still starts the image editor, with no file argument, and sets
// the mark.
void TestLogos::upravitWithoutAStoredPath()
{
    ProgramStart start;
    start.expectNoLogos();
    start.run();
    start.ui().BitBtn18->click();
    QCOMPARE(start.dialogs.startedPrograms, QStringList{imageEditorProgram()});
    QVERIFY(start.zemlar->logos().zpmzReloadMarked());
    // The click that follows has no file to reload: it reports that no logo file is given and the
    // mark stays set.
    start.dialogs.expect(Kind::Error, "Není zadán žádný soubor s logem.", Button::Ok);
    QTest::mouseClick(start.ui().Imagelogo, Qt::LeftButton);
    QVERIFY(start.zemlar->logos().zpmzReloadMarked());
    VERIFY_DIALOGS(start.dialogs);
}

// File names with doubled spaces, quotes, a semicolon and a dollar sign, which a shell would split
// or expand.
void TestLogos::editorGetsThePathAsOneArgument_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("file"); // in the logo folder
    QTest::newRow("ZPMZ, spaces") << "ZPMZ"
                                  << "moje logo  firmy.bmp";
    QTest::newRow("Desky GP, quotes and a semicolon") << "Desky GP"
                                                      << "logo \"desky\"; $HOME (2014).bmp";
}

void TestLogos::editorGetsThePathAsOneArgument()
{
    QFETCH(QString, tab);
    QFETCH(QString, file);
    // A stand-in editor that writes down how many arguments it got, each of
    // them, and where it was started.
    QTemporaryDir bin;
    // A shell script named kolourpaint writes its argument count, each argument on its own line
    // and its working directory to a .part file, then renames it; a reader sees the log only once
    // it is complete.
    const QString log = bin.filePath("editor.log");
    const QString editor = bin.filePath("kolourpaint");
    {
        QFile script(editor);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(
            "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; pwd; } > \"" +
            log.toUtf8() + ".part\"\nmv \"" + log.toUtf8() + ".part\" \"" + log.toUtf8() + "\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // The script's folder goes first on PATH, and qScopeGuard restores PATH however the test ends;
    // the QCOMPARE proves the program now picks this script as the editor.
    qputenv("PATH", bin.path().toUtf8() + ':' + path);
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
    QCOMPARE(imageEditorProgram(), editor);

    TestFolder folder;
    folder.copyShippedData();
    const QString logo = folder.file("loga/" + file);
    const bool zpmz = tab == u"ZPMZ";
    // The logo is stored with its absolute path under the key for the chosen tab.
    folder.write("zr.ini",
                 LineFile::joinLines({"[Nastaveni]", (zpmz ? "Logo1=" : "Logo2=") + logo}));
    // The logo file is empty, so the start warns once that it is no loadable picture.
    folder.write("loga/" + file, "");
    StartingDialogs dialogs;
    // The chosen logo is an empty file: told once, naming it.
    dialogs.expect(Kind::Warning,
                   QStringLiteral("Soubor s logem nenalezen!\nSoubor „%1“ není obrázek, který lze "
                                  "načíst (logo má být bitmapa BMP nebo JPEG).")
                       .arg(logo),
                   Button::Ok);
    Zemlar zemlar(folder.programFolder(), dialogs);
    (zpmz ? zemlar.form1().controls().BitBtn18 : zemlar.form1().controls().BitBtn19)->click();
    VERIFY_DIALOGS(dialogs);
    // One program was started, with the path as a single argument, not split on spaces or quotes.
    QCOMPARE(dialogs.started.size(), 1);
    QCOMPARE(dialogs.started.first(), (QStringList{editor, logo}));

    // The script runs detached, so the test waits up to 10 seconds for its log to appear.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 10000);
    QFile written(log);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(written.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The script saw one argument, the full path, and ran in the logo folder; the folder is
    // compared by its canonical path because pwd reports the resolved directory.
    QCOMPARE(lines, (QStringList{"1", logo, QDir(folder.file("loga")).canonicalPath()}));
}

void TestLogos::noEditorStartsAndNothingIsSaid()
{
    // With PATH holding only an empty folder, no editor is found and xdg-open is the fallback
    // program.
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", empty.path().toUtf8());
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
    QCOMPARE(imageEditorProgram(), QStringLiteral("xdg-open"));

    TestFolder folder;
    folder.copyShippedData();
    // No logo is set in the shipped data, so the start says nothing and Upravit for the covers
    // starts xdg-open with no argument.
    StartingDialogs dialogs; // no logo chosen: nothing is said
    Zemlar zemlar(folder.programFolder(), dialogs);
    zemlar.form1().controls().BitBtn19->click();
    QCOMPARE(dialogs.started, (QList<QStringList>{{"xdg-open"}}));
    QVERIFY(zemlar.logos().coversReloadMarked());
    VERIFY_DIALOGS(dialogs);
}

// The ZPMZ box is 345 × 180 and the covers box 750 × 121; a larger picture is scaled down keeping
// its aspect and a smaller one keeps its size. For example 1000 × 100 in the ZPMZ box scales by
// 345/1000, giving 345 × 34.5, shown as 345 × 34.
void TestLogos::previewsFitTheirBoxes_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("ZPMZ: smaller keeps its size") << "ZPMZ" << QSize(100, 50) << QSize(100, 50);
    QTest::newRow("ZPMZ: the recommended size") << "ZPMZ" << QSize(345, 180) << QSize(345, 180);
    QTest::newRow("ZPMZ: twice as large") << "ZPMZ" << QSize(690, 360) << QSize(345, 180);
    QTest::newRow("ZPMZ: too wide") << "ZPMZ" << QSize(1000, 100) << QSize(345, 34);
    QTest::newRow("ZPMZ: too high") << "ZPMZ" << QSize(100, 400) << QSize(45, 180);
    QTest::newRow("Desky GP: smaller keeps its size")
        << "Desky GP" << QSize(300, 60) << QSize(300, 60);
    QTest::newRow("Desky GP: the recommended size")
        << "Desky GP" << QSize(750, 121) << QSize(750, 121);
    // 1000 × 400 is limited by its height: 121/400 gives 302.5 × 121, shown as 302 × 121.
    QTest::newRow("Desky GP: too high") << "Desky GP" << QSize(1000, 400) << QSize(302, 121);
    QTest::newRow("Desky GP: too wide") << "Desky GP" << QSize(1500, 100) << QSize(750, 50);
}

void TestLogos::previewsFitTheirBoxes()
{
    QFETCH(QString, tab);
    QFETCH(QSize, picture);
    QFETCH(QSize, shown);
    WithLogos start;
    start.run();
    const QImage image = solid(picture, QColor(0, 128, 0));
    start.save(image, "loga/new.bmp");
    start.dialogs.expectOpenFile(start.folder.file("loga/new.bmp"));
    const bool zpmz = tab == u"ZPMZ";
    (zpmz ? start.ui().Bitlog1 : start.ui().BitBtn2)->click();
    VERIFY_DIALOGS(start.dialogs);
    QLabel* label = zpmz ? start.ui().Imagelogo : start.ui().Image2;
    QCOMPARE(label->pixmap().size(), shown);
    // The ZPMZ label takes the size of its shown picture, while the covers label keeps the fixed
    // box size.
    if (zpmz)
        QCOMPARE(label->size(), shown);
    else
        QCOMPARE(label->size(), QSize(750, 121));
    // The print keeps every pixel.
    if (zpmz)
        QCOMPARE(start.zemlar->zpmzTab().inputs().Imagelogo.size(), picture);
    else
        QCOMPARE(start.zemlar->form4().logo().size(), picture);
}

// With transparency ticked the window leaves out the bitmap's bottom-left colour, while JPEGs and
// the printed page keep every pixel.
void TestLogos::transparencyIsForTheWindowOnly()
{
    WithLogos start;
    start.run();
    auto& ui = start.ui();
    // Red with a white middle: the bottom-left pixel is red.
    QImage bitmap = solid({40, 20}, Qt::red);
    for (int x = 10; x < 30; ++x)
        for (int y = 5; y < 15; ++y)
            bitmap.setPixel(x, y, qRgb(255, 255, 255));
    start.save(bitmap, "loga/bitmap.bmp");
    // The same picture is saved as a JPEG at quality 100, so its colours stay close to the
    // bitmap's.
    QVERIFY(bitmap.save(start.folder.file("loga/photo.jpg"), "JPG", 100));
    ui.CheckBox3->setChecked(true);

    start.dialogs.expectOpenFile(start.folder.file("loga/photo.jpg"));
    ui.Bitlog1->click();
    // A JPEG stays opaque at the bottom-left pixel even with transparency ticked, and unticking it
    // changes nothing in the shown image.
    const QImage jpegShown = ui.Imagelogo->pixmap().toImage();
    QCOMPARE(qAlpha(jpegShown.pixel(0, 19)), 255);
    ui.CheckBox3->setChecked(false);
    QCOMPARE(ui.Imagelogo->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
             jpegShown.convertToFormat(QImage::Format_ARGB32));
    ui.CheckBox3->setChecked(true);

    start.dialogs.expectOpenFile(start.folder.file("loga/bitmap.bmp"));
    ui.Bitlog1->click();
    // For the bitmap, the red of the bottom-left pixel becomes transparent and the white middle
    // stays opaque.
    QCOMPARE(qAlpha(ui.Imagelogo->pixmap().toImage().pixel(0, 19)), 0);
    QCOMPARE(qAlpha(ui.Imagelogo->pixmap().toImage().pixel(20, 10)), 255);

    // Printed, the red corner is there.
    TForm2& form = start.zemlar->form2();
    // The ZPMZ report is filled from the same tab inputs the window shows.
    form.fill(start.zemlar->zpmzTab().inputs());
    // The logo box is stretched over 53.7 x 23.8 mm at 4.8, 19.1 in the band.
    const QImage page =
        renderPageImage(form.QuickRep1.page(), 150, RectMm{14.8_mm, 29.1_mm, 53.7_mm, 23.8_mm});
    // The points are taken 3 pixels in from the edges, where the red frame is, and at the centre,
    // where the white is; the print keeps the red the window made transparent.
    QCOMPARE(page.pixelColor(3, page.height() - 3), QColor(Qt::red));
    QCOMPARE(page.pixelColor(page.width() / 2, page.height() / 2), QColor(Qt::white));
    VERIFY_DIALOGS(start.dialogs);
}

QTEST_MAIN(TestLogos)
#include "tst_logos.moc"
