/*
 * Checks that what the program stores on disk keeps its shape. A paste or a program-set text with
 * a line break, CR or zero character keeps only its first line. Broken or unreadable job and
 * settings files are refused, and the window's fields and the file stay as they were. Characters
 * windows-1250 cannot hold are either refused with a list of the fields and characters, or written
 * as "?" with the same report. Each test starts the program through ProgramStart or Running and
 * queues every expected message box on program.dialogs before the click that raises it. jobLines
 * snapshots the fields so a whole job can be compared before and after.
 */
#include "jobcommands.h"
#include "jobfixture.h"
#include "linefile.h"
#include "programstart.h"
#include "settingsfile.h"
#include "specialfiles.h"
#include "tform1.h"
#include "tform7.h"
#include "ui_tform1.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringEncoder>
#include <QtTest>

using Kind = Dialogs::Kind;
using Button = Dialogs::Button;

namespace {

const QString logoMissing = QStringLiteral("Soubor s logem nenalezen!");
// Relative to the program folder. The save names the file after Editcgp with the slash turned into
// a dash, so "320-857/2007" gives 320-857-2007.zpm.
const QString sampleFile = QStringLiteral("Ulozene/320-857-2007.zpm");

// Every field of the job as its line holds it.
QStringList jobLines(TForm1& form)
{
    QStringList lines;
    // The lines follow JobFixture::fieldNames order, so two snapshots compare field by field.
    for (const QString& name : JobFixture::fieldNames())
        lines << JobFixture::fieldLine(form, name);
    return lines;
}

QString native(const TestFolder& folder, const QString& relative)
{
    // Paths inside message boxes use native separators, so expected texts are built the same way
    // to match on every platform.
    return QDir::toNativeSeparators(folder.file(relative));
}

// A running program, shown, with the start's logo warning answered.
struct Running : ProgramStart
{
    Running()
    {
        // This has to be queued before run(), because run() raises the logo box and an unqueued
        // box would not match.
        expectNoLogos();
        run();
    }
    // Valid only after run() has returned in the constructor.
    TForm1& form() { return zemlar->form1(); }
};

} // namespace

// QtTest runs the private slots in declaration order, and each _data slot supplies the rows for
// the slot of the same name without the suffix.
class TestStorageSafety : public QObject
{
    Q_OBJECT
private slots:
    void pastedLineBreaksNeverShiftAField_data();
    void pastedLineBreaksNeverShiftAField();
    void pastedJobSurvivesSaveAndReopen();
    void recordBoxesOpenWholeAndTakeOneTypedCharacter();
    void brokenJobFilesChangeNoField_data();
    void brokenJobFilesChangeNoField();
    void unreadableJobFilesAreRefused_data();
    void unreadableJobFilesAreRefused();
    void utf8JobOpensAsItsTwin();
    void unreadableSettingsFileIsNeverWrittenOver_data();
    void unreadableSettingsFileIsNeverWrittenOver();
    void saveRefusesCharactersTheFileCannotHold();
    void pickListRefusesCharactersItCannotHold();
    void closeReplacesUnstorableCharactersAndSaysWhere();
    void programFolderWithAnUnstorablePathStillWorks();
};

void TestStorageSafety::pastedLineBreaksNeverShiftAField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::newRow("parcels from a list") << "Editzdp"
                                         << "" << 0 << "125/3\r\n126/1\r\n"
                                         << "125/3";
    QTest::newRow("an address into the middle keeps the rest") << "Editulice"
                                                               << "Na 12" << 3 << "Příkopě\nPraha 1"
                                                               << "Na Příkopě12";
    QTest::newRow("a lone CR") << "Editobj"
                               << "" << 0 << "Obec\rVelká Losenice"
                               << "Obec";
    QTest::newRow("a zero character") << "Editkp"
                                      << "" << 0 << QStringLiteral("Kolín") + QChar(0) + "x"
                                      << "Kolín";
    // The first line is empty here, so nothing is inserted and "320" stays as typed.
    QTest::newRow("a leading line break pastes nothing") << "Editcgp"
                                                         << "320" << 3 << "\n857"
                                                         << "320";
    QTest::newRow("an editable pick list") << "Combodz"
                                           << "" << 0 << "Rozdělení\npozemku"
                                           << "Rozdělení";
}

