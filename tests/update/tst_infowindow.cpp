/*
 * Tests the Info window's update check against a local HTTP server, a scripted dialog double and a
 * temporary program folder. Fixture ties these together: it writes zr.ini so the check goes to the
 * server, serves the version file with or without a signature from a fresh ReleaseKey, and turns a
 * Script of Steps into dialog expectations. Each test builds TForm6, or the whole program through
 * Program, on that fixture and clicks the check button. It then reads the status line, progress
 * bar, settings, downloads folder and the double's records right after the click, so the check
 * must have ended by the time the click returns.
 */
#include "jobcommands.h"
#include "linefile.h"
#include "localhttpserver.h"
#include "peakmemory.h"
#include "releasekey.h"
#include "scripteddialogs.h"
#include "settingsfile.h"
#include "testfolder.h"
#include "tform1.h"
#include "tform6.h"
#include "ui_tform1.h"
#include "ui_tform6.h"
#include "updateserver.h"
#include "zemlar.h"

#include <QAccessible>
#include <QCryptographicHash>
#include <QDir>
#include <QTimer>
#include <QtTest>

using Kind = Dialogs::Kind;
using Button = Dialogs::Button;

namespace {

// The status line's text at rest, and again after a check that ends without an error.
const QString credit = QStringLiteral("Zemlar 3.00");
const QString connectionFailed =
    QStringLiteral("Spojení selhalo, zkontrolujte internetové připojení");
const QString downloadFailed = QStringLiteral("Stažení souboru se nezdařilo!");
const QString notFound = QStringLiteral("Novější verze programu na webu nebyla nelezena.");
const QString downloaded = QStringLiteral("Soubor stažen, spustit instalaci?");
const QString overwrite = QStringLiteral("Soubor již na disku existuje, přepsat ?");
const QString ending = QStringLiteral("Stavající verze programu bude ukončena!");
const QString unsaved = QStringLiteral("Zakázka není uložena, uložit?");
const QString logoMissing = QStringLiteral("Soubor s logem nenalezen!");
const QString tooLarge =
    QStringLiteral("Soubor na serveru je větší, než je přípustné; stahování bylo přerušeno.");
const QString tooSlow =
    QStringLiteral("Server posílal data příliš pomalu; stahování bylo přerušeno.");
const QString redirected =
    QStringLiteral("Server přesměroval stahování na jinou adresu, stahování bylo odmítnuto.");
const QString noChecksum = QStringLiteral(
    "Soubor s verzí neuvádí kontrolní součet instalátoru, aktualizace byla odmítnuta.");
const QString notSigned =
    QStringLiteral("Soubor s verzí není podepsán, aktualizace byla odmítnuta.");
const QString badSignature =
    QStringLiteral("Podpis souboru s verzí nesouhlasí, aktualizace byla odmítnuta.");

// A few marker bytes followed by 200000 filler bytes, so a transfer that breaks or stalls after
// 70000 or 80000 bytes stops well short of the end.
const QByteArray installer = QByteArray("MZ new installer ") + QByteArray(200000, 'n');

// The question asked when the server has a newer version; offer("3.10", "3.02") names 3.10 as the
// server's version and 3.02 as the installed one.
QString offer(const QString& server, const QString& installed)
{
    return QStringLiteral("Na webu je k dispozici nová verze %1, Vaše verze je %2, chcete "
                          "stáhnout novější verzi?")
        .arg(server, installed);
}

// Builds the bytes of a version file with a [Programy] section and a ZRS line; extra, when not
// empty, is added as one more line, such as a checksum or a page address.
QByteArray versionFile(const QString& zrs, const QString& extra = {})
{
    QStringList lines{"[Programy]", "ZRS=" + zrs};
    if (!extra.isEmpty())
        lines << extra;
    return LineFile::joinLines(lines);
}

QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A version file naming the installer's checksum, as a release has it.
QByteArray releaseFile(const QString& zrs)
{
    // The checksum is taken over the very installer bytes the server hands out, so a whole
    // download matches it.
    return versionFile(zrs, "SHA256=" + sha256(installer));
}

// One step the user is expected to meet, in a row of a table.
struct Step
{
    enum What
    {
        Box,
        Save // the save dialog; text is the file name chosen in the downloads folder, or empty
    } what;
    Kind kind = Kind::Information;
    QString text;
    Button answer = Button::Ok;
};
using Script = QList<Step>;

Step box(Kind kind, const QString& text, Button answer = Button::Ok)
{
    return {Step::Box, kind, text, answer};
}
Step save(const QString& name)
{
    return {Step::Save, Kind::Information, name, Button::Ok};
}

// The scripted dialogs, also noting how the installer was started.
class Dialogs6 : public ScriptedDialogs
{
public:
    // Reads the program file at the moment it is started, together with the current folder, so the
    // test sees what was on disk then; the base class then records the command line and reports
    // success.
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory) override
    {
        started = program;
        startArguments = arguments;
        startFolder = workingDirectory;
        startCurrent = QDir::currentPath();
        QFile file(program);
        startedExecutable = file.permissions().testFlag(QFile::ExeOwner);
        startedBytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return ScriptedDialogs::startProgram(program, arguments, workingDirectory);
    }
    QString started;
    QStringList startArguments;
    QString startFolder;
    QString startCurrent;
    bool startedExecutable = false;
    QByteArray startedBytes;
};

// A program folder whose settings name the installed version and point the
// check at the local server, and a downloads folder beside it.
struct Fixture
{
    TestFolder folder;
    LocalHttpServer http;
    Dialogs6 dialogs;
    QByteArray settings;
    ReleaseKey key; // the tests' stand-in for the maker's release key

