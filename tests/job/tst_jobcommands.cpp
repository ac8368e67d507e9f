/*
 * Tests the job commands of the main window (save Bitulo, new Bitcis1, open Bitotev, open last
 * BitBtn1, delete saved Bitsmaz) against a fresh program folder. Each test builds a Desk, which
 * holds the folder, scripted dialogs, the main window from JobFixture and a JobCommands over its
 * job window, with counters standing in for the region restore and the purpose clear. Every box a
 * click will show is queued beforehand with expect or expectOpenFile, in the order it appears.
 * After the click, the test checks the job files, the last-job entry of zr.ini, the progress bar,
 * the fields and the saved flag, and VERIFY_DIALOGS checks that the queue was used up.
 */
#include "jobcommands.h"
#include "jobfixture.h"
#include "linefile.h"
#include "mainwindowparts.h"
#include "scripteddialogs.h"
#include "settingsfile.h"
#include "testfolder.h"
#include "tform1.h"
#include "ui_tform1.h"

#include <QDirIterator>
#include <QtTest>

using Kind = Dialogs::Kind;
using Button = Dialogs::Button;

// QTest::addColumn and QFETCH need these enums registered as metatypes to carry them in data rows.
Q_DECLARE_METATYPE(Dialogs::Button)
Q_DECLARE_METATYPE(Dialogs::Kind)

namespace {

// Information box that a save with an empty GP number shows instead of writing anything; it offers
// only Ok.
const QString emptyGpNumber =
    QStringLiteral("Nejdříve vyplňte pole \"číslo GP\" --> jméno souboru.");
// Confirmation that new, open, open last and offerToSave show while the window holds an edited
// job; Yes saves first, No gives the edits up, Cancel stops the command.
const QString notSaved = QStringLiteral("Zakázka není uložena,uložit?");
// Buttons passed to expect as the ones the not-saved confirmation offers.
const QList<Button> askButtons{Button::Yes, Button::No, Button::Cancel};
// Confirmation shown by delete saved before the jobs folder is removed.
const QString deleteAll = QStringLiteral("Smazat všechny uložené?");
// Where a save with the GP number "320-857/2007" lands: the slash becomes a hyphen and the file
// goes into Ulozene with the .zpm suffix.
const QString sampleFile = QStringLiteral("Ulozene/320-857-2007.zpm");

// For example, overwrite("320-857-2007") gives the question for Ulozene/320-857-2007.zpm already
// existing.
QString overwrite(const QString& baseName)
{
    return QStringLiteral("Soubor ") + baseName + QStringLiteral(".zpm již existuje, přepsat?");
}

// The main window with the job commands on its bottom panel, in a fresh
// program folder; the region lists and the covers report are stood in for by
// counters.
struct Desk
{
    // Fresh program folder per Desk; zr.ini and the jobs folder are created inside it by the
    // commands.
    TestFolder folder;
    ScriptedDialogs dialogs;
    // Declared after folder and dialogs because members initialise in declaration order and
    // mainWindow needs both.
    std::unique_ptr<TForm1> form = JobFixture::mainWindow(folder, dialogs);
    // Counts calls of the region-restore callback; an applied open adds one.
    int regionRestores = 0;
    // Counts calls of the purpose-clear callback; New adds one.
    int purposeClears = 0;
    // Declared after form so jobWindowOf sees a built window; the lambdas capture this, so the
    // Desk must outlive every click.
    JobCommands jobs{MainWindowParts::jobWindowOf(*form), [this] { ++regionRestores; },
                     [this] { ++purposeClears; }};