void TestStorageSafety::pastedLineBreaksNeverShiftAField()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    Running program;
    // Key events reach the edit only when its window is shown and active.
    QVERIFY(showAndActivate(program.form()));
    QWidget* widget = program.form().findChild<QWidget*>(field);
    QVERIFY(widget);
    auto* edit = qobject_cast<QLineEdit*>(widget);
    // A widget that is not a line edit is taken to be an editable combo box, and the paste goes to
    // its inner line edit.
    if (!edit)
        edit = qobject_cast<QComboBox*>(widget)->lineEdit();
    edit->setText(before);
    edit->setFocus();
    // The cursor is set after setText, because setText puts the cursor at the end.
    edit->setCursorPosition(cursor);
    QGuiApplication::clipboard()->setText(pasted);
    // The paste goes through the widget's own paste handling, which is where the line-break rule
    // has to apply.
    QTest::keySequence(edit, QKeySequence::Paste);
    QCOMPARE(edit->text(), after);
    VERIFY_DIALOGS(program.dialogs);
}

void TestStorageSafety::pastedJobSurvivesSaveAndReopen()
{
    Running program;
    TForm1& form = program.form();
    QVERIFY(showAndActivate(form));
    auto& ui = program.ui();
    JobFixture::setFields(form, JobFixture::sampleLines());
    // selectAll makes each paste replace the whole sample value, so each of these fields should
    // end up as just "řádek 1".
    for (QLineEdit* edit : {ui.Editzdp, ui.Editulice, ui.Editobj}) {
        edit->setFocus();
        edit->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("řádek 1\r\nřádek 2\nřádek 3"));
        QTest::keySequence(edit, QKeySequence::Paste);
    }
    // Set by the program rather than typed: the same rule.
    ui.Editkontakt->setText(QStringLiteral("tel. 123\n456"));
    // The snapshot is taken after the cut, so the reopened job is compared against the shortened
    // values.
    const QStringList saved = jobLines(form);
    QCOMPARE(ui.Editzdp->text(), QStringLiteral("řádek 1"));
    QCOMPARE(ui.Editkontakt->text(), QStringLiteral("tel. 123"));

    ui.Bitulo->click();
    // A saved job has exactly 67 lines, the same count the broken-file messages give. A break left
    // inside any field would add a line here.
    QCOMPARE(LineFile::readLines(program.folder.file(sampleFile)).size(), 67);
    ui.Bitcis1->click();
    // Bitcis1 empties the fields, so the compare below shows that BitBtn1 really reloaded the
    // saved job.
    QCOMPARE(ui.Editcgp->text(), QString());
    ui.BitBtn1->click();
    QCOMPARE(jobLines(form), saved);
    VERIFY_DIALOGS(program.dialogs);
}

void TestStorageSafety::recordBoxesOpenWholeAndTakeOneTypedCharacter()
{
    Running program;
    TForm1& form = program.form();
    QVERIFY(showAndActivate(form));
    auto& ui = program.ui();
    QStringList lines = JobFixture::sampleLines();
    lines[0] = "12";
    lines[6] = "345";
    lines[10] = "";
    program.folder.writeLines(sampleFile, lines);
    // The raw bytes are kept so that saving the opened job unchanged can be checked byte for byte.
    const QByteArray stored = program.folder.read(sampleFile);

    program.dialogs.expectOpenFile(program.folder.file(sampleFile));
    ui.Bitotev->click();
    QCOMPARE(ui.Editcku1->text(), QStringLiteral("12"));
    QCOMPARE(ui.Editcz1->text(), QStringLiteral("345"));
    // Saving what was opened changes nothing in the file.
    program.dialogs.expect(Kind::Information,
                           QStringLiteral("Soubor 320-857-2007.zpm již existuje, přepsat?"),
                           Button::Yes);
    ui.Bitulo->click();
    QCOMPARE(program.folder.read(sampleFile), stored);

    // Typing keeps to one character.
    ui.Editcz5->setFocus();
    // Typing, unlike opening, is limited to one character, so the "b" of "ab" is dropped.
    QTest::keyClicks(ui.Editcz5, "ab");
    QCOMPARE(ui.Editcz5->text(), QStringLiteral("a"));
    VERIFY_DIALOGS(program.dialogs);
}