    // A null installed leaves out the ZRS line, and an empty server sends the check to this
    // fixture's own server. settings keeps the exact bytes written, so a test can tell whether
    // zr.ini was rewritten at all.
    explicit Fixture(const QString& installed, const QString& server = {})
    {
        QStringList lines{"[Programy]"};
        if (!installed.isNull())
            lines << "ZRS=" + installed;
        lines << "Server=" + (server.isEmpty() ? http.base().toString() : server);
        settings = LineFile::joinLines(lines);
        folder.write("zr.ini", settings);
        // The downloads folder has to exist before a save answer can name a file inside it.
        QDir(folder.path()).mkpath("stazene");
    }
    QString download(const QString& name) const { return folder.file("stazene/" + name); }
    // The version file and, unless told otherwise, its signature by the release key.
    void serveVersion(const QByteArray& bytes, bool signedToo = true)
    {
        // The signature is made over exactly the bytes served, so any change to either one fails
        // verification.
        http.answer(UpdateServer::versionFilePath, LocalHttpServer::file(bytes));
        if (signedToo)
            http.answer(UpdateServer::versionSignaturePath, LocalHttpServer::file(key.sign(bytes)));
    }
    // The way of a Windows installer, trusting the release key, with the
    // deadlines and caps shortened for a test.
    void chooseInstallerWay(TForm6& form) const
    {
        form.setUpdateWay(TForm6::UpdateWay::DownloadInstaller);
        form.setTrustedKey(key.publicKey());
        // Each pair is a byte cap and a time in milliseconds, for example 64 * 1024 bytes and 3000
        // ms, so a test that hits a limit ends within seconds.
        form.setTransferLimits({{64 * 1024, 3000}, {1024, 3000}, {1024 * 1024, 6000}});
    }
    void script(const Script& steps)
    {
        for (const Step& step : steps) {
            // Save steps become answers of the save dialog in the downloads folder; an empty name
            // stays empty, which the double returns as a cancel.
            if (step.what == Step::Save)
                dialogs.expectSaveFile(step.text.isEmpty() ? QString() : download(step.text));
            else
                dialogs.expect(step.kind, step.text, step.answer);
        }
    }
    QString storedVersion()
    {
        SettingsFile file(folder.file("zr.ini"));
        // Reads ZRS back from zr.ini and gives "(none)" when the key is absent.
        return file.readText(Settings::ZRS, "(none)");
    }
};

struct Outcome
{
    QString status;
    bool red = false;
    int progress = 0;
};

