/*
 * Tests the program's command line at two levels: CommandLine::parse as a plain function, and the
 * built program started with QProcess. The program is started alone without a display, and as a
 * second start beside a running one. For the hand-over tests the test process claims the Startup
 * itself and builds a Zemlar, so the running side is in this process and its scripted dialogs can
 * be checked. The second start is a copy of the program in the test's folder. initTestCase sets
 * XDG_RUNTIME_DIR to a private temporary folder before any start, so the test and the programs it
 * starts share that folder.
 */
#include "commandline.h"
#include "jobcommands.h"
#include "jobfixture.h"
#include "scripteddialogs.h"
#include "settingsfile.h"
#include "startup.h"
#include "testfolder.h"
#include "tform1.h"
#include "ui_tform1.h"
#include "version.h"
#include "zemlar.h"

#include <QProcess>
#include <QtTest>

using Action = CommandLine::Action;
using Kind = Dialogs::Kind;
using Button = Dialogs::Button;

// Declared so that Action and Button can be columns of test data and be compared by QCOMPARE.
Q_DECLARE_METATYPE(CommandLine::Action)
Q_DECLARE_METATYPE(Dialogs::Button)

namespace {

const QString notSaved = QStringLiteral("Zakázka není uložena,uložit?");

// The program itself, copied into a test's program folder so that its
// settings and jobs land there.
QString copyProgramInto(const TestFolder& folder)
{
    const QString copy = folder.file(QStringLiteral("zemlar"));
    QFile::copy(QStringLiteral(ZEMLAR_PROGRAM), copy);
    return copy;
}

QString lastJob(const TestFolder& folder)
{
    // Empty until the program has written zr.ini, so the polling checks below keep retrying
    // instead of failing on a missing file.
    if (!QFile::exists(folder.file("zr.ini")))
        return {};
    SettingsFile settings(folder.file("zr.ini"));
    // The last job remembered in zr.ini; empty when none is remembered.
    return settings.readText(Settings::Posledni, {});
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void commandLineNeedsNoScreen_data();
    void commandLineNeedsNoScreen();
    void jobFileOpensAtStart();
    void openFromOutside_data();
    void openFromOutside();
    void secondStartHandsTheJobOver_data();
    void secondStartHandsTheJobOver();
    void jobHandedOverDuringTheStartsBoxOpens();
    void secondStartWithoutJobBringsTheWindowForward();

private:
    // The runtime folder of the test and of the programs it starts.
    QTemporaryDir m_runtime;
};

void TestCommandLine::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    // Owner-only access, as the XDG base directory rules require of a runtime folder.
    QFile::setPermissions(m_runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Set once for the whole test case; every program started later inherits it through the
    // environment.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program's name
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("jobFile");
    QTest::addColumn<QString>("error");

    // The working folder handed to parse; a relative job file is resolved against it.
    const QString here = QStringLiteral("/home/geodet/zakázky");
    QTest::newRow("nothing") << QStringList{} << Action::Run << QString() << QString();
    QTest::newRow("a job, relative")
        << QStringList{"257-2026.zpm"} << Action::Run << here + "/257-2026.zpm" << QString();
    // The absolute path is normalised, so the parent step is removed.
    QTest::newRow("a job, absolute") << QStringList{"/mnt/data/Ulozene/../x.zpm"} << Action::Run
                                     << "/mnt/data/x.zpm" << QString();
    // A file address is percent-decoded into a local path.
    QTest::newRow("a job as a file address")
        << QStringList{"file:///home/geodet/Plo%C5%A1n%C3%A1%20zm%C4%9Bna.zpm"} << Action::Run
        << QStringLiteral("/home/geodet/Plošná změna.zpm") << QString();
    QTest::newRow("a job as a file address of this computer")
        << QStringList{"file://localhost/home/geodet/a.zpm"} << Action::Run
        << QStringLiteral("/home/geodet/a.zpm") << QString();
    // Qt's own options, with or without a value, are skipped, and the job after them is still
    // found.
    QTest::newRow("Qt's own options")
        << QStringList{"-platform", "offscreen", "--style=fusion", "-reverse", "a.zpm"}
        << Action::Run << here + "/a.zpm" << QString();
    QTest::newRow("--help") << QStringList{"--help"} << Action::Help << QString() << QString();
    // Help wins wherever it stands, and the job given beside it is dropped.
    QTest::newRow("-h after a job")
        << QStringList{"a.zpm", "-h"} << Action::Help << QString() << QString();
    QTest::newRow("help wins over an unknown option")
        << QStringList{"--nic", "--help"} << Action::Help << QString() << QString();
    QTest::newRow("--version") << QStringList{"--version"} << Action::Version << QString()
                               << QString();
    QTest::newRow("-v") << QStringList{"-v"} << Action::Version << QString() << QString();
    // An unknown option is an error even when a job is also given.
    QTest::newRow("unknown option") << QStringList{"--tisk", "a.zpm"} << Action::Error << QString()
                                    << QStringLiteral("Neznámá volba „--tisk“.");
    QTest::newRow("two jobs") << QStringList{"a.zpm", "b.zpm"} << Action::Error << QString()
                              << QStringLiteral(
                                     "Zemlar otevře najednou jen jednu zakázku, zadáno jich je 2.");
    // After -- every argument is a file, even one that looks like an option.
    QTest::newRow("a job named like an option, after --")
        << QStringList{"--", "--help.zpm"} << Action::Run << here + "/--help.zpm" << QString();
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, jobFile);
    QFETCH(QString, error);
    // The program's name goes first, as argv[0] does, so that parse skips it.
    const CommandLine line = CommandLine::parse(QStringList{"zemlar"} + arguments,
                                                QStringLiteral("/home/geodet/zakázky"));
    QCOMPARE(line.action, action);
    QCOMPARE(line.jobFile, jobFile);
    QCOMPARE(line.error, error);
}