    Ui::TForm1& ui() { return form->controls(); }
    // Absolute path with native separators, the form in which zr.ini stores the last job and
    // messages name files.
    QString native(const QString& relative) const
    {
        return QDir::toNativeSeparators(folder.file(relative));
    }
    // The last-job path from zr.ini; "(none)" tells a missing entry apart from an empty one.
    QString lastJob() const
    {
        SettingsFile settings(folder.file("zr.ini"));
        return settings.readText(Settings::Posledni, "(none)");
    }
    // Plants a last-job path in zr.ini as a save would, so open last and the open dialog find it.
    void setLastJob(const QString& path) const
    {
        SettingsFile settings(folder.file("zr.ini"));
        settings.writeText(Settings::Posledni, path);
        settings.close();
    }
    // Typing then clicking save; an empty gpNumber leads to the emptyGpNumber box, which the
    // caller must have queued.
    void saveAs(const QString& gpNumber)
    {
        ui().Editcgp->setText(gpNumber);
        ui().Bitulo->click();
    }
    // changes use 1-based line numbers, e.g. {{22, "abc"}} replaces lines[21] of the sample before
    // writing.
    void writeSample(const QString& relative, const QList<std::pair<int, QString>>& changes = {})
    {
        QStringList lines = JobFixture::sampleLines();
        for (const auto& [line, value] : changes)
            lines[line - 1] = value;
        folder.writeLines(relative, lines);
    }
    // The jobs folders, in whatever letter case they were made.
    QStringList jobsFolders() const
    {
        // Matched case-insensitively, so a test can tell "Ulozene" from "ULOZENE" and see that
        // only one exists.
        QStringList found;
        for (const QString& name : QDir(folder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (name.compare("ulozene", Qt::CaseInsensitive) == 0)
                found << name;
        return found;
    }
};

// Where the flag starts: the window as the program started it, a job just
// saved, or a job with a field edited since.
enum class State
{
    Started,
    Saved,
    Edited
};

// The command or edit applied to the State before the flag is read again.
enum class Event
{
    None,
    EditFields,
    EditAndUndo,
    SaveEmptyGpNumber,
    SaveWrites,
    SaveFindsFileYes,
    SaveFindsFileNo,
    SaveFails,
    New,
    NewAnsweredYes,
    NewAnsweredNo,
    NewAnsweredCancel,
    Open,
    OpenLast,
    DeleteSaved
};

} // namespace

Q_DECLARE_METATYPE(State)
Q_DECLARE_METATYPE(Event)

class TestJobCommands : public QObject
{
    Q_OBJECT
private slots:
    void savedFlagLifeCycle_data();
    void savedFlagLifeCycle();
    void saveWritesTheJobFile();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void gpNumberNamesAFileOnlyInTheJobsFolder_data();
    void gpNumberNamesAFileOnlyInTheJobsFolder();
    void failedReplacementKeepsOldFileAndClearsFlag();
    void jobsFolderFoundWhateverItsCase();
    void jobsFolderThatCannotBeCreated();
    void newAsksUntilSavedOrGivenUp();
    void unsavedJobIsOfferedBeforeItIsGivenUp_data();
    void unsavedJobIsOfferedBeforeItIsGivenUp();
    void newKeepsAndClears();
    void openCancelledChangesNothing();
    void openAppliesAndRemembers();
    void valueLongerThanItsFieldIsNotCut_data();
    void valueLongerThanItsFieldIsNotCut();
    void openLastDoesNothingWithoutItsFile_data();
    void openLastDoesNothingWithoutItsFile();
    void openLastUnticksBeforeTheApply_data();
    void openLastUnticksBeforeTheApply();
    void deleteSaved_data();
    void deleteSaved();
    void saveAfterDeleteSaved();
};

// Each row is a starting State, the event applied, and the value isSaved must have afterwards.
void TestJobCommands::savedFlagLifeCycle_data()
{
    QTest::addColumn<State>("state");
    QTest::addColumn<Event>("event");
    QTest::addColumn<bool>("after");
    // Nothing typed yet is nothing to lose.
    QTest::newRow("program start") << State::Started << Event::None << true;
    // Any change to a field after a save clears the flag.
    QTest::newRow("editing fields") << State::Saved << Event::EditFields << false;
    // Putting back the saved values sets the flag again, so it follows what the fields hold rather
    // than whether they were touched.
    QTest::newRow("editing fields and back") << State::Saved << Event::EditAndUndo << true;
    QTest::newRow("save with an empty GP number")
        << State::Edited << Event::SaveEmptyGpNumber << false;
    QTest::newRow("save that writes the job file") << State::Edited << Event::SaveWrites << true;
    QTest::newRow("save finds the file, answered Yes")
        << State::Edited << Event::SaveFindsFileYes << true;
    QTest::newRow("save finds the file, answered No")
        << State::Edited << Event::SaveFindsFileNo << false;
    // saveAs types a new GP number first, so even from Saved the window differs from every file
    // and answering No leaves it unsaved.
    QTest::newRow("save finds the file, answered No after a save")
        << State::Saved << Event::SaveFindsFileNo << false;
    // A job whose file could not be written is not saved, whatever came before.
    QTest::newRow("save that ends with an error") << State::Saved << Event::SaveFails << false;
    // From Saved, New asks nothing and leaves an empty, unsaved-free window.
    QTest::newRow("new after a save") << State::Saved << Event::New << true;
    QTest::newRow("new, answered Yes") << State::Edited << Event::NewAnsweredYes << true;
    // No gives up the edits and clears the window, which has nothing left to lose.
    QTest::newRow("new, answered No") << State::Edited << Event::NewAnsweredNo << true;
    QTest::newRow("new, answered Cancel") << State::Edited << Event::NewAnsweredCancel << false;
    // Open and open last are checked from both states; from Edited the givenUp lambda answers the
    // confirmation with No.
    for (State state : {State::Saved, State::Edited}) {
        const char* flag = state == State::Saved ? "saved" : "edited, given up";
        QTest::addRow("open (%s)", flag) << state << Event::Open << true;
        QTest::addRow("open last (%s)", flag) << state << Event::OpenLast << true;
    }
    // Deleting the saved files leaves the flag as it was in both states.
    QTest::newRow("delete saved (saved)") << State::Saved << Event::DeleteSaved << true;
    QTest::newRow("delete saved (edited)") << State::Edited << Event::DeleteSaved << false;
}

// Sets up the State, applies the Event with its boxes queued, then compares the flag with the
// row's expectation.
void TestJobCommands::savedFlagLifeCycle()
{
    QFETCH(State, state);
    QFETCH(Event, event);
    QFETCH(bool, after);

    Desk desk;
    Ui::TForm1& ui = desk.ui();
    // Saved writes Ulozene/1-2014.zpm; Edited types into the object field, which clears the flag
    // without saving.
    if (state == State::Saved)
        desk.saveAs("1/2014");
    else if (state == State::Edited)
        ui.Editobj->setText(QStringLiteral("parc. č. 1024/3"));
    // Started and Saved both begin saved; only Edited begins unsaved.
    QCOMPARE(desk.jobs.isSaved(), state != State::Edited);
    // Opening another job offers the edited one for saving first.
    const auto givenUp = [&] {
        if (state == State::Edited)
            desk.dialogs.expect(Kind::Confirmation, notSaved, Button::No, askButtons);
    };

    // The GP number held by the sample job, so an applied open shows it in Editcgp.
    const QString gpNumber = QStringLiteral("320-857/2007");
    switch (event) {
    case Event::None:
        break;
    case Event::EditFields:
        ui.Editcgp->setText("2/2014");
        ui.CheckBox9->setChecked(true);
        break;
    case Event::EditAndUndo:
        ui.Editcgp->setText("2/2014");
        ui.CheckBox9->setChecked(true);
        QVERIFY(!desk.jobs.isSaved());
        ui.Editcgp->setText("1/2014");
        ui.CheckBox9->setChecked(false);
        break;
    case Event::SaveEmptyGpNumber:
        desk.dialogs.expect(Kind::Information, emptyGpNumber, Button::Ok, {Button::Ok});
        desk.saveAs({});
        break;
    case Event::SaveWrites:
        desk.saveAs(gpNumber);
        QVERIFY(QFile::exists(desk.folder.file(sampleFile)));
        break;
    case Event::SaveFindsFileYes:
    case Event::SaveFindsFileNo:
        // An existing file makes save ask the overwrite question, which offers only Yes and No.
        desk.folder.writeLines(sampleFile, {"stará"});
        desk.dialogs.expect(Kind::Information, overwrite("320-857-2007"),
                            event == Event::SaveFindsFileYes ? Button::Yes : Button::No,
                            {Button::Yes, Button::No});
        desk.saveAs(gpNumber);
        break;
    // A read-only file lets the overwrite question through but fails the write, which shows an
    // error box; from Saved the flag still ends false.
    case Event::SaveFails:
        desk.folder.writeLines(sampleFile, {"stará"});
        // ReadOwner alone drops the write permission.
        QVERIFY(QFile::setPermissions(desk.folder.file(sampleFile), QFile::ReadOwner));
        desk.dialogs.expect(Kind::Information, overwrite("320-857-2007"), Button::Yes);
        desk.dialogs.expectPrefix(Kind::Error, "Cannot create file");
        desk.saveAs(gpNumber);
        break;
    case Event::New:
        // New from Saved clears the GP number without a confirmation.
        ui.Bitcis1->click();
        QCOMPARE(ui.Editcgp->text(), QString());
        break;
    case Event::NewAnsweredYes:
        // The typed GP number makes the job edited and names its file, so Yes can save it before
        // clearing.
        ui.Editcgp->setText(gpNumber);
        desk.dialogs.expect(Kind::Confirmation, notSaved, Button::Yes, askButtons);
        ui.Bitcis1->click();
        QVERIFY(QFile::exists(desk.folder.file(sampleFile)));
        QCOMPARE(ui.Editcgp->text(), QString());
        break;
    case Event::NewAnsweredNo:
    case Event::NewAnsweredCancel:
        // No clears the window without writing; Cancel keeps the typed GP number and the unsaved
        // flag.
        ui.Editcgp->setText(gpNumber);
        desk.dialogs.expect(Kind::Confirmation, notSaved,
                            event == Event::NewAnsweredNo ? Button::No : Button::Cancel,
                            askButtons);
        ui.Bitcis1->click();
        QVERIFY(!QFile::exists(desk.folder.file(sampleFile)));
        QCOMPARE(ui.Editcgp->text(), event == Event::NewAnsweredNo ? QString() : gpNumber);
        break;
    case Event::Open:
        // The sample is answered in the open dialog after the confirmation; an applied open sets
        // the flag.
        desk.writeSample(sampleFile);
        givenUp();
        desk.dialogs.expectOpenFile(desk.folder.file(sampleFile));
        ui.Bitotev->click();
        QCOMPARE(ui.Editcgp->text(), gpNumber);
        break;
    case Event::OpenLast:
        // Open last takes its path from zr.ini and shows no file dialog.
        desk.writeSample(sampleFile);
        desk.setLastJob(desk.native(sampleFile));
        givenUp();
        ui.BitBtn1->click();
        QCOMPARE(ui.Editcgp->text(), gpNumber);
        break;
    case Event::DeleteSaved:
        // Delete needs an existing jobs folder to report success with the "Smazáno." box.
        desk.writeSample(sampleFile);
        desk.dialogs.expect(Kind::Confirmation, deleteAll, Button::Ok);
        desk.dialogs.expect(Kind::Information, "Smazáno.", Button::Ok);
        ui.Bitsmaz->click();
        break;
    }
    QCOMPARE(desk.jobs.isSaved(), after);
    // Fails if any queued box was not shown.
    VERIFY_DIALOGS(desk.dialogs);
}

// Saving the sample's field values must reproduce the fixture file byte for byte, create the
// folder as "Ulozene", remember the path and set the flag.
void TestJobCommands::saveWritesTheJobFile()
{
    Desk desk;
    Ui::TForm1& ui = desk.ui();
    JobFixture::setFields(*desk.form, JobFixture::sampleLines());
    QList<int> shown;
    // Records each value the progress bar reports while the save runs.
    connect(ui.Gauge1, &QProgressBar::valueChanged, this, [&](int value) { shown << value; });

    ui.Bitulo->click();

    QCOMPARE(desk.folder.read(sampleFile), JobFixture::sampleBytes());
    QVERIFY(desk.jobsFolders().contains("Ulozene"));
    QCOMPARE(desk.lastJob(), desk.native(sampleFile));
    QVERIFY(desk.jobs.isSaved());
    // 69 steps of 10: full from the 39th step on, empty once the file is written.
    QList<int> expected;
    // Yields 10, 20, …, 390: 39 values, then 0; the remaining steps leave the full bar unchanged,
    // and QProgressBar signals only real changes.
    for (int value = 10; value <= 390; value += 10)
        expected << value;
    expected << 0;
    QCOMPARE(shown, expected);
    QCOMPARE(ui.Gauge1->value(), 0);
    VERIFY_DIALOGS(desk.dialogs);
}

void TestJobCommands::overwriteQuestion_data()
{
    QTest::addColumn<Button>("answer");
    QTest::newRow("Yes replaces the file") << Button::Yes;
    QTest::newRow("No leaves everything") << Button::No;
}

// A different last-job path is planted first so a Yes visibly replaces it and a No visibly leaves
// zr.ini byte-identical.
void TestJobCommands::overwriteQuestion()
{
    QFETCH(Button, answer);
    Desk desk;
    // Old contents in the file's line form, compared against after a No.
    const QByteArray old = LineFile::joinLines({"stará zakázka"});
    desk.folder.write(sampleFile, old);
    desk.setLastJob("C:\\Zemlar\\ulozene\\jina.zpm");
    const QByteArray settings = desk.folder.read("zr.ini");
    JobFixture::setFields(*desk.form, JobFixture::sampleLines());

    desk.dialogs.expect(Kind::Information, overwrite("320-857-2007"), answer,
                        {Button::Yes, Button::No});
    desk.ui().Bitulo->click();

    // Yes writes the sample and remembers it; No keeps the old file, the settings and the unsaved
    // flag.
    if (answer == Button::Yes) {
        QCOMPARE(desk.folder.read(sampleFile), JobFixture::sampleBytes());
        QCOMPARE(desk.lastJob(), desk.native(sampleFile));
        QVERIFY(desk.jobs.isSaved());
    } else {
        QCOMPARE(desk.folder.read(sampleFile), old);
        QCOMPARE(desk.folder.read("zr.ini"), settings);
        QVERIFY(!desk.jobs.isSaved());
    }
    // Either way the bar ends empty.
    QCOMPARE(desk.ui().Gauge1->value(), 0);
    VERIFY_DIALOGS(desk.dialogs);
}

void TestJobCommands::gpNumberNamesAFileOnlyInTheJobsFolder_data()
{
    QTest::addColumn<QString>("gpNumber");
    // Backslashes, slashes and colons each become a hyphen, e.g. "C:\pozor" gives "C--pozor", so
    // every name stays inside Ulozene.
    QTest::addColumn<QString>("written"); // empty: nothing, with a warning
    QTest::newRow("up a folder") << "..\\pozor"
                                 << "Ulozene/..-pozor.zpm";
    QTest::newRow("up a folder, slashed") << "../pozor"
                                          << "Ulozene/..-pozor.zpm";
    QTest::newRow("a drive") << "C:\\pozor"
                             << "Ulozene/C--pozor.zpm";
    // Two dots alone give no usable file name; the save is refused with a warning naming the GP
    // number.
    QTest::newRow("two dots") << ".."
                              << "";
}

// A GP number from a job someone sent names a file in the jobs folder or none.
void TestJobCommands::gpNumberNamesAFileOnlyInTheJobsFolder()
{
    QFETCH(QString, gpNumber);
    QFETCH(QString, written);
    Desk desk;
    // Snapshot to show that a refused save leaves zr.ini untouched.
    const QByteArray settings = desk.folder.read("zr.ini");
    JobFixture::setFields(*desk.form, JobFixture::sampleLines());
    if (written.isEmpty())
        desk.dialogs.expect(Kind::Warning,
                            QStringLiteral("Z čísla GP „%1“ nelze vytvořit jméno souboru zakázky. "
                                           "Opravte, prosím, pole \"číslo GP\".")
                                .arg(gpNumber),
                            Button::Ok);
    desk.saveAs(gpNumber);
    VERIFY_DIALOGS(desk.dialogs);

    // Every job file anywhere in the folder, and nothing above it.
    QStringList files;
    // Hidden files and subfolders are included, so any stray .zpm written anywhere under the
    // program folder is caught.
    QDirIterator all(desk.folder.path(), {QStringLiteral("*.zpm")}, QDir::Files | QDir::Hidden,
                     QDirIterator::Subdirectories);
    while (all.hasNext())
        files << QDir(desk.folder.path()).relativeFilePath(all.next());
    QCOMPARE(files, written.isEmpty() ? QStringList{} : QStringList{written});
    // The one place above the folder that a raw "../pozor" could reach.
    QVERIFY(!QFile::exists(desk.folder.file("../pozor.zpm")));
    // The fields came from setFields, so only a written file makes the window saved.
    QCOMPARE(desk.jobs.isSaved(), !written.isEmpty());
    if (written.isEmpty())
        QCOMPARE(desk.folder.read("zr.ini"), settings);
}

void TestJobCommands::failedReplacementKeepsOldFileAndClearsFlag()
{
    Desk desk;
    // A first save puts a last-job path into zr.ini that the failed save must keep.
    desk.saveAs("1/2014");
    QVERIFY(desk.jobs.isSaved());
    const QByteArray old = LineFile::joinLines({"stará zakázka"});
    desk.folder.write(sampleFile, old);
    QVERIFY(QFile::setPermissions(desk.folder.file(sampleFile), QFile::ReadOwner));
    const QByteArray settings = desk.folder.read("zr.ini");
    JobFixture::setFields(*desk.form, JobFixture::sampleLines());

    desk.dialogs.expect(Kind::Information, overwrite("320-857-2007"), Button::Yes);
    // The error text names the native path of the file and the reason the write failed.
    desk.dialogs.expect(
        Kind::Error,
        QStringLiteral("Cannot create file \"%1\". Permission denied").arg(desk.native(sampleFile)),
        Button::Ok);
    desk.ui().Bitulo->click();
    VERIFY_DIALOGS(desk.dialogs);

    QCOMPARE(desk.folder.read(sampleFile), old);
    // The last-job path still names the job that was written.
    QCOMPARE(desk.folder.read("zr.ini"), settings);
    // What the window holds is saved nowhere, so "Nový" asks again.
    QVERIFY(!desk.jobs.isSaved());
    // The bar stays where the save stopped; the next save that works empties it.
    QCOMPARE(desk.ui().Gauge1->value(), 390);

    // With write permission back, the file still exists, so the overwrite question comes again and
    // Yes now writes the sample.
    QVERIFY(
        QFile::setPermissions(desk.folder.file(sampleFile), QFile::ReadOwner | QFile::WriteOwner));
    desk.dialogs.expect(Kind::Information, overwrite("320-857-2007"), Button::Yes);
    desk.ui().Bitulo->click();
    QCOMPARE(desk.folder.read(sampleFile), JobFixture::sampleBytes());
    QCOMPARE(desk.ui().Gauge1->value(), 0);
    VERIFY_DIALOGS(desk.dialogs);
}

// An existing upper-case jobs folder is reused: no second "Ulozene" appears, and the last-job path
// keeps the folder's own case.
void TestJobCommands::jobsFolderFoundWhateverItsCase()
{
    Desk desk;
    desk.folder.write("ULOZENE/320-857-2007.zpm", "stará\r\n");
    JobFixture::setFields(*desk.form, JobFixture::sampleLines());
    desk.dialogs.expect(Kind::Information, overwrite("320-857-2007"), Button::Yes);
    desk.ui().Bitulo->click();
    QCOMPARE(desk.jobsFolders(), QStringList{"ULOZENE"});
    QCOMPARE(desk.folder.read("ULOZENE/320-857-2007.zpm"), JobFixture::sampleBytes());
    QCOMPARE(desk.lastJob(), desk.native("ULOZENE/320-857-2007.zpm"));
    VERIFY_DIALOGS(desk.dialogs);
}

// A plain file named Ulozene blocks the folder, so the save shows an error, writes no zr.ini (a
// fresh folder has none), leaves the flag false and the bar empty.
void TestJobCommands::jobsFolderThatCannotBeCreated()
{
    Desk desk;
    // A file where the folder should be.
    desk.folder.write("Ulozene", "not a folder");
    desk.dialogs.expect(
        Kind::Error,
        QStringLiteral("Unable to create directory \"%1\"").arg(desk.native("Ulozene")),
        Button::Ok);
    desk.saveAs("320-857/2007");
    QVERIFY(!desk.jobs.isSaved());
    QVERIFY(!QFile::exists(desk.folder.file("zr.ini")));
    QCOMPARE(desk.ui().Gauge1->value(), 0);
    VERIFY_DIALOGS(desk.dialogs);
}

// Without a GP number, Yes fails the save, and New asks again; two such rounds are queued, then No
// ends the loop and clears the window.
void TestJobCommands::newAsksUntilSavedOrGivenUp()
{
    Desk desk;
    // An edit with no GP number, so every save attempt fails.
    desk.ui().Editcz1->setText("4");
    for (int round = 0; round < 2; ++round) {
        desk.dialogs.expect(Kind::Confirmation, notSaved, Button::Yes, askButtons);
        desk.dialogs.expect(Kind::Information, emptyGpNumber, Button::Ok, {Button::Ok});
    }
    desk.dialogs.expect(Kind::Confirmation, notSaved, Button::No, askButtons);
    desk.ui().Bitcis1->click();
    VERIFY_DIALOGS(desk.dialogs);
    QCOMPARE(desk.ui().Editcz1->text(), QString());
    // Cleared: nothing left to lose, so the next "Nový" asks nothing.
    QVERIFY(desk.jobs.isSaved());
    desk.ui().Bitcis1->click();
    QVERIFY(desk.jobsFolders().isEmpty());
    VERIFY_DIALOGS(desk.dialogs);
}

void TestJobCommands::unsavedJobIsOfferedBeforeItIsGivenUp_data()
{
    // One block of four rows per command; "close" stands for a caller of offerToSave.
    QTest::addColumn<QString>("command"); // "open", "open last", "new", "close"
    QTest::addColumn<Button>("answer");
    QTest::addColumn<QString>("gpNumber");
    // For close, whether offerToSave returned true; for the others, whether the window was cleared
    // or loaded.
    QTest::addColumn<bool>("goesOn");  // the command went on and gave up the edited job
    QTest::addColumn<bool>("written"); // the edited job was saved first

    // The bytes in name keep each command's text alive while addRow formats the row name with %s.
    for (const QString command : {"open", "open last", "new", "close"}) {
        const QByteArray name = command.toUtf8();
        QTest::addRow("%s: Yes saves first", name.constData())
            << command << Button::Yes << "7/2026" << true << true;
        // "Nový" asks again after a failed save; the others give up at once.
        QTest::addRow("%s: Yes, the save fails", name.constData())
            << command << Button::Yes << "" << false << false;
        QTest::addRow("%s: No gives the edits up", name.constData())
            << command << Button::No << "7/2026" << true << false;
        QTest::addRow("%s: Cancel keeps everything", name.constData())
            << command << Button::Cancel << "7/2026" << false << false;
    }
}

// Queues the answer to the confirmation, then clicks the command and checks what was written, what
// the window shows and the flag.
void TestJobCommands::unsavedJobIsOfferedBeforeItIsGivenUp()
{
    QFETCH(QString, command);
    QFETCH(Button, answer);
    QFETCH(QString, gpNumber);
    QFETCH(bool, goesOn);
    QFETCH(bool, written);

    Desk desk;
    Ui::TForm1& ui = desk.ui();
    // A sample file that is also the last job, so both open commands have something to load.
    desk.writeSample(sampleFile);
    desk.setLastJob(desk.native(sampleFile));
    // The GP number names Ulozene/7-2026.zpm if the edited job is saved first; the object text
    // makes the job edited.
    ui.Editcgp->setText(gpNumber);
    ui.Editobj->setText(QStringLiteral("parc. č. 1024/3"));

    desk.dialogs.expect(Kind::Confirmation, notSaved, answer, askButtons);
    // After the notice, only New asks again; the queued Cancel there ends its loop without going
    // on.
    if (answer == Button::Yes && gpNumber.isEmpty()) {
        desk.dialogs.expect(Kind::Information, emptyGpNumber, Button::Ok);
        if (command == "new")
            desk.dialogs.expect(Kind::Confirmation, notSaved, Button::Cancel, askButtons);
    }
    // Only open shows a file dialog, and only once the edited job has been given up or saved.
    if (goesOn && command == "open")
        desk.dialogs.expectOpenFile(desk.folder.file(sampleFile));

    bool wentOn = true;
    if (command == "open")
        ui.Bitotev->click();
    else if (command == "open last")
        ui.BitBtn1->click();
    else if (command == "new")
        ui.Bitcis1->click();
    else
        wentOn = desk.jobs.offerToSave();
    VERIFY_DIALOGS(desk.dialogs);

    QCOMPARE(QFile::exists(desk.folder.file("Ulozene/7-2026.zpm")), written);
    if (command == "close")
        QCOMPARE(wentOn, goesOn);
    else if (goesOn)
        QCOMPARE(ui.Editobj->text(),
                 command == "new" ? QString() : JobFixture::sampleLines().at(20));
    else
        QCOMPARE(ui.Editobj->text(), QStringLiteral("parc. č. 1024/3"));
    // Only closing leaves a given-up job in the window.
    QCOMPARE(desk.jobs.isSaved(), command == "close" ? written : goesOn);
}

// Loads the sample, sets controls outside the job, saves, then checks that New clears the job's
// fields, unticks its boxes, keeps the rest and returns to the first tab.
void TestJobCommands::newKeepsAndClears()
{
    Desk desk;
    Ui::TForm1& ui = desk.ui();
    const QStringList sample = JobFixture::sampleLines();
    JobFixture::setFields(*desk.form, sample);
    // Not part of the job, and left alone.
    ui.CheckBox21->setChecked(true);
    ui.Edit1->setText("Ing. Jiří Šťastný");
    ui.CheckBox1->setChecked(false);
    ui.CheckBox13->setChecked(true);
    ui.ComboBox2->setCurrentIndex(8);
    ui.Comboku->addItems({"Bohdalov", "Jiříkovice u Nového Veselí"});
    ui.Bitulo->click();
    QVERIFY(desk.jobs.isSaved());
    // "pouze návrh zobrazení změny" ticked: its coupling must not tick "celý ZPMZ" again.
    QVERIFY(ui.CheckBox7->isChecked());
    // Another tab is shown so New's return to TabSheet1 can be seen.
    ui.PageControl1->setCurrentWidget(ui.TabSheet3);

    ui.Bitcis1->click();

    // Fields whose lines New empties; every other job field is checked against the sample or its
    // cleared value.
    const QStringList cleared{"Editcku1",        "Editcku2", "Editcku3", "Editcku4", "Editcku5",
                              "Editcku6",        "Editcz1",  "Editcz2",  "Editcz3",  "Editcz4",
                              "Editcz5",         "Editzdp",  "Editcgp",  "Combodz",  "ComboKM",
                              "Combozam",        "Comboob",  "Comboku",  "Editobj",  "Editovereni",
                              "Editdatumovereni"};
    // Text fields in the list are empty, other job boxes read "NE", ComboBox3 goes back to item 0,
    // and all remaining fields keep the sample's line.
    for (int n = 1; n <= 67; ++n) {
        const QString name = JobFixture::fieldNames().at(n - 1);
        const QString value = JobFixture::fieldLine(*desk.form, name);
        if (cleared.contains(name))
            QVERIFY2(value.isEmpty(), qPrintable(name));
        else if (name.startsWith("CheckBox"))
            QCOMPARE(value, QStringLiteral("NE"));
        else if (name == "ComboBox3")
            QCOMPARE(value, QStringLiteral("0"));
        else
            QVERIFY2(value == sample.at(n - 1), qPrintable(name + " changed to " + value));
    }
    // The ticks themselves, including CheckBox7, which the sample had ticked.
    for (QCheckBox* box : {ui.CheckBox5, ui.CheckBox6, ui.CheckBox7, ui.CheckBox8, ui.CheckBox9,
                           ui.CheckBox10, ui.CheckBox11, ui.CheckBox19, ui.CheckBox20})
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    QCOMPARE(ui.ComboBox2->currentText(), QStringLiteral("5"));
    QVERIFY(ui.CheckBox21->isChecked());
    QCOMPARE(ui.Edit1->text(), QStringLiteral("Ing. Jiří Šťastný"));
    QVERIFY(!ui.CheckBox1->isChecked());
    QVERIFY(ui.CheckBox13->isChecked());
    // Comboku keeps its two added items although its text was cleared.
    QCOMPARE(ui.Comboku->count(), 2);
    QCOMPARE(ui.ComboKM->count(), 4);
    QCOMPARE(ui.PageControl1->currentWidget(), ui.TabSheet1);
    // New clears the purpose once.
    QCOMPARE(desk.purposeClears, 1);
    QVERIFY(desk.jobs.isSaved());
    VERIFY_DIALOGS(desk.dialogs);
}

// No to the confirmation, then a cancelled file dialog: the window, its tab, zr.ini and the region
// lists all stay as they were.
void TestJobCommands::openCancelledChangesNothing()
{
    Desk desk;
    desk.writeSample(sampleFile);
    desk.setLastJob("C:\\Zemlar\\ulozene\\jina.zpm");
    const QByteArray settings = desk.folder.read("zr.ini");
    desk.ui().Editcgp->setText("7/2014");
    desk.ui().PageControl1->setCurrentWidget(desk.ui().TabSheet2);

    desk.dialogs.expect(Kind::Confirmation, notSaved, Button::No, askButtons);
    // An empty path stands for the user cancelling the file dialog.
    desk.dialogs.expectOpenFile({});
    desk.ui().Bitotev->click();

    QCOMPARE(desk.folder.read("zr.ini"), settings);
    QCOMPARE(desk.ui().Editcgp->text(), QStringLiteral("7/2014"));
    QCOMPARE(desk.ui().PageControl1->currentWidget(), desk.ui().TabSheet2);
    QCOMPARE(desk.regionRestores, 0);
    // The single request opens in the jobs folder, filtered to *.zpm; here it carries no file
    // name.
    QCOMPARE(desk.dialogs.fileRequests.size(), 1);
    const Dialogs::FileRequest& request = desk.dialogs.fileRequests.first();
    QCOMPARE(request.title, QStringLiteral("Otevřít soubor"));
    QCOMPARE(request.filters, QStringList{"*.zpm"});
    QCOMPARE(request.directory, desk.folder.file("Ulozene"));
    QCOMPARE(request.fileName, QString());
    VERIFY_DIALOGS(desk.dialogs);
}

void TestJobCommands::valueLongerThanItsFieldIsNotCut_data()
{
    // A 1-based line of the sample, the length of the x's written there, and the field's label in
    // the warning (empty when the job opens).
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("field"); // empty: the job opens whole
    // 32 767 characters fit; 32 768 are refused, naming the field.
    QTest::newRow("GP number, as long as the field takes") << 13 << 32767 << "";
    QTest::newRow("GP number, a character more")
        << 13 << 32768 << "Číslo geometrického plánu (zakázky)";
    QTest::newRow("customer, far more") << 21 << 100000 << "Objednatel";
    QTest::newRow("territory, in its list's field") << 19 << 40000 << "Katastrální území";
}

// A value cut to the field's length would open as if unchanged and be saved
// back cut: such a job is refused, naming the field.
void TestJobCommands::valueLongerThanItsFieldIsNotCut()
{
    QFETCH(int, line);
    QFETCH(int, length);
    QFETCH(QString, field);
    Desk desk;
    const QString value(length, u'x');
    desk.writeSample("Ulozene/dlouha.zpm", {{line, value}});
    const QString path = desk.folder.file("Ulozene/dlouha.zpm");
    desk.dialogs.expectOpenFile(path);
    // The count is formatted with Czech grouping, the way the limit is written in the message.
    if (!field.isEmpty())
        desk.dialogs.expect(
            Kind::Warning,
            QStringLiteral("Zakázku „%1“ nelze otevřít celou.\nPole „%2“ má v souboru %3 znaků, "
                           "vejde se do něj nejvýše 32\u00a0767.\nZakázka nebyla otevřena, pole "
                           "zůstala beze změny.")
                .arg(QDir::toNativeSeparators(path), field,
                     QLocale(QLocale::Czech).toString(length)),
            Button::Ok);
    desk.ui().Bitotev->click();
    VERIFY_DIALOGS(desk.dialogs);
    // On refusal the field keeps its empty start, so its length is 0; otherwise the whole value is
    // there.
    const QString shown = JobFixture::fieldLine(*desk.form, JobFixture::fieldNames().at(line - 1));
    QCOMPARE(shown.size(), field.isEmpty() ? length : 0);
    // Only an applied open updates the last-job path.
    QCOMPARE(desk.lastJob() == desk.native("Ulozene/dlouha.zpm"), field.isEmpty());
}

void TestJobCommands::openAppliesAndRemembers()
{
    Desk desk;
    desk.writeSample(sampleFile);
    desk.writeSample("Ulozene/vadna.zpm", {{13, "999/2000"}, {22, "abc"}});

    desk.dialogs.expectOpenFile(desk.folder.file(sampleFile));
    desk.ui().Bitotev->click();
    const QStringList sample = JobFixture::sampleLines();
    // Every one of the 67 fields shows its line from the file.
    for (int n = 1; n <= 67; ++n)
        QCOMPARE(JobFixture::fieldLine(*desk.form, JobFixture::fieldNames().at(n - 1)),
                 sample.at(n - 1));
    QCOMPARE(desk.regionRestores, 1);
    QCOMPARE(desk.lastJob(), desk.native(sampleFile));
    // The window holds the job as its file does.
    QVERIFY(desk.jobs.isSaved());

    // A broken file changes no field: it is checked whole first, the user is
    // told which file and line, and the last-job path stays.
    desk.dialogs.expectOpenFile(desk.folder.file("Ulozene/vadna.zpm"));
    desk.dialogs.expect(
        Dialogs::Kind::Warning,
        QStringLiteral("Soubor „%1“, řádek 22: počet vyhotovení „abc“ není celé číslo.\n"
                       "Zakázka nebyla otevřena, pole zůstala beze změny.")
            .arg(desk.native("Ulozene/vadna.zpm")),
        Dialogs::Button::Ok);
    desk.ui().Bitotev->click();
    // The second file dialog is preset with the remembered last job.
    QCOMPARE(desk.dialogs.fileRequests.last().fileName, desk.native(sampleFile));
    QCOMPARE(desk.ui().Editcgp->text(), sample.at(12));
    QCOMPARE(desk.lastJob(), desk.native(sampleFile));
    QCOMPARE(desk.regionRestores, 1);
    VERIFY_DIALOGS(desk.dialogs);
}

void TestJobCommands::openLastDoesNothingWithoutItsFile_data()
{
    QTest::addColumn<bool>("savedThenDeleted");
    QTest::newRow("first start") << false;
    QTest::newRow("last job file deleted") << true;
}

// With no zr.ini (first start) or a last-job file that was removed, open last shows no box at all,
// not even the not-saved confirmation, and changes nothing.
void TestJobCommands::openLastDoesNothingWithoutItsFile()
{
    QFETCH(bool, savedThenDeleted);
    Desk desk;
    Ui::TForm1& ui = desk.ui();
    if (savedThenDeleted) {
        desk.saveAs("320-857/2007");
        QVERIFY(QFile::remove(desk.folder.file(sampleFile)));
    }
    const QByteArray settings = desk.folder.read("zr.ini");
    // A fresh folder has no zr.ini; the check below makes sure open last does not create one.
    const bool settingsExist = QFile::exists(desk.folder.file("zr.ini"));
    ui.Editcgp->setText("7/2014");
    // Ticked boxes that an applied open would change.
    ui.CheckBox7->setChecked(true);
    ui.CheckBox6->setChecked(true);

    ui.BitBtn1->click();

    QCOMPARE(ui.Editcgp->text(), QStringLiteral("7/2014"));
    QVERIFY(ui.CheckBox7->isChecked());
    QVERIFY(ui.CheckBox6->isChecked());
    QVERIFY(!ui.CheckBox5->isChecked());
    QCOMPARE(QFile::exists(desk.folder.file("zr.ini")), settingsExist);
    QCOMPARE(desk.folder.read("zr.ini"), settings);
    QCOMPARE(desk.regionRestores, 0);
    QVERIFY(desk.dialogs.shown.isEmpty()); // no box at all
    VERIFY_DIALOGS(desk.dialogs);
}

void TestJobCommands::openLastUnticksBeforeTheApply_data()
{
    QTest::addColumn<bool>("last");
    QTest::addColumn<bool>("wholeRecordTicked");
    // The file stores "NE" for both electronic-form boxes while "pouze návrh"
    // is ticked. Open unticks it in the apply, whose coupling then ticks
    // "celý ZPMZ"; Open last has unticked it before, so the apply unticks
    // "celý ZPMZ" last.
    QTest::newRow("open") << false << true;
    QTest::newRow("open last") << true << false;
}

void TestJobCommands::openLastUnticksBeforeTheApply()
{
    QFETCH(bool, last);
    QFETCH(bool, wholeRecordTicked);
    Desk desk;
    Ui::TForm1& ui = desk.ui();
    desk.writeSample(sampleFile, {{23, "NE"}, {25, "NE"}});
    ui.CheckBox7->setChecked(true);
    QVERIFY(!ui.CheckBox5->isChecked());

    desk.dialogs.expect(Kind::Confirmation, notSaved, Button::No, askButtons);
    if (last) {
        desk.setLastJob(desk.native(sampleFile));
        ui.BitBtn1->click();
    } else {
        desk.dialogs.expectOpenFile(desk.folder.file(sampleFile));
        ui.Bitotev->click();
    }

    QCOMPARE(ui.Editcgp->text(), QStringLiteral("320-857/2007"));
    QVERIFY(!ui.CheckBox7->isChecked());
    QCOMPARE(ui.CheckBox5->isChecked(), wholeRecordTicked);
    // The box's caption follows its tick as "ANO" or "NE".
    QCOMPARE(ui.CheckBox5->text(), wholeRecordTicked ? QStringLiteral("ANO") : "NE");
    QCOMPARE(desk.lastJob(), desk.native(sampleFile));
    QCOMPARE(desk.regionRestores, 1);
    VERIFY_DIALOGS(desk.dialogs);
}

void TestJobCommands::deleteSaved_data()
{
    // The folder name to create ("" for none), the answer to the confirmation, and the result
    // box's kind and text ("" when no result box is shown).
    QTest::addColumn<QString>("existing");
    QTest::addColumn<Button>("answer");
    QTest::addColumn<Kind>("resultKind");
    QTest::addColumn<QString>("result");
    QTest::newRow("answered No") << "Ulozene" << Button::No << Kind::Information << "";
    QTest::newRow("no folder") << "" << Button::Ok << Kind::Warning << "Nelze smazat.";
    QTest::newRow("with a folder") << "Ulozene" << Button::Ok << Kind::Information << "Smazáno.";
    QTest::newRow("lower-case folder")
        << "ulozene" << Button::Ok << Kind::Information << "Smazáno.";
}

void TestJobCommands::deleteSaved()
{
    QFETCH(QString, existing);
    QFETCH(Button, answer);
    QFETCH(Kind, resultKind);
    QFETCH(QString, result);
    Desk desk;
    if (!existing.isEmpty()) {
        desk.writeSample(existing + "/320-857-2007.zpm");
        // A file in a subfolder, so a successful delete must remove the whole tree.
        desk.folder.write(existing + "/starsi/1-2014.zpm", "x\r\n");
    }
    desk.setLastJob(desk.native(sampleFile));
    desk.ui().Editcgp->setText("7/2014");

    // The delete confirmation offers No and Ok.
    desk.dialogs.expect(Kind::Confirmation, deleteAll, answer, {Button::No, Button::Ok});
    if (!result.isEmpty())
        desk.dialogs.expect(resultKind, result, Button::Ok, {Button::Ok});
    desk.ui().Bitsmaz->click();
    VERIFY_DIALOGS(desk.dialogs);

    const bool kept = answer != Button::Ok;
    QCOMPARE(QFileInfo::exists(desk.folder.file(existing + "/320-857-2007.zpm")),
             !existing.isEmpty() && kept);
    // The jobs folder is gone whenever the delete went ahead.
    QCOMPARE(desk.jobsFolders().isEmpty(), existing.isEmpty() || !kept);
    // zr.ini survives a delete, and the fields are not touched.
    QVERIFY(QFile::exists(desk.folder.file("zr.ini")));
    QCOMPARE(desk.ui().Editcgp->text(), QStringLiteral("7/2014"));
}

// After the folder is deleted, the next save creates it again as "Ulozene" and writes the job
// without an overwrite question.
void TestJobCommands::saveAfterDeleteSaved()
{
    Desk desk;
    desk.saveAs("320-857/2007");
    desk.dialogs.expect(Kind::Confirmation, deleteAll, Button::Ok);
    desk.dialogs.expect(Kind::Information, "Smazáno.", Button::Ok);
    desk.ui().Bitsmaz->click();
    QVERIFY(desk.jobsFolders().isEmpty());

    desk.ui().Bitulo->click();
    QCOMPARE(desk.jobsFolders(), QStringList{"Ulozene"});
    QVERIFY(QFile::exists(desk.folder.file(sampleFile)));
    QVERIFY(desk.jobs.isSaved());
    VERIFY_DIALOGS(desk.dialogs);
}

QTEST_MAIN(TestJobCommands)
#include "tst_jobcommands.moc"