QStringList filesIn(const QString& path)
{
    // Hidden files are listed too, so a leftover temporary download would show up in the count.
    return QDir(path).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

// Registers Script so it can serve as a QtTest data column.
Q_DECLARE_METATYPE(Script)

class TestInfoWindow : public QObject
{
    Q_OBJECT
private slots:
    void windowAtRest();
    void check_data();
    void check();
    void versionFileReplacesTheOldCopy();
    void unwritableVersionCopyIsReportedNotBlamedOnTheNetwork();
    void windowStaysResponsiveAndClosingEndsTheDownload();
    void installerWayTrustsOnlyWhatIsSigned_data();
    void installerWayTrustsOnlyWhatIsSigned();
    void newerVersionOpensTheDownloadPage_data();
    void newerVersionOpensTheDownloadPage();
    void statusLineReachesScreenReaders();
    void handOver_data();
    void handOver();
    void timerClosesTheProgramOnceTheJobIsSaved();
    void endlessVersionFileEndsWithinItsLimits_data();
    void endlessVersionFileEndsWithinItsLimits();
};

// Checks the window before any check has run: its layout and texts, the idle timer, the save
// dialog's settings, and the update way chosen for the platform.
void TestInfoWindow::windowAtRest()
{
    Fixture f("3.01");
    TForm6 form(f.folder.programFolder(), f.dialogs);
    auto& ui = form.controls();
    QCOMPARE(form.windowTitle(), QStringLiteral("Info, update"));
    QCOMPARE(form.size(), QSize(233, 124));
    QCOMPARE(ui.Zjistitnawebunovuverzi->text(), QStringLiteral("Zjistit novou verzi"));
    QCOMPARE(ui.Label1->text(), credit);
    QCOMPARE(ui.Gauge1->minimum(), 0);
    QCOMPARE(ui.Gauge1->maximum(), 100);
    QCOMPARE(ui.Gauge1->value(), 0);
    QVERIFY(ui.Label4->isHidden());
    QCOMPARE(ui.Label4->text(), QStringLiteral("3.02"));
    // The running program's version, whatever an earlier check stored (3.01 here).
    QCOMPARE(form.installedVersion(), QStringLiteral("3.02"));
    QVERIFY(!form.Timer1().isActive());
    QCOMPARE(form.Timer1().interval(), 1000);
    const Dialogs::FileRequest& dialog = form.saveDialog();
    QCOMPARE(dialog.title, QStringLiteral("Uložit"));
    QCOMPARE(dialog.filters, QStringList{"*.exe"});
    QCOMPARE(dialog.defaultSuffix, QStringLiteral("exe"));
    QCOMPARE(dialog.fileName, QStringLiteral("zemlar.exe"));
    QVERIFY(!dialog.confirmOverwrite);

    // The way follows the system the program was built for.
#ifdef Q_OS_WIN
    QCOMPARE(TForm6::platformWay(), TForm6::UpdateWay::DownloadInstaller);
#else
    QCOMPARE(TForm6::platformWay(), TForm6::UpdateWay::OpenDownloadPage);
#endif
}

// Each row is one run of the check: what zr.ini and the server hold, which dialogs the user meets
// and how they are answered, and what the window, zr.ini and the downloads folder show afterwards.
void TestInfoWindow::check_data()
{
    QTest::addColumn<QString>("installed");  // "ZRS" an earlier check stored; the program is 3.02
    QTest::addColumn<QString>("server");     // "local", "closed"
    QTest::addColumn<QByteArray>("version"); // the version file
    QTest::addColumn<LocalHttpServer::Answer>("versionAnswer");
    QTest::addColumn<LocalHttpServer::Answer>("installerAnswer");
    QTest::addColumn<bool>("oldFile"); // stazene/zemlar.exe there before
    QTest::addColumn<Script>("script");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("red");
    QTest::addColumn<int>("progress");
    QTest::addColumn<QString>("zrs");     // empty: the settings file untouched
    QTest::addColumn<QByteArray>("file"); // stazene/zemlar.exe afterwards; null: none

    // When a row's version column is not null, check() serves that text with its signature and
    // never uses versionAnswer, which is why such rows pass file({}) there.
    const auto file = [](const QByteArray& bytes) { return LocalHttpServer::file(bytes); };
    const LocalHttpServer::Answer whole = file(installer);
    const QByteArray none;
    const QByteArray old = "old installer";

    QTest::newRow("3.02 vs 3.02") << "3.02"
                                  << "local" << versionFile("3.02") << file({}) << whole << false
                                  << Script{box(Kind::Information, notFound)} << credit << false
                                  << 0 << "" << none;
    QTest::newRow("3.02 vs 2.99") << "3.02"
                                  << "local" << versionFile("2.99") << file({}) << whole << false
                                  << Script{box(Kind::Information, notFound)} << credit << false
                                  << 0 << "" << none;
    // For 3.02x no box is expected at all, and the status line keeps its credit.
    QTest::newRow("3.02 vs 3.02x, silent")
        << "3.02"
        << "local" << versionFile("3.02x") << file({}) << whole << false << Script{} << credit
        << false << 0 << "" << none;
    QTest::newRow("empty key") << "3.02"
                               << "local" << versionFile("") << file({}) << whole << false
                               << Script{box(Kind::Information, notFound)} << credit << false << 0
                               << "" << none;
    QTest::newRow("missing key") << "3.02"
                                 << "local" << LineFile::joinLines({"[Programy]", "Verze=3.10"})
                                 << file({}) << whole << false
                                 << Script{box(Kind::Information, notFound)} << credit << false << 0
                                 << "" << none;
    QTest::newRow("missing section")
        << "3.02"
        << "local" << LineFile::joinLines({"[Jine]", "ZRS=3.10"}) << file({}) << whole << false
        << Script{box(Kind::Information, notFound)} << credit << false << 0 << "" << none;
    // A version that is not a number brings an error box with that message, and the check stops
    // right there: the status text stays in progress and the gauge stays at 40.
    QTest::newRow("malformed server version")
        << "3.02"
        << "local" << versionFile("3.x") << file({}) << whole << false
        << Script{box(Kind::Error, "'3.x' is not a valid integer value")}
        << "Zjišťuji novou verzi na webu..." << false << 40 << "" << none;
    // An earlier check stored the server's version; 3.02 still runs, so 3.10 is newer.
    QTest::newRow("a stored 3.10 hides nothing")
        << "3.10"
        << "local" << releaseFile("3.10") << file({}) << whole << false
        << Script{box(Kind::Information, offer("3.10", "3.02"), Button::No)} << credit << false << 0
        << "" << none;
    // "closed" aims the check at a port where nothing listens, so the connection is refused.
    QTest::newRow("no server") << "3.02"
                               << "closed" << QByteArray() << file({}) << whole << false << Script{}
                               << connectionFailed << false << 0 << "" << none;
    // A null version column hands versionAnswer to the server unchanged and unsigned, to test how
    // a failed fetch is reported.
    QTest::newRow("404") << "3.02"
                         << "local" << QByteArray() << LocalHttpServer::status(404) << whole
                         << false << Script{} << connectionFailed << false << 0 << "" << none;
    QTest::newRow("server hangs") << "3.02"
                                  << "local" << QByteArray() << LocalHttpServer::silent() << whole
                                  << false << Script{} << connectionFailed << false << 0 << ""
                                  << none;
    QTest::newRow("version file breaks off")
        << "3.02"
        << "local" << QByteArray() << LocalHttpServer::breakAfter(versionFile("3.10"), 4) << whole
        << false << Script{} << connectionFailed << false << 0 << "" << none;
    // Nothing that large is a version file: said so, not blamed on the network.
    QTest::newRow("version file far too large")
        << "3.02"
        << "local" << QByteArray() << file(versionFile("3.10") + QByteArray(100000, ';')) << whole
        << false << Script{} << tooLarge << true << 0 << "" << none;
    QTest::newRow("download answered No")
        << "3.02"
        << "local" << releaseFile("3.10") << file({}) << whole << false
        << Script{box(Kind::Information, offer("3.10", "3.02"), Button::No)} << credit << false << 0
        << "" << none;
    // Agreeing to download already stores 3.10 in zr.ini, even when the save dialog is then
    // cancelled.
    QTest::newRow("save dialog cancelled")
        << "3.02"
        << "local" << releaseFile("3.10") << file({}) << whole << false
        << Script{box(Kind::Information, offer("3.10", "3.02"), Button::Yes), save("")} << credit
        << false << 0 << "3.10" << none;
    QTest::newRow("downloaded, installation declined")
        << "3.02"
        << "local" << releaseFile("3.10") << file({}) << whole << false
        << Script{box(Kind::Information, offer("3.10", "3.02"), Button::Yes), save("zemlar.exe"),
                  box(Kind::Confirmation, downloaded, Button::No)}
        << credit << false << 0 << "3.10" << installer;
    // When overwriting is refused, the old file stays exactly as it was.
    QTest::newRow("overwrite answered No")
        << "3.02"
        << "local" << releaseFile("3.10") << file({}) << whole << true
        << Script{box(Kind::Information, offer("3.10", "3.02"), Button::Yes), save("zemlar.exe"),
                  box(Kind::Confirmation, overwrite, Button::No)}
        << credit << false << 0 << "3.10" << old;
    QTest::newRow("overwrite answered Yes")
        << "3.02"
        << "local" << releaseFile("3.10") << file({}) << whole << true
        << Script{box(Kind::Information, offer("3.10", "3.02"), Button::Yes), save("zemlar.exe"),
                  box(Kind::Confirmation, overwrite, Button::Yes),
                  box(Kind::Confirmation, downloaded, Button::No)}
        << credit << false << 0 << "3.10" << installer;
    // breakAfter announces the full length, so the short body counts as a failed download. No
    // partial file is left, and in the next row not even the old one remains.
    QTest::newRow("transfer breaks midway")
        << "3.02"
        << "local" << releaseFile("3.10") << file({})
        << LocalHttpServer::breakAfter(installer, 70000) << false
        << Script{box(Kind::Information, offer("3.10", "3.02"), Button::Yes), save("zemlar.exe")}
        << downloadFailed << true << 0 << "3.10" << none;
    QTest::newRow("transfer breaks midway over an old file")
        << "3.02"
        << "local" << releaseFile("3.10") << file({})
        << LocalHttpServer::breakAfter(installer, 70000) << true
        << Script{box(Kind::Information, offer("3.10", "3.02"), Button::Yes), save("zemlar.exe"),
                  box(Kind::Confirmation, overwrite, Button::Yes)}
        << downloadFailed << true << 0 << "3.10" << none;
    QTest::newRow("transfer stalls")
        << "3.02"
        << "local" << releaseFile("3.10") << file({})
        << LocalHttpServer::stallAfter(installer, 70000) << false
        << Script{box(Kind::Information, offer("3.10", "3.02"), Button::Yes), save("zemlar.exe")}
        << downloadFailed << true << 0 << "3.10" << none;
    QTest::newRow("installer missing on the server")
        << "3.02"
        << "local" << releaseFile("3.10") << file({}) << LocalHttpServer::status(404) << false
        << Script{box(Kind::Information, offer("3.10", "3.02"), Button::Yes), save("zemlar.exe")}
        << downloadFailed << true << 0 << "3.10" << none;
    // A checksum that does not match the served installer makes the download fail once the
    // transfer is done, and the file is removed.
    QTest::newRow("wrong SHA-256")
        << "3.02"
        << "local" << versionFile("3.10", "SHA256=" + sha256("something else")) << file({}) << whole
        << false
        << Script{box(Kind::Information, offer("3.10", "3.02"), Button::Yes), save("zemlar.exe")}
        << downloadFailed << true << 0 << "3.10" << none;
    // Without the installer's checksum nothing is offered, nothing downloaded.
    QTest::newRow("empty SHA-256") << "3.02"
                                   << "local" << versionFile("3.10", "SHA256=") << file({}) << whole
                                   << false << Script{} << noChecksum << true << 0 << "" << none;
    // Without an SHA256 line the check stops before any offer, and the status line turns red.
    QTest::newRow("no SHA-256") << "3.02"
                                << "local" << versionFile("3.10") << file({}) << whole << false
                                << Script{} << noChecksum << true << 0 << "" << none;
    // Upper-case hex is accepted as the same checksum.
    QTest::newRow("right SHA-256, upper case")
        << "3.02"
        << "local" << versionFile("3.10", "SHA256=" + sha256(installer).toUpper()) << file({})
        << whole << false
        << Script{box(Kind::Information, offer("3.10", "3.02"), Button::Yes), save("zemlar.exe"),
                  box(Kind::Confirmation, downloaded, Button::No)}
        << credit << false << 0 << "3.10" << installer;
}

void TestInfoWindow::check()
{
    QFETCH(QString, installed);
    QFETCH(QString, server);
    QFETCH(QByteArray, version);
    QFETCH(LocalHttpServer::Answer, versionAnswer);
    QFETCH(LocalHttpServer::Answer, installerAnswer);
    QFETCH(bool, oldFile);
    QFETCH(Script, script);
    QFETCH(QString, status);
    QFETCH(bool, red);
    QFETCH(int, progress);
    QFETCH(QString, zrs);
    QFETCH(QByteArray, file);

    // A port found free and closed again, so the connection to it is refused.
    const QString address =
        server == u"closed"
            ? QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpServer::closedPort())
            : QString();
    Fixture f(installed, address);
    if (version.isNull())
        f.http.answer(UpdateServer::versionFilePath, versionAnswer);
    else
        f.serveVersion(version);
    f.http.answer(UpdateServer::installerPath, installerAnswer);
    if (oldFile)
        f.folder.write("stazene/zemlar.exe", "old installer");
    f.script(script);

    TForm6 form(f.folder.programFolder(), f.dialogs);
    f.chooseInstallerWay(form);
    form.setTransferTimeout(1000);
    bool ended = false;
    // The fourth callback only records that it ran; no row here may reach it.
    form.setHandover({[] { return true; }, [] {}, [] {}, [&ended] { ended = true; }});
    auto& ui = form.controls();
    form.show();
    ui.Zjistitnawebunovuverzi->click();

    VERIFY_DIALOGS(f.dialogs);
    QCOMPARE(ui.Label1->text(), status);
    QCOMPARE(ui.Label1->styleSheet().contains(u"red"), red);
    QCOMPARE(ui.Gauge1->value(), progress);
    QCOMPARE(ui.Gauge1->maximum(), 100);
    QVERIFY(ui.Zjistitnawebunovuverzi->isEnabled());
    QVERIFY(!form.isChecking());
    // An empty zrs means zr.ini must still hold, byte for byte, what the fixture wrote.
    if (zrs.isEmpty())
        QCOMPARE(f.folder.read("zr.ini"), f.settings);
    else
        QCOMPARE(f.storedVersion(), zrs);
    QCOMPARE(f.folder.read("stazene/zemlar.exe"), file);
    QCOMPARE(QFileInfo::exists(f.download("zemlar.exe")), !file.isNull());
    // No temporary file is left in the downloads folder.
    QCOMPARE(filesIn(f.folder.file("stazene")).size(), file.isNull() ? 0 : 1);
    // version.txt in the program folder holds a copy of the fetched version file, exactly as it
    // was fetched.
    if (!version.isNull())
        QCOMPARE(f.folder.read("version.txt"), version);
    QVERIFY(f.dialogs.started.isEmpty());
    QVERIFY(!ended);
    QVERIFY(form.isVisible());
}