void TestCommandLine::commandLineNeedsNoScreen_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // Every refusal ends with this hint after its own message.
    const QString help = QStringLiteral("Nápovědu vypíše „zemlar --help“.\n");
    // Errors end with status 2 and print nothing to standard output; help and version end with 0.
    QTest::newRow("--help") << QStringList{"--help"} << 0
                            << "Použití: zemlar [VOLBA] [ZAKÁZKA.zpm]\n"
                            << QString();
    QTest::newRow("-h") << QStringList{"-h"} << 0
                        << "  -v, --version  vypíše verzi programu a skončí\n"
                        << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << QStringLiteral("Zemlar %1\n").arg(programVersion()) << QString();
    QTest::newRow("an unknown option")
        << QStringList{"--tisk"} << 2 << QString() << "Neznámá volba „--tisk“.\n" + help;
    QTest::newRow("an unknown option after Qt's own")
        << QStringList{"-platform", "offscreen", "--bogus"} << 2 << QString()
        << "Neznámá volba „--bogus“.\n" + help;
    QTest::newRow("two jobs") << QStringList{"a.zpm", "b.zpm"} << 2 << QString()
                              << "Zemlar otevře najednou jen jednu zakázku, zadáno jich je 2.\n" +
                                     help;
}

// Asked in a terminal, the program answers and ends, and refuses what it
// cannot do, where no window can open at all (no display: Qt's own start
// would end the program).
void TestCommandLine::commandLineNeedsNoScreen()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A UTF-8 locale makes the program's output decode correctly with fromUtf8 below.
    environment.insert("LANG", "C.UTF-8");
    // With both displays removed and xcb forced, any attempt to open a window would fail, so these
    // answers must come before the GUI starts.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZEMLAR_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString printed = QString::fromUtf8(program.readAllStandardOutput());
    const QString complained = QString::fromUtf8(program.readAllStandardError());
    // An empty expected output means the program must print nothing at all to standard output.
    if (out.isEmpty())
        QCOMPARE(printed, QString());
    else
        QVERIFY2(printed.contains(out), qPrintable(printed));
    // Contained, not last: a sanitizer build reports its summary after it.
    if (!err.isEmpty())
        QVERIFY2(complained.contains(err), qPrintable(complained));
}

// "zemlar JOB.zpm" opens the job as "Otevřít" does, which remembers it as
// the last job.
void TestCommandLine::jobFileOpensAtStart()
{
    TestFolder folder;
    folder.copyShippedData();
    const QString program = copyProgramInto(folder);
    folder.writeLines("zakazky/320-857-2007.zpm", JobFixture::sampleLines());

    QProcess zemlar;
    // Started from the jobs folder with a relative name, so the program has to resolve it against
    // its working folder.
    zemlar.setWorkingDirectory(folder.file("zakazky"));
    zemlar.start(program, {"320-857-2007.zpm"});
    QVERIFY(zemlar.waitForStarted());
    // zr.ini naming the job is the sign, seen from outside, that the job was opened; it is polled
    // for up to 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(lastJob(folder), folder.file("zakazky/320-857-2007.zpm"), 20000);
    // Opening the job does not end the program; it keeps running until terminated.
    QCOMPARE(zemlar.state(), QProcess::Running);
    zemlar.terminate();
    QVERIFY(zemlar.waitForFinished(10000));
}