void TestStorageSafety::brokenJobFilesChangeNoField_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("message");
    const QStringList sample = JobFixture::sampleLines();
    const QString unchanged = QStringLiteral("\nZakázka nebyla otevřena, pole zůstala beze změny.");
    QTest::newRow("empty") << QStringList{}
                           << " není celá zakázka: končí řádkem 0, zakázka má 67 řádků." +
                                  unchanged;
    QTest::newRow("cut short") << sample.mid(0, 40)
                               << " není celá zakázka: končí řádkem 40, zakázka má 67 řádků." +
                                      unchanged;
    QStringList copies = sample;
    copies[21] = "deset";
    QTest::newRow("line 22 no number")
        << copies << ", řádek 22: počet vyhotovení „deset“ není celé číslo." + unchanged;
    QStringList date = sample;
    // A day that does not exist, so the line fails as a date even though it has a date's shape.
    date[66] = "31.2.2014";
    QTest::newRow("line 67 no date") << date << ", řádek 67: „31.2.2014“ není datum." + unchanged;
}

void TestStorageSafety::brokenJobFilesChangeNoField()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, message);
    Running program;
    TForm1& form = program.form();
    auto& ui = program.ui();
    // These edits make the job unsaved, which is why the save confirmation is expected before the
    // open dialog.
    ui.Editrok->setText("2014");
    ui.Editprijmeni->setText(QStringLiteral("Horák"));
    const QStringList before = jobLines(form);
    program.folder.writeLines("Ulozene/vadna.zpm", lines);

    // The edits are given up for the other job.
    program.dialogs.expect(Kind::Confirmation, QStringLiteral("Zakázka není uložena,uložit?"),
                           Button::No);
    program.dialogs.expectOpenFile(program.folder.file("Ulozene/vadna.zpm"));
    program.dialogs.expect(
        Kind::Warning,
        QStringLiteral("Soubor „%1“").arg(native(program.folder, "Ulozene/vadna.zpm")) + message,
        Button::Ok);
    ui.Bitotev->click();
    // Every field, including the two edits above, must be exactly as before the failed open.
    QCOMPARE(jobLines(form), before);
    // The remembered year and applicant stay those of the window.
    program.closeAndReadSettings();
    SettingsFile after(program.folder.file("zr.ini"));
    QCOMPARE(after.readText(Settings::ROK, {}), QStringLiteral("2014"));
    QCOMPARE(after.readText(Settings::ZadostGP[0], {}), QStringLiteral("Horák"));
}

void TestStorageSafety::unreadableJobFilesAreRefused_data()
{
    // Each row supplies a "kind" string that SpecialFiles::makeUnreadable turns into a path that
    // cannot be read as a job.
    SpecialFiles::addUnreadableRows();
}

void TestStorageSafety::unreadableJobFilesAreRefused()
{
    QFETCH(QString, kind);
    Running program;
    TForm1& form = program.form();
    JobFixture::setFields(form, JobFixture::sampleLines());
    const QStringList before = jobLines(form);
    QDir().mkpath(program.folder.file("Ulozene"));
    const QString path = program.folder.file("Ulozene/divna.zpm");
    QVERIFY(SpecialFiles::makeUnreadable(kind, path));

    program.dialogs.expect(Kind::Confirmation, QStringLiteral("Zakázka není uložena,uložit?"),
                           Button::No);
    program.dialogs.expectOpenFile(path);
    // Only the start of the message is fixed, because the rest is the system's error text.
    program.dialogs.expectPrefix(
        Kind::Error,
        QStringLiteral("Cannot open file \"%1\". ").arg(QDir::toNativeSeparators(path)));
    QElapsedTimer timer;
    timer.start();
    program.ui().Bitotev->click();
    // The open has to be refused within 5000 ms instead of waiting on the file.
    QVERIFY2(timer.elapsed() < 5000, "the refusal waited for the file");
    QCOMPARE(jobLines(form), before);
    VERIFY_DIALOGS(program.dialogs);
}

void TestStorageSafety::utf8JobOpensAsItsTwin()
{
    Running program;
    TForm1& form = program.form();
    const QStringList sample = JobFixture::sampleLines();
    // The job is written with a UTF-8 byte order mark and LF line ends, in place of the usual
    // windows-1250. It must still fill the fields exactly as the sample lines do.
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::WriteBom);
    program.folder.write("Ulozene/utf8.zpm", utf8(sample.join("\n") + "\n"));
    program.dialogs.expectOpenFile(program.folder.file("Ulozene/utf8.zpm"));
    program.ui().Bitotev->click();
    QCOMPARE(jobLines(form), sample);
    VERIFY_DIALOGS(program.dialogs);
}