// A second click on the same window fetches again, and a 500 answer then leaves the copy as the
// first click wrote it.
void TestInfoWindow::versionFileReplacesTheOldCopy()
{
    Fixture f("3.02");
    f.folder.write("version.txt", "[Programy]\r\nZRS=1.00\r\nold=1\r\n");
    f.http.answer(UpdateServer::versionFilePath, LocalHttpServer::file(versionFile("3.02")));
    f.dialogs.expect(Kind::Information, notFound, Button::Ok);
    TForm6 form(f.folder.programFolder(), f.dialogs);
    form.controls().Zjistitnawebunovuverzi->click();
    VERIFY_DIALOGS(f.dialogs);
    QCOMPARE(f.folder.read("version.txt"), versionFile("3.02"));
    // Only the version file is requested, since no newer version is found.
    QCOMPARE(f.http.requests, QStringList{UpdateServer::versionFilePath});

    // A failed fetch leaves the last copy as it was.
    f.http.answer(UpdateServer::versionFilePath, LocalHttpServer::status(500));
    form.controls().Zjistitnawebunovuverzi->click();
    VERIFY_DIALOGS(f.dialogs);
    QCOMPARE(form.controls().Label1->text(), connectionFailed);
    QCOMPARE(f.folder.read("version.txt"), versionFile("3.02"));
}