void TestCommandLine::openFromOutside_data()
{
    QTest::addColumn<QString>("file");  // in the test's folder
    QTest::addColumn<bool>("edited");   // the window holds unsaved edits
    QTest::addColumn<Button>("answer"); // to the save question
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("opened");

    QTest::newRow("a job") << "Ulozene/320-857-2007.zpm" << false << Button::Ok << QString()
                           << true;
    QTest::newRow("edits given up")
        << "Ulozene/320-857-2007.zpm" << true << Button::No << QString() << true;
    // Cancel keeps the edits, so the job is not opened.
    QTest::newRow("edits kept") << "Ulozene/320-857-2007.zpm" << true << Button::Cancel << QString()
                                << false;
    // %1 is filled with the native path below; the message is matched by its prefix only.
    QTest::newRow("no such file") << "Ulozene/neni.zpm" << true << Button::Ok
                                  << "Soubor zakázky „%1“ nebyl nalezen." << false;
    // An empty file is refused as an incomplete job.
    QTest::newRow("no job") << "Ulozene/prazdna.zpm" << false << Button::Ok
                            << "Soubor „%1“ není celá zakázka: končí řádkem 0" << false;
}

// From outside, a job goes through the same checks as one chosen in "Otevřít".
void TestCommandLine::openFromOutside()
{
    QFETCH(QString, file);
    QFETCH(bool, edited);
    QFETCH(Button, answer);
    QFETCH(QString, message);
    QFETCH(bool, opened);

    TestFolder folder;
    folder.copyShippedData();
    folder.writeLines("Ulozene/320-857-2007.zpm", JobFixture::sampleLines());
    folder.write("Ulozene/prazdna.zpm", "");
    ScriptedDialogs dialogs;
    Zemlar zemlar(folder.programFolder(), dialogs);
    Ui::TForm1& ui = zemlar.form1().controls();
    if (edited)
        ui.Editobj->setText(QStringLiteral("parc. č. 1024/3"));

    // The save question is expected only with edits and a file that exists: a missing file is
    // refused before the question.
    if (edited && message.isEmpty())
        dialogs.expect(Kind::Confirmation, notSaved, answer);
    const QString path = folder.file(file);
    if (!message.isEmpty())
        dialogs.expectPrefix(Kind::Warning, message.arg(QDir::toNativeSeparators(path)));
    zemlar.openFromOutside(path);
    VERIFY_DIALOGS(dialogs);
    QCOMPARE(ui.Editcgp->text(), opened ? QStringLiteral("320-857/2007") : QString());
    // Polled, because the title may change only after the event loop runs; a star marks the
    // unsaved new job whose edits were kept.
    QTRY_COMPARE(zemlar.form1().windowTitle(),
                 opened   ? QStringLiteral("Zemlar 3.00 – 320-857-2007.zpm")
                 : edited ? QStringLiteral("Zemlar 3.00 – nová zakázka*")
                          : QStringLiteral("Zemlar 3.00"));
}

void TestCommandLine::secondStartHandsTheJobOver_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("opened");
    QTest::newRow("to a window without edits") << false << true;
    QTest::newRow("to a window whose edits are kept") << true << false;
}

// A second start with a job file hands it to the program running on the same
// folder and ends; the running one opens it as "Otevřít" does.
void TestCommandLine::secondStartHandsTheJobOver()
{
    QFETCH(bool, edited);
    QFETCH(bool, opened);
    TestFolder folder;
    folder.copyShippedData();
    const QString program = copyProgramInto(folder);
    folder.writeLines("zakazky/320-857-2007.zpm", JobFixture::sampleLines());

    // This test is the running program, started as the program starts.
    Startup startup(folder.programFolder().userPath());
    QCOMPARE(startup.claim({}), Startup::Claim::Ours);
    ScriptedDialogs dialogs;
    Zemlar zemlar(folder.programFolder(), dialogs);
    zemlar.form1().show();
    // From here on, jobs handed over by later starts go to this Zemlar; the window is shown first.
    startup.deliverTo(zemlar, {});
    Ui::TForm1& ui = zemlar.form1().controls();
    if (edited) {
        ui.Editobj->setText(QStringLiteral("parc. č. 1024/3"));
        // Cancel keeps the edits, so the handed-over job must not open.
        dialogs.expect(Kind::Confirmation, notSaved, Button::Cancel);
    }

    QProcess second;
    second.setWorkingDirectory(folder.file("zakazky"));
    second.start(program, {"320-857-2007.zpm"});
    // The second start hands the job over and ends on its own, with status 0 even when the job is
    // not opened.
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // Polled, because the running side handles the hand-over in its event loop while the test
    // waits.
    QTRY_COMPARE(dialogs.shown.size(), edited ? 1 : 0);
    QTRY_COMPARE(ui.Editcgp->text(), opened ? QStringLiteral("320-857/2007") : QString());
    // The job is remembered only when it opened; kept edits leave no last job.
    QCOMPARE(lastJob(folder), opened ? folder.file("zakazky/320-857-2007.zpm") : QString());
    VERIFY_DIALOGS(dialogs);
}