void TestStorageSafety::unreadableSettingsFileIsNeverWrittenOver_data()
{
    SpecialFiles::addUnreadableRows();
}

void TestStorageSafety::unreadableSettingsFileIsNeverWrittenOver()
{
    QFETCH(QString, kind);
    ProgramStart program;
    const QString path = program.folder.file("zr.ini");
    // The settings file is made unreadable before the program starts. The start has to report it,
    // start on defaults and never replace the file.
    QVERIFY(SpecialFiles::makeUnreadable(kind, path));
    // The file's type and size are recorded here to prove later that closing wrote nothing over
    // it.
    const QFileInfo before(path);
    const QString shown = QDir::toNativeSeparators(path);
    program.dialogs.expectPrefix(Kind::Error,
                                 QStringLiteral("Cannot open file \"%1\". ").arg(shown));
    program.expectNoLogos();
    QElapsedTimer timer;
    timer.start();
    TForm1& form = program.run();
    QVERIFY2(timer.elapsed() < 5000, "the start waited for the settings file");
    // The defaults of a first start.
    QVERIFY(program.ui().CheckBox12->isChecked());
    QVERIFY(program.ui().CheckBox1->isChecked());
    QCOMPARE(program.ui().Editrok->text(), QString());

    // Closing saves the settings, so the write error is queued before close().
    program.dialogs.expectPrefix(Kind::Error, QStringLiteral("Unable to write to %1. ").arg(shown));
    form.close();
    const QFileInfo after(path);
    // The link, file and size checks together show that the failed save left the path exactly as
    // it was made.
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.size(), before.size());
    VERIFY_DIALOGS(program.dialogs);
}

void TestStorageSafety::saveRefusesCharactersTheFileCannotHold()
{
    Running program;
    auto& ui = program.ui();
    // A job number is set so that the save reaches the encoding check and would otherwise create
    // sampleFile.
    ui.Editcgp->setText("320-857/2007");
    ui.Editulice->setText(QStringLiteral("Na Příkopě → vlevo"));
    ui.Editprijmeni->setText(QStringLiteral("Søren 中"));
    // Only the characters outside windows-1250 are listed, per field: ř and í of "Příkopě" are
    // storable, so the street line shows only →.
    program.dialogs.expect(
        Kind::Warning,
        QStringLiteral("Zakázku nelze uložit: tato pole obsahují znaky, které soubor zakázky "
                       "(kódování windows-1250) neumí uložit:\n"
                       "„příjmení, žadatel“: ø中\n„ulice, žadatel“: →\n"
                       "Nahraďte je, prosím, a uložte znovu."),
        Button::Ok);
    ui.Bitulo->click();
    QVERIFY(!QFileInfo::exists(program.folder.file(sampleFile)));
    // A refused save must also leave the job marked unsaved, so the close confirmation still
    // guards it.
    QVERIFY(!program.zemlar->jobs().isSaved());
    VERIFY_DIALOGS(program.dialogs);
}

void TestStorageSafety::pickListRefusesCharactersItCannotHold()
{
    Running program;
    auto& ui = program.ui();
    const QByteArray before = program.folder.read("duvod/duvod.txt");
    const int count = ui.Combodz->count();
    // Both paths into the list give the same text. "Oddělení" is storable, so only ø is listed.
    const QString refused =
        QStringLiteral("Text obsahuje znaky, které seznam (kódování windows-1250) neumí uložit: "
                       "ø\nNahraďte je, prosím; nic nebylo uloženo.");

    ui.Combodz->setEditText(QStringLiteral("Oddělení pozemku Søren"));
    program.dialogs.expect(Kind::Warning, refused, Button::Ok);
    ui.BitBtn12->click();
    // The item count shows that no entry was added to the list.
    QCOMPARE(ui.Combodz->count(), count);

    // The list editor refuses the same way and stays open.
    program.dialogs.expectModal([](QDialog& dialog) {
        auto& editor = static_cast<TForm7&>(dialog);
        editor.setText(QStringLiteral("Rozdělení pozemku\nSøren"));
        editor.findChild<QPushButton*>("BitBtn1")->click();
        return int(editor.result());
    });
    program.dialogs.expect(Kind::Warning, refused, Button::Ok);
    ui.BitBtn15->click();
    // The list file keeps its bytes after both refusals.
    QCOMPARE(program.folder.read("duvod/duvod.txt"), before);
    VERIFY_DIALOGS(program.dialogs);
}