void TestInfoWindow::unwritableVersionCopyIsReportedNotBlamedOnTheNetwork()
{
    Fixture f("3.02");
    f.http.answer(UpdateServer::versionFilePath, LocalHttpServer::file(versionFile("3.10")));
    // A folder where the version file should be cannot be replaced by it.
    QVERIFY(QDir(f.folder.path()).mkdir("version.txt"));
    f.dialogs.expect(Kind::Error,
                     QStringLiteral("Cannot create file \"%1\". Not a regular file.")
                         .arg(f.folder.file("version.txt")),
                     Button::Ok);
    TForm6 form(f.folder.programFolder(), f.dialogs);
    form.controls().Zjistitnawebunovuverzi->click();
    VERIFY_DIALOGS(f.dialogs);
    // The check ends there: no offer, and the status line says what failed.
    QCOMPARE(form.controls().Label1->text(), QStringLiteral("Soubor version.txt nelze uložit"));
    QCOMPARE(form.controls().Gauge1->value(), 0);
    QCOMPARE(f.folder.read("zr.ini"), f.settings);
}

void TestInfoWindow::windowStaysResponsiveAndClosingEndsTheDownload()
{
    Fixture f("3.02");
    f.serveVersion(releaseFile("3.10"));
    f.http.answer(UpdateServer::installerPath, LocalHttpServer::stallAfter(installer, 80000));
    f.script({box(Kind::Information, offer("3.10", "3.02"), Button::Yes), save("zemlar.exe")});

    TForm6 form(f.folder.programFolder(), f.dialogs);
    f.chooseInstallerWay(form);
    // Long enough that only closing the window can end the transfer in time.
    form.setTransferTimeout(60000);
    auto& ui = form.controls();
    form.show();

    struct
    {
        bool seen = false;
        QString status;
        int maximum = 0;
        int value = 0;
        bool buttonEnabled = true;
        qsizetype requestsAfterSecondClick = 0;
        int paints = 0;
    } during;
    // stalled fires once the first 80000 bytes are flushed; the 200 ms delay gives the window time
    // to take them in before its state is sampled.
    connect(&f.http, &LocalHttpServer::stalled, this, [&] {
        QTimer::singleShot(200, this, [&] {
            during.seen = true;
            during.status = ui.Label1->text();
            during.maximum = ui.Gauge1->maximum();
            during.value = ui.Gauge1->value();
            during.buttonEnabled = ui.Zjistitnawebunovuverzi->isEnabled();
            // A second check cannot start meanwhile.
            ui.Zjistitnawebunovuverzi->click();
            // Besides the real click, the clicked signal is invoked directly, which reaches the
            // handler even on a disabled button; the request count shows that neither one started
            // a second check.
            QMetaObject::invokeMethod(ui.Zjistitnawebunovuverzi, "clicked", Q_ARG(bool, false));
            during.requestsAfterSecondClick = f.http.requests.size();
            QVERIFY(QFileInfo::exists(f.folder.file("stazene")));
            // The user closes the window.
            form.close();
        });
    });
    QElapsedTimer clock;
    clock.start();
    // The click returns only when the download has ended, here because the window closes from
    // within the timer above.
    ui.Zjistitnawebunovuverzi->click();

    QVERIFY(during.seen);
    // Far under the 60 s transfer timeout, so it was the closing that ended the transfer, not the
    // timeout.
    QVERIFY(clock.elapsed() < 30000);
    QCOMPARE(during.status, QStringLiteral("Stahuji..."));
    // While downloading, the gauge counts bytes up to the announced length.
    QCOMPARE(during.maximum, installer.size());
    QCOMPARE(during.value, 80000);
    QVERIFY(!during.buttonEnabled);
    QCOMPARE(during.requestsAfterSecondClick, 3); // the version file, its signature, the installer
    VERIFY_DIALOGS(f.dialogs);
    QVERIFY(!form.isVisible());
    QCOMPARE(ui.Label1->text(), downloadFailed);
    // The server's version was stored when the offer was accepted, and the failed download does
    // not undo it.
    QCOMPARE(f.storedVersion(), QStringLiteral("3.10"));
    QVERIFY(filesIn(f.folder.file("stazene")).isEmpty());
    QVERIFY(ui.Zjistitnawebunovuverzi->isEnabled());
}

void TestInfoWindow::installerWayTrustsOnlyWhatIsSigned_data()
{
    QTest::addColumn<QString>("signature");       // "good", "none", "garbage", "another key"
    QTest::addColumn<QString>("versionAnswer");   // "file", "redirect", "drip", "huge"
    QTest::addColumn<QString>("installerAnswer"); // "file", "endless"
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("offered");

    QTest::newRow("no signature") << "none"
                                  << "file"
                                  << "file" << notSigned << false;
    QTest::newRow("garbage for a signature") << "garbage"
                                             << "file"
                                             << "file" << badSignature << false;
    QTest::newRow("signed by another key") << "another key"
                                           << "file"
                                           << "file" << badSignature << false;
    QTest::newRow("redirect to another port") << "good"
                                              << "redirect"
                                              << "file" << redirected << false;
    QTest::newRow("a byte at a time") << "good"
                                      << "drip"
                                      << "file" << tooSlow << false;
    QTest::newRow("a huge version file") << "good"
                                         << "huge"
                                         << "file" << tooLarge << false;
    // This is the only row that gets as far as the offer and the save dialog; the installer's size
    // cap then ends it with the same text as an oversized version file.
    QTest::newRow("an endless installer") << "good"
                                          << "file"
                                          << "endless" << tooLarge << true;
}