namespace {

// Runs another start of the program while the box is open, as a user who
// double-clicks a job while the first start still asks something.
class StartDuringBox : public ScriptedDialogs
{
public:
    // Set before the first box is shown; show starts this program with these arguments from this
    // folder.
    QString program;
    QStringList arguments;
    QString folder;
    int exitCode = -1;

    // Runs the second start to its end while the box is open, pumping events with qWait so the
    // first start can answer it, then answers the box as scripted.
    Button show(const Box& box) override
    {
        QProcess second;
        second.setWorkingDirectory(folder);
        second.start(program, arguments);
        QDeadlineTimer deadline(20000);
        while (second.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(20);
        // A crash is recorded as -1, so it never passes as a clean exit.
        exitCode = second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
        return ScriptedDialogs::show(box);
    }
};

} // namespace

// A job handed over while the start shows its first box (a logo of the
// Windows program, on a drive Linux does not have) opens once the window is
// there: the start listens before it shows anything.
void TestCommandLine::jobHandedOverDuringTheStartsBoxOpens()
{
    TestFolder folder;
    folder.copyShippedData();
    // The logo path is on a Windows drive that does not exist on Linux, so the start shows the
    // missing-logo warning.
    folder.writeLines("zr.ini", {"[Nastaveni]", "Logo2=C:\\Zemlar\\loga\\desky.bmp"});
    folder.writeLines("zakazky/320-857-2007.zpm", JobFixture::sampleLines());
    StartDuringBox dialogs;
    dialogs.program = copyProgramInto(folder);
    dialogs.arguments = {"320-857-2007.zpm"};
    dialogs.folder = folder.file("zakazky");
    dialogs.expectPrefix(Kind::Warning, QStringLiteral("Soubor s logem nenalezen!"));

    Startup startup(folder.programFolder().userPath());
    QCOMPARE(startup.claim({}), Startup::Claim::Ours);
    // The warning box appears inside this constructor, before any window is shown, so the second
    // start runs while no window exists yet.
    Zemlar zemlar(folder.programFolder(), dialogs);
    VERIFY_DIALOGS(dialogs);
    // The second start handed the job over and ended cleanly while the box was still open.
    QCOMPARE(dialogs.exitCode, 0);
    zemlar.form1().show();
    // The job held since the box is delivered only now and opens in the shown window.
    startup.deliverTo(zemlar, {});
    QTRY_COMPARE(zemlar.form1().controls().Editcgp->text(), QStringLiteral("320-857/2007"));
    QCOMPARE(lastJob(folder), folder.file("zakazky/320-857-2007.zpm"));
}

// A second start without a job brings the running window forward, even from
// the task bar, and says nothing.
void TestCommandLine::secondStartWithoutJobBringsTheWindowForward()
{
    TestFolder folder;
    folder.copyShippedData();
    const QString program = copyProgramInto(folder);
    Startup startup(folder.programFolder().userPath());
    QCOMPARE(startup.claim({}), Startup::Claim::Ours);
    ScriptedDialogs dialogs;
    Zemlar zemlar(folder.programFolder(), dialogs);
    // Minimised first, so the test can show that a second start brings the window back; polled
    // until the window reports it.
    zemlar.form1().showMinimized();
    startup.deliverTo(zemlar, {});
    QTRY_VERIFY(zemlar.form1().isMinimized());

    QProcess second;
    // No job and no working folder: the second start only has the running window brought forward.
    second.start(program, {});
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // The running window is no longer minimised and stays visible, and no box was shown.
    QTRY_VERIFY(!zemlar.form1().isMinimized());
    QVERIFY(zemlar.form1().isVisible());
    VERIFY_DIALOGS(dialogs);
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