void TestStorageSafety::closeReplacesUnstorableCharactersAndSaysWhere()
{
    Running program;
    auto& ui = program.ui();
    ui.Editrok->setText("2014");
    ui.Editprijmeni->setText(QStringLiteral("Жук"));
    ui.Editulice2->setText(QStringLiteral("a→b→c"));
    program.dialogs.expect(Kind::Confirmation, QStringLiteral("Zakázka není uložena,uložit?"),
                           Button::No);
    // Each unstorable character is listed once per field, so "a→b→c" reports → only once.
    program.dialogs.expect(
        Kind::Information,
        QStringLiteral("Některé znaky nelze v nastavení (kódování windows-1250) uložit, byly "
                       "uloženy jako „?“:\n„příjmení, žadatel“: Жук\n„ulice, zmocněnec“: →"),
        Button::Ok);
    program.zemlar->form1().close();
    SettingsFile after(program.folder.file("zr.ini"));
    QCOMPARE(after.readText(Settings::ZadostGP[0], {}), QStringLiteral("???"));
    QCOMPARE(after.readText(Settings::ZadostGP[19], {}), QStringLiteral("a?b?c"));
    // Storable values in the same save are written unchanged.
    QCOMPARE(after.readText(Settings::ROK, {}), QStringLiteral("2014"));
    VERIFY_DIALOGS(program.dialogs);
}

void TestStorageSafety::programFolderWithAnUnstorablePathStillWorks()
{
    TestFolder outer;
    // The program folder's own path holds →, which windows-1250 cannot store in zr.ini.
    const QString inner = outer.file(QStringLiteral("Zeměměřič → 2"));
    QVERIFY(QDir().mkpath(inner));
    ScriptedDialogs dialogs;
    {
        // The shipped lists beside the program.
        TestFolder data;
        // Only the five list folders are copied into inner, and the temporary data folder is
        // scoped to this block.
        data.copyShippedData();
        for (const QString sub : {"duvod", "zameril", "ku", "cisla", "obce"}) {
            QDir().mkpath(inner + "/" + sub);
            for (const QString& name : QDir(data.file(sub)).entryList(QDir::Files))
                QFile::copy(data.file(sub + "/" + name), inner + "/" + sub + "/" + name);
        }
    }
    // With a single folder given, the user folder is the program folder, so zr.ini and Ulozene are
    // created inside inner.
    Zemlar zemlar(ProgramFolder(inner), dialogs);
    auto& ui = zemlar.form1().controls();
    ui.Editcgp->setText("320-857/2007");
    const QString job = QDir::toNativeSeparators(inner + "/Ulozene/320-857-2007.zpm");
    // The job path cannot go into the settings, so the user is told the "Poslední" button will
    // open an older job. The save itself still goes through.
    dialogs.expect(Kind::Information,
                   QStringLiteral("Cestu „%1“ nelze zapsat do nastavení (znaky → kódování "
                                  "windows-1250 neumí uložit). Tlačítko „Poslední“ proto otevře "
                                  "dříve uloženou zakázku; tuto otevřete tlačítkem „Otevřít“.")
                       .arg(job),
                   Button::Ok);
    ui.Bitulo->click();
    QVERIFY(QFileInfo::exists(job));
    // Told once; the job saves again without a word.
    dialogs.expect(Kind::Information,
                   QStringLiteral("Soubor 320-857-2007.zpm již existuje, přepsat?"), Button::Yes);
    // The second save asks only about overwriting; the settings note is not shown again.
    ui.Bitulo->click();
    SettingsFile settings(inner + "/zr.ini");
    // The default comes back, so no Posledni entry was written for the unstorable path.
    QCOMPARE(settings.readText(Settings::Posledni, "(none)"), QStringLiteral("(none)"));
    VERIFY_DIALOGS(dialogs);
}

QTEST_MAIN(TestStorageSafety)
#include "tst_storagesafety.moc"