// A Windows installer is run only from a version file the maker signed, sent
// by the server itself, within its deadline and size; each failure says what
// it was and leaves no file.
void TestInfoWindow::installerWayTrustsOnlyWhatIsSigned()
{
    QFETCH(QString, signature);
    QFETCH(QString, versionAnswer);
    QFETCH(QString, installerAnswer);
    QFETCH(QString, status);
    QFETCH(bool, offered);

    Fixture f("3.02");
    // A second server on another port, used only as the redirect's target; it must never be asked.
    LocalHttpServer elsewhere;
    const QByteArray release = releaseFile("3.10");
    elsewhere.answer(UpdateServer::versionFilePath, LocalHttpServer::file(release));
    if (versionAnswer == u"file")
        f.http.answer(UpdateServer::versionFilePath, LocalHttpServer::file(release));
    else if (versionAnswer == u"redirect")
        f.http.answer(UpdateServer::versionFilePath,
                      LocalHttpServer::redirect(elsewhere.url(UpdateServer::versionFilePath)));
    else if (versionAnswer == u"drip")
        f.http.answer(UpdateServer::versionFilePath, LocalHttpServer::drip(release, 300));
    else
        f.http.answer(UpdateServer::versionFilePath,
                      LocalHttpServer::file(release + QByteArray(100000, ';')));
    // A key the form is never told to trust.
    ReleaseKey another;
    // For "none" nothing answers the signature path, so that request gets 404.
    if (signature == u"good")
        f.http.answer(UpdateServer::versionSignaturePath,
                      LocalHttpServer::file(f.key.sign(release)));
    else if (signature == u"garbage")
        f.http.answer(UpdateServer::versionSignaturePath,
                      LocalHttpServer::file(QByteArray(64, 'x')));
    else if (signature == u"another key")
        f.http.answer(UpdateServer::versionSignaturePath,
                      LocalHttpServer::file(another.sign(release)));
    f.http.answer(UpdateServer::installerPath, installerAnswer == u"endless"
                                                   ? LocalHttpServer::endless()
                                                   : LocalHttpServer::file(installer));
    if (offered)
        f.script({box(Kind::Information, offer("3.10", "3.02"), Button::Yes), save("zemlar.exe")});

    TForm6 form(f.folder.programFolder(), f.dialogs);
    f.chooseInstallerWay(form);
    form.setTransferTimeout(1000);
    form.show();
    QElapsedTimer clock;
    clock.start();
    form.controls().Zjistitnawebunovuverzi->click();

    VERIFY_DIALOGS(f.dialogs);
    QCOMPARE(form.controls().Label1->text(), status);
    QVERIFY(form.controls().Label1->styleSheet().contains(u"red"));
    // The shortened deadlines end it, not a wait of minutes.
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(filesIn(f.folder.file("stazene")).isEmpty());
    QVERIFY(f.dialogs.started.isEmpty());
    // The redirect is refused before it is followed, so the other server never sees a request.
    QVERIFY(!elsewhere.requests.contains(UpdateServer::versionFilePath));
}

void TestInfoWindow::newerVersionOpensTheDownloadPage_data()
{
    QTest::addColumn<QString>("page"); // key "Stranka"; "%1" the local server
    QTest::addColumn<Button>("answer");
    QTest::addColumn<QString>("opened"); // "%1" the local server; empty: nothing
    QTest::addColumn<QString>("status");

    QTest::newRow("the page the version file names")
        << "%1/stahnout.html" << Button::Yes << "%1/stahnout.html" << credit;
    QTest::newRow("no page named: the server's address") << "" << Button::Yes << "%1" << credit;
    QTest::newRow("answered No") << "%1/stahnout.html" << Button::No << "" << credit;
    QTest::newRow("a page without https is not opened")
        << "http://zemlar.example/stahnout" << Button::Yes << ""
        << "Adresa stránky ke stažení není zabezpečená (https), stránka nebyla otevřena.";
}

// Installed the system's way, a newer version is offered as its page in the
// browser: nothing is downloaded, started or ended, and "ZRS" stays.
void TestInfoWindow::newerVersionOpensTheDownloadPage()
{
    QFETCH(QString, page);
    QFETCH(Button, answer);
    QFETCH(QString, opened);
    QFETCH(QString, status);

    Fixture f("3.02");
    const QString server = f.http.base().toString();
    const QString named = page.contains("%1") ? page.arg(server) : page;
    // Served unsigned, since opening a page needs no signature.
    f.serveVersion(versionFile("3.10", page.isEmpty() ? QString() : "Stranka=" + named), false);
    // A stand-in for the desktop's browser, found first on the PATH.
    QTemporaryDir bin;
    const QString record = bin.filePath("opened.txt");
    // A shell script named xdg-open, found first on PATH, writes its arguments to opened.txt
    // instead of opening anything.
    QFile browser(bin.filePath("xdg-open"));
    QVERIFY(browser.open(QIODevice::WriteOnly));
    // The record appears whole: written aside, then renamed into place.
    browser.write("#!/bin/sh\nprintf '%s\\n' \"$*\" > '" + record.toUtf8() + ".part' && mv '" +
                  record.toUtf8() + ".part' '" + record.toUtf8() + "'\n");
    browser.close();
    browser.setPermissions(browser.permissions() | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Prepended so this script is found before the system's one; the old PATH is put back after
    // the checks below.
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);

    f.dialogs.expect(Kind::Information,
                     QStringLiteral("Na webu je k dispozici nová verze 3.10, Vaše verze je 3.02. "
                                    "Otevřít stránku ke stažení?"),
                     answer, {Button::Yes, Button::No});
    TForm6 form(f.folder.programFolder(), f.dialogs);
    form.setUpdateWay(TForm6::UpdateWay::OpenDownloadPage);
    bool ended = false;
    form.setHandover({[] { return true; }, [] {}, [] {}, [&ended] { ended = true; }});
    form.show();
    form.controls().Zjistitnawebunovuverzi->click();
    VERIFY_DIALOGS(f.dialogs);
    QCOMPARE(form.controls().Label1->text(), status);

    if (opened.isEmpty()) {
        // The negative case can only wait a while and then check that no record appeared.
        QTest::qWait(300);
        QVERIFY(!QFileInfo::exists(record));
    } else {
        // The script runs as its own process, so the record may appear some time after the click
        // has returned.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 10000);
        QFile recorded(record);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(recorded.readAll()).trimmed(), opened.arg(server));
    }
    qputenv("PATH", path);
    // Nothing downloaded or run, the program goes on, and no "ZRS" hides the newer version.
    QCOMPARE(f.http.requests, QStringList{UpdateServer::versionFilePath});
    // Only the version file was requested (no signature, no installer), and nothing was started.
    QVERIFY(f.dialogs.started.isEmpty());
    QVERIFY(!ended);
    QCOMPARE(f.folder.read("zr.ini"), f.settings);
    QCOMPARE(form.installedVersion(), QStringLiteral("3.02"));
}

// A screen reader reads the status line's text, not a fixed name. Without a
// fixed name, Qt's label also reports every change of its text to the
// screen reader (headless there is no screen reader to hear it).
void TestInfoWindow::statusLineReachesScreenReaders()
{
    // A closed port makes the click end quickly with the connection-failed text.
    Fixture f("3.02", QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpServer::closedPort()));
    TForm6 form(f.folder.programFolder(), f.dialogs);
    form.show();
    QLabel* line = form.controls().Label1;
    QVERIFY(line->accessibleName().isEmpty());
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(line);
    QVERIFY(status);
    // With no accessible name set, the interface's name follows the label's current text, both
    // before and after the click.
    QCOMPARE(status->text(QAccessible::Name), credit);
    form.controls().Zjistitnawebunovuverzi->click();
    QCOMPARE(status->text(QAccessible::Name), connectionFailed);
}

namespace {

// The assembled program with the check pointed at the local server; ending
// the program at once is only noted.
struct Program
{
    // Fixture for installed version 3.02, with a signed 3.10 release and the whole installer
    // served.
    Fixture f{QStringLiteral("3.02")};
    std::unique_ptr<Zemlar> zemlar;
    int ended = 0;

    Program()
    {
        // Puts the program's shipped data files into the program folder before the program is
        // built on it.
        f.folder.copyShippedData();
        f.serveVersion(releaseFile("3.10"));
        f.http.answer(UpdateServer::installerPath, LocalHttpServer::file(installer));
        zemlar = std::make_unique<Zemlar>(f.folder.programFolder(), f.dialogs);
        f.chooseInstallerWay(zemlar->form6());
        zemlar->form6().setTransferTimeout(1000);
        // Replaces the callback that would end the program, so ending is only counted and the test
        // process carries on.
        zemlar->form6().handover().endProgram = [this] { ++ended; };
        zemlar->form1().show();
    }
    Ui::TForm1& main() { return zemlar->form1().controls(); }
    TForm6& info() { return zemlar->form6(); }
    // Runs the check from the Info window up to the hand-over.
    void checkAndAgree(bool oldFile, const Script& handOver)
    {
        if (oldFile)
            f.folder.write("stazene/zemlar.exe", "old installer");
        // The user agrees to download, saves as zemlar.exe, confirms the overwrite when a file is
        // already there, agrees to install and acknowledges the notice that the program will end;
        // the row's own steps follow.
        Script steps{box(Kind::Information, offer("3.10", "3.02"), Button::Yes),
                     save("zemlar.exe")};
        if (oldFile)
            steps << box(Kind::Confirmation, overwrite, Button::Yes);
        steps << box(Kind::Confirmation, downloaded, Button::Yes)
              << box(Kind::Information, ending, Button::Ok);
        f.script(steps + handOver);
        info().show();
        info().controls().Zjistitnawebunovuverzi->click();
    }
    // Only the main window's close step writes the options.
    bool closeStepRan() { return f.folder.read("zr.ini").contains("Pamatovat="); }
    // The saved job is looked for under the name Ulozene in the program folder.
    bool jobSaved() { return QFileInfo::exists(f.folder.file("Ulozene")); }
};

} // namespace

// savedBefore saves the job before the check. An empty GP number makes the save offered at
// hand-over fail with a notice, so the program cannot end and keeps running.
void TestInfoWindow::handOver_data()
{
    QTest::addColumn<bool>("savedBefore");
    QTest::addColumn<QString>("gpNumber");
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<Script>("script"); // after the hand-over began
    QTest::addColumn<bool>("ended");
    QTest::addColumn<bool>("jobFile");

    const Step noNumber =
        box(Kind::Information, "Nejdříve vyplňte pole \"číslo GP\" --> jméno souboru.");
    QTest::newRow("job saved") << true << "123" << false << Script{} << true << true;
    QTest::newRow("job saved, old file overwritten")
        << true << "123" << true << Script{} << true << true;
    QTest::newRow("unsaved, not to be saved")
        << false << "123" << false << Script{box(Kind::Confirmation, unsaved, Button::No)} << true
        << false;
    QTest::newRow("unsaved, saved now")
        << false << "123" << false << Script{box(Kind::Confirmation, unsaved, Button::Yes)} << true
        << true;
    QTest::newRow("unsaved, the save fails")
        << false << "" << false << Script{box(Kind::Confirmation, unsaved, Button::Yes), noNumber}
        << false << false;
}

void TestInfoWindow::handOver()
{
    QFETCH(bool, savedBefore);
    QFETCH(QString, gpNumber);
    QFETCH(bool, oldFile);
    QFETCH(Script, script);
    QFETCH(bool, ended);
    QFETCH(bool, jobFile);

    Program p;
    p.main().Editobj->setText(QStringLiteral("parc. č. 1024/3"));
    p.main().Editcgp->setText(gpNumber);
    // Clicking Bitulo saves the job while a GP number is filled in.
    if (savedBefore) {
        p.main().Bitulo->click();
        QVERIFY(p.zemlar->jobs().isSaved());
    }
    p.checkAndAgree(oldFile, script);
    VERIFY_DIALOGS(p.f.dialogs);

    // The new installer, whole, executable, started with no arguments from its folder.
    const QString folder = QFileInfo(p.f.download("zemlar.exe")).absolutePath();
    // The installer is started from the downloads folder, and that folder is both its working
    // folder and the current folder at the moment of starting.
    QCOMPARE(p.f.dialogs.started, p.f.download("zemlar.exe"));
    QVERIFY(p.f.dialogs.startArguments.isEmpty());
    QCOMPARE(p.f.dialogs.startFolder, folder);
    QCOMPARE(p.f.dialogs.startCurrent, folder);
    QVERIFY(p.f.dialogs.startedExecutable);
    QCOMPARE(p.f.dialogs.startedBytes, installer);
    // The save dialog opens there next time.
    QCOMPARE(p.info().saveDialog().directory, folder);

    // ended counts calls of the replaced end callback. Where the job could not be saved, Timer1 is
    // left running to try again instead.
    QCOMPARE(p.ended, ended ? 1 : 0);
    QCOMPARE(p.info().Timer1().isActive(), !ended);
    QCOMPARE(p.jobSaved(), jobFile);
    // Ending at once skips the main window's close step: the server's version stays.
    QCOMPARE(p.f.storedVersion(), QStringLiteral("3.10"));
    // zr.ini has no Pamatovat line yet, because ending skipped the main window's close step.
    QVERIFY(!p.closeStepRan());
    QVERIFY(p.zemlar->form1().isVisible());
    // Where the program keeps running, the Info window has closed.
    QCOMPARE(p.info().isVisible(), ended);
}

void TestInfoWindow::timerClosesTheProgramOnceTheJobIsSaved()
{
    Program p;
    p.main().Editobj->setText(QStringLiteral("parc. č. 1024/3"));
    // The save fails for lack of a GP number, so the program cannot end yet and the timer starts.
    p.checkAndAgree(
        false, {box(Kind::Confirmation, unsaved, Button::Yes),
                box(Kind::Information, "Nejdříve vyplňte pole \"číslo GP\" --> jméno souboru.")});
    VERIFY_DIALOGS(p.f.dialogs);
    QVERIFY(p.info().Timer1().isActive());
    QVERIFY(!p.info().isVisible());

    // It fires every second; while the job is unsaved it leaves the program alone.
    QCOMPARE(p.info().Timer1().interval(), 1000);
    QSignalSpy fired(&p.info().Timer1(), &QTimer::timeout);
    // Two firings without effect show that the timer waits while the job is unsaved; 20 s leaves
    // room on a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(fired.size() >= 2, 20000);
    QVERIFY(p.zemlar->form1().isVisible());
    QVERIFY(!p.closeStepRan());

    // The user reopens the Info window, then saves the job.
    p.info().show();
    // With a GP number filled in, the save succeeds this time.
    p.main().Editcgp->setText(QStringLiteral("321"));
    p.main().Bitulo->click();
    QVERIFY(p.zemlar->jobs().isSaved());
    // The next firing closes it (given time enough for a loaded machine).
    const qsizetype firedBefore = fired.size();
    // A later firing closes the main window through its normal close step.
    QTRY_VERIFY_WITH_TIMEOUT(!p.zemlar->form1().isVisible(), 20000);
    QVERIFY(fired.size() > firedBefore);
    QVERIFY(!p.info().isVisible());
    // Closed the normal way: the close step wrote the program's own version.
    QVERIFY(p.closeStepRan());
    // The close step wrote 3.02, the running version, over the 3.10 stored at the offer.
    QCOMPARE(p.f.storedVersion(), QStringLiteral("3.02"));
    // The program was closed rather than ended through the callback, so the count stays 0.
    QCOMPARE(p.ended, 0);
    VERIFY_DIALOGS(p.f.dialogs);
}

// One row sends no length; the other adds a Content-Length of 10000000000 after the server's own
// headers.
void TestInfoWindow::endlessVersionFileEndsWithinItsLimits_data()
{
    QTest::addColumn<bool>("announced"); // a length of 10 GB announced
    QTest::newRow("no length") << false;
    QTest::newRow("10 GB announced") << true;
}

// A server that never ends the version file: the check stops at the file's
// own cap as the bytes stream in, says so in Czech long before its deadline,
// and the process's memory barely moves.
void TestInfoWindow::endlessVersionFileEndsWithinItsLimits()
{
    QFETCH(bool, announced);
    Fixture f("3.02");
    // Endless sends 64 KiB pieces with no length of its own until the client hangs up.
    LocalHttpServer::Answer endless = LocalHttpServer::endless();
    if (announced)
        endless.headers.append(qMakePair(QByteArray("Content-Length"), QByteArray("10000000000")));
    f.http.answer(UpdateServer::versionFilePath, endless);
    TForm6 form(f.folder.programFolder(), f.dialogs);
    form.show();
    // The program's own limits: 64 KiB and 2 minutes.
    const TForm6::TransferLimits limits;

    // Made before the click, so its idle figure is the baseline. The limits above are
    // default-constructed, the program's own, since chooseInstallerWay is never called here.
    const PeakMemory memory;
    QVERIFY2(memory.problem().isEmpty(), qPrintable(memory.problem()));
    QElapsedTimer clock;
    clock.start();
    form.controls().Zjistitnawebunovuverzi->click();
    const qint64 elapsed = clock.elapsed();
    const qint64 growth = memory.growthKiB();
    qInfo("%s: ended after %lld ms; peak %lld KiB above the idle %lld KiB", QTest::currentDataTag(),
          elapsed, growth, memory.idleKiB());

    VERIFY_DIALOGS(f.dialogs);
    QCOMPARE(form.controls().Label1->text(), tooLarge);
    // Ending before the version file's own deadline shows that the size cap stopped it, not the
    // deadline.
    QVERIFY2(elapsed < limits.versionFile.deadlineMs, qPrintable(QString::number(elapsed)));
    // Growth must stay under 50 * 1024 KiB, that is 50 MiB, however long the stream runs.
    QVERIFY2(growth < 50 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(growth)));
    QCOMPARE(f.folder.read("zr.ini"), f.settings);
}

QTEST_MAIN(TestInfoWindow)
#include "tst_infowindow.moc"
