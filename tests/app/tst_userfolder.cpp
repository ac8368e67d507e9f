/*
 * Checks where the program keeps the user's files, and that the program folder itself never
 * changes. ProgramFolder maps a relative name either to the program folder or to the user folder,
 * matching an existing spelling whatever its case and separators. UserFolder::arrange either keeps
 * a writable program folder for everything, or creates a data location. It seeds that location
 * with the shipped pick lists, a logos folder and any settings file from the program folder, and
 * it never overwrites what the user already has there. When the location cannot be made, it
 * reports a problem and falls back to the program folder. snapshot compares whole trees before and
 * after each step to prove nothing was written where it must not be.
 */
#include "jobcommands.h"
#include "linefile.h"
#include "programfolder.h"
#include "scripteddialogs.h"
#include "testfolder.h"
#include "tform1.h"
#include "tform4.h"
#include "tform6.h"
#include "ui_tform1.h"
#include "userfolder.h"
#include "zemlar.h"

#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using Kind = Dialogs::Kind;
using Button = Dialogs::Button;

namespace {

// The start of arrange's problem text when the user folder cannot be created.
const QString cannotCreate = QStringLiteral("Složku pro vaše soubory nelze vytvořit:");

// Every entry below folder with its size and content, to see that nothing changed.
QStringList snapshot(const QString& folder)
{
    QStringList entries;
    // Hidden entries are included so that a leftover dot-file from a writability probe would show
    // up.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString entry = QDir(folder).relativeFilePath(path);
        QFile file(path);
        // Only regular files that open get their contents as hex. Folders and unreadable entries
        // are compared by name alone.
        if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
            entry += u' ' + QString::fromLatin1(file.readAll().toHex());
        entries << entry;
    }
    // The iterator's order is not fixed, so the list is sorted to make two snapshots comparable.
    entries.sort();
    return entries;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray shipped(const QString& relative)
{
    // ZEMLAR_DATA_DIR is joined to "/" as string literals, giving the folder the shipped lists are
    // read from.
    return readFile(QStringLiteral(ZEMLAR_DATA_DIR "/") + relative);
}

} // namespace

class TestUserFolder : public QObject
{
    Q_OBJECT
private slots:
    void userFilesResolveInTheUserFolder_data();
    void userFilesResolveInTheUserFolder();
    void writableProgramFolderKeepsTheUserFiles();
    void readOnlyProgramFolderUsesTheDataFolder();
    void seedingNeverReplacesTheUsersLists_data();
    void seedingNeverReplacesTheUsersLists();
    void uncreatableUserFolderIsReported_data();
    void uncreatableUserFolderIsReported();
    void writableMeansAFileCanBeCreated_data();
    void writableMeansAFileCanBeCreated();
    void dataLocationOutlivesTheVersion();
    void mainWindowWorksInTheUserFolder();
    void programFoldersSettingsComeAlongAtTheFirstStart_data();
    void programFoldersSettingsComeAlongAtTheFirstStart();
};

void TestUserFolder::userFilesResolveInTheUserFolder_data()
{
    QTest::addColumn<QString>("relative");
    // userOwned picks between folder.userFile, which resolves below the user folder, and
    // folder.file, which resolves below the program folder.
    QTest::addColumn<bool>("userOwned");
    QTest::addColumn<QString>("existing"); // spelling on disk, empty for none
    QTest::addColumn<QString>("expected"); // below the folder the file belongs to

    QTest::newRow("settings") << "zr.ini" << true << ""
                              << "zr.ini";
    QTest::newRow("pick list, doubled separators, other case")
        << "/duvod//duvod.txt" << true << "Duvod/DUVOD.TXT"
        << "Duvod/DUVOD.TXT";
    QTest::newRow("Windows separators") << "\\duvod\\duvod.txt" << true << "duvod/duvod.txt"
                                        << "duvod/duvod.txt";
    QTest::newRow("jobs folder in another case") << "ulozene" << true << "Ulozene"
                                                 << "Ulozene";
    QTest::newRow("region list") << "ku/praha.txt" << false << "KU/Praha.txt"
                                 << "KU/Praha.txt";
    QTest::newRow("region list not there") << "obce/praha.txt" << false << ""
                                           << "obce/praha.txt";
}

void TestUserFolder::userFilesResolveInTheUserFolder()
{
    QFETCH(QString, relative);
    QFETCH(bool, userOwned);
    QFETCH(QString, existing);
    QFETCH(QString, expected);

    TestFolder program;
    TestFolder user;
    const TestFolder& home = userOwned ? user : program;
    if (!existing.isEmpty())
        home.write(existing, "x");
    const ProgramFolder folder(program.path(), user.path());

    const QString found = userOwned ? folder.userFile(relative) : folder.file(relative);
    // path() ends with "/", so the expected path is a plain concatenation.
    QCOMPARE(found, home.path() + expected);
    QCOMPARE(folder.settingsFile(), user.path() + QStringLiteral("zr.ini"));

    // One folder given: both are the same, as in a copied program.
    const ProgramFolder single(program.path());
    QCOMPARE(single.userPath(), single.path());
    QCOMPARE(single.settingsFile(), program.path() + QStringLiteral("zr.ini"));
}

void TestUserFolder::writableProgramFolderKeepsTheUserFiles()
{
    TestFolder program;
    program.copyShippedData();
    const QStringList before = snapshot(program.path());
    QTemporaryDir data;
    const QString location = data.path() + QStringLiteral("/share/Zemlar");

    // arrange is given true here and false in the read-only tests, while choose works the folder
    // out for itself. Both must keep every file in the program folder.
    for (const UserFolder::Choice& choice : {UserFolder::arrange(program.path(), location, true),
                                             UserFolder::choose(program.path(), location)}) {
        QCOMPARE(choice.problem, QString());
        QCOMPARE(choice.folder.path(), program.path());
        QCOMPARE(choice.folder.userPath(), program.path());
    }
    // Keeping the program folder means the data location is never created.
    QVERIFY(!QFileInfo::exists(location));
    // Nothing is left behind by finding out whether the folder is writable.
    QCOMPARE(snapshot(program.path()), before);
}

void TestUserFolder::readOnlyProgramFolderUsesTheDataFolder()
{
    TestFolder program;
    program.copyShippedData();
    const QStringList before = snapshot(program.path());
    QTemporaryDir data;
    // The parents may be missing too, as ~/.local/share is on a new account.
    const QString location = data.path() + QStringLiteral("/new/share/Zemlar");

    const UserFolder::Choice choice = UserFolder::arrange(program.path(), location, false);

    QCOMPARE(choice.problem, QString());
    QCOMPARE(choice.folder.path(), program.path());
    // userPath ends with "/", like path().
    QCOMPARE(choice.folder.userPath(), location + u'/');
    QCOMPARE(choice.folder.settingsFile(), location + QStringLiteral("/zr.ini"));
    // The program folder has no settings file to bring along, so none is created.
    QVERIFY(!QFileInfo::exists(choice.folder.settingsFile()));
    for (const QString& list :
         {QStringLiteral("duvod/duvod.txt"), QStringLiteral("zameril/zameril.txt")}) {
        QVERIFY2(QFileInfo::exists(location + u'/' + list), qPrintable(list));
        QCOMPARE(readFile(location + u'/' + list), shipped(list));
        QVERIFY(QFileInfo(location + u'/' + list).isWritable());
    }
    // The logos folder is created empty, ready for relative logo paths.
    QVERIFY(QFileInfo(location + QStringLiteral("/loga")).isDir());
    // Region lists stay where they ship.
    QVERIFY(!QFileInfo::exists(location + QStringLiteral("/ku")));
    QCOMPARE(choice.folder.file(QStringLiteral("ku/praha.txt")),
             program.path() + QStringLiteral("ku/praha.txt"));
    QCOMPARE(snapshot(program.path()), before);
}

void TestUserFolder::seedingNeverReplacesTheUsersLists_data()
{
    QTest::addColumn<QString>("usersFile");
    QTest::addColumn<QByteArray>("usersBytes");

    QTest::newRow("edited list") << "duvod/duvod.txt"
                                 << LineFile::joinLines({"rozdělení pozemku", "vlastní důvod"});
    QTest::newRow("emptied list") << "duvod/duvod.txt" << QByteArray("");
    QTest::newRow("list from Windows, other case")
        << "Duvod/DUVOD.TXT" << LineFile::joinLines({"Ing. Dvořák"});
}

void TestUserFolder::seedingNeverReplacesTheUsersLists()
{
    QFETCH(QString, usersFile);
    QFETCH(QByteArray, usersBytes);

    TestFolder program;
    program.copyShippedData();
    TestFolder user;
    const QString location = user.path() + QStringLiteral("Zemlar");

    // The first start seeds, the user edits, later starts find the edit.
    UserFolder::arrange(program.path(), location, false);
    QDir(location).removeRecursively();
    QDir().mkpath(location);
    const QString path = location + u'/' + usersFile;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(usersBytes);
    file.close();

    // Two later starts: the first brings the missing lists back, and the second runs where those
    // lists already exist.
    for (int start = 0; start < 2; ++start) {
        const UserFolder::Choice choice = UserFolder::arrange(program.path(), location, false);
        QCOMPARE(choice.problem, QString());
        QCOMPARE(readFile(path), usersBytes);
        // A single file in the list's folder shows that no second, lower-case duvod.txt was seeded
        // beside "DUVOD.TXT".
        QCOMPARE(QFileInfo(path).absoluteDir().entryList(QDir::Files).size(), 1);
        QCOMPARE(choice.folder.userFile(QStringLiteral("duvod/duvod.txt")), path);
        // A list the user lacks is still brought in.
        QCOMPARE(readFile(location + QStringLiteral("/zameril/zameril.txt")),
                 shipped(QStringLiteral("zameril/zameril.txt")));
    }
}

void TestUserFolder::uncreatableUserFolderIsReported_data()
{
    QTest::addColumn<QString>("location");

    // The rows are a path below a regular file, an empty location, and a folder that exists but
    // cannot be written.
    QTest::newRow("below a file") << "%1/soubor.txt/Zemlar";
    QTest::newRow("no data folder known") << "";
    QTest::newRow("exists, nobody may write") << "/proc";
}

void TestUserFolder::uncreatableUserFolderIsReported()
{
    QFETCH(QString, location);

    TestFolder program;
    program.copyShippedData();
    program.write("soubor.txt", "x");
    if (location.contains(u'%'))
        location = location.arg(program.path().chopped(1));

    const UserFolder::Choice choice = UserFolder::arrange(program.path(), location, false);

    QVERIFY2(choice.problem.startsWith(cannotCreate), qPrintable(choice.problem));
    QVERIFY(choice.problem.contains(QDir::toNativeSeparators(location)));
    QVERIFY(choice.problem.contains(QStringLiteral("výchozím nastavením")));
    // The program still starts: on the program folder, with its shipped lists.
    QCOMPARE(choice.folder.userPath(), program.path());
    QCOMPARE(choice.folder.userFile(QStringLiteral("duvod/duvod.txt")),
             program.path() + QStringLiteral("duvod/duvod.txt"));
}

void TestUserFolder::writableMeansAFileCanBeCreated_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("writable");

    QTest::newRow("own temporary folder") << "%1" << true;
    QTest::newRow("missing folder") << "%1/chybi" << false;
    QTest::newRow("a file, not a folder") << "%1/soubor.txt" << false;
    QTest::newRow("system folder nobody writes") << "/proc" << false;
    // Only root may write into a folder without write permission.
    QTest::newRow("folder without write permission") << "%1/jen-ke-cteni" << (geteuid() == 0);
}

void TestUserFolder::writableMeansAFileCanBeCreated()
{
    QFETCH(QString, folder);
    QFETCH(bool, writable);

    TestFolder base;
    base.write("soubor.txt", "x");
    QDir().mkpath(base.file("jen-ke-cteni"));
    // The folder is left readable and enterable by its owner but not writable.
    QFile::setPermissions(base.file("jen-ke-cteni"), QFile::ReadOwner | QFile::ExeOwner);
    if (folder.contains(u'%'))
        folder = folder.arg(base.path().chopped(1));
    const QStringList before = snapshot(base.path());

    QCOMPARE(UserFolder::isWritable(folder), writable);
    // The probe leaves nothing behind, even in the temporary folder where it succeeded.
    QCOMPARE(snapshot(base.path()), before);
    QFile::setPermissions(base.file("jen-ke-cteni"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestUserFolder::dataLocationOutlivesTheVersion()
{
    QTemporaryDir data;
    // XDG_DATA_HOME decides where QStandardPaths puts data on Linux, so the expected location is
    // known.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    // The application's name carries the version; the folder must not.
    QCoreApplication::setApplicationName(QStringLiteral("Zemlar 3.00"));
    QCOMPARE(UserFolder::dataLocation(), data.path() + QStringLiteral("/Zemlar"));
    // Unset afterwards so the later slots see the default data location again.
    qunsetenv("XDG_DATA_HOME");
}

void TestUserFolder::mainWindowWorksInTheUserFolder()
{
    TestFolder program;
    program.copyShippedData();
    const QStringList before = snapshot(program.path());
    TestFolder data;
    const UserFolder::Choice choice =
        UserFolder::arrange(program.path(), data.path() + QStringLiteral("Zemlar"), false);
    const QString user = choice.folder.userPath();
    auto write = [&](const QString& relative, const QByteArray& bytes) {
        QFile file(user + relative);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("duvod/duvod.txt", LineFile::joinLines({"vlastní důvod"}));
    // A relative logo path means the user's own logos folder.
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    QVERIFY(logo.save(user + QStringLiteral("loga/logo.bmp")));
    // The settings name relative logo paths, which must resolve below the user folder's loga.
    write("zr.ini", LineFile::joinLines({"[Nastaveni]", "KP=Mělník", "Kraj=Prahu",
                                         "Logo1=loga/logo.bmp", "Logo2=loga/logo.bmp"}));

    ScriptedDialogs dialogs; // no box: settings, lists and logos were all found
    auto zemlar = std::make_unique<Zemlar>(choice.folder, dialogs);
    TForm1& window = zemlar->form1();
    Ui::TForm1& ui = window.controls();
    VERIFY_DIALOGS(dialogs);
    QCOMPARE(ui.Editkp->text(), QStringLiteral("Mělník"));
    QCOMPARE(ui.Combodz->count(), 1);
    QCOMPARE(ui.Combodz->itemText(0), QStringLiteral("vlastní důvod"));
    QVERIFY(!ui.Imagelogo->pixmap().isNull());
    QCOMPARE(ui.StatusBar1->currentMessage(), QDir::toNativeSeparators(user));
    // currentPath has no trailing "/", while userPath has one.
    QCOMPARE(QDir::currentPath() + u'/', user);
    // The Info window shows the program's icon.
    QVERIFY(!zemlar->form6().findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
    QVERIFY(QApplication::windowIcon().availableSizes().contains(QSize(256, 256)));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The region lists load only after the window is shown, and they come from the program folder,
    // since ku was never seeded.
    QVERIFY2(ui.Comboku->count() > 0, "the region lists come from the program folder");

    ui.Editcgp->setText(QStringLiteral("257/2014"));
    ui.Bitulo->click();
    QVERIFY(zemlar->jobs().isSaved());
    // The job is saved below the user folder, named after Editcgp with "/" turned into "-".
    QVERIFY(QFileInfo::exists(user + QStringLiteral("Ulozene/257-2014.zpm")));
    window.close();
    VERIFY_DIALOGS(dialogs);

    const QByteArray settings = readFile(choice.folder.settingsFile());
    QVERIFY(settings.contains("ZRS="));
    // Posledni holds the full path of the saved job inside the user folder.
    QVERIFY(settings.contains(
        QStringLiteral("Posledni=%1Ulozene/257-2014.zpm").arg(user).toLocal8Bit()));
    // Starting, saving and closing wrote nothing into the program folder.
    QCOMPARE(snapshot(program.path()), before);
    zemlar.reset();
}

void TestUserFolder::programFoldersSettingsComeAlongAtTheFirstStart_data()
{
    QTest::addColumn<QString>("name"); // of the settings file in the program folder
    QTest::newRow("zr.ini") << "zr.ini";
    // A settings file named in upper case must be found and copied as the user's zr.ini too.
    QTest::newRow("ZR.INI from Windows") << "ZR.INI";
}

// A zr.ini in a program folder the user cannot write (the user's own, brought
// from the earlier program, or set up by whoever installed it) is what the
// first start reads: copied into the user folder, with the logos beside it.
// Later starts keep the user's copy; the program folder never changes.
void TestUserFolder::programFoldersSettingsComeAlongAtTheFirstStart()
{
    QFETCH(QString, name);
    TestFolder program;
    program.copyShippedData();
    // The settings have several sections, so the copy is checked to be byte-for-byte, not
    // rewritten.
    const QByteArray settings = LineFile::joinLines(
        {"[Programy]", "ZRS=3.02", "[Nastaveni]", "KP=Mělník", "ROK=2026", "Logo1=loga/firma.bmp",
         "Logo2=loga/firma.bmp", "[ZadostGP]", "01=Dvořák", "[Posun]", "Text1=402"});
    program.write(name, settings);
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    QDir().mkpath(program.file("loga"));
    QVERIFY(logo.save(program.file("loga/firma.bmp")));
    const QStringList before = snapshot(program.path());
    TestFolder data;
    const QString location = data.path() + QStringLiteral("Zemlar");

    const UserFolder::Choice choice = UserFolder::arrange(program.path(), location, false);
    QCOMPARE(choice.problem, QString());
    QCOMPARE(readFile(choice.folder.settingsFile()), settings);
    QCOMPARE(readFile(location + QStringLiteral("/loga/firma.bmp")),
             readFile(program.file("loga/firma.bmp")));
    // Copying the settings and logo left the program folder untouched.
    QCOMPARE(snapshot(program.path()), before);

    ScriptedDialogs dialogs; // the logos are found: no warning
    {
        auto zemlar = std::make_unique<Zemlar>(choice.folder, dialogs);
        Ui::TForm1& ui = zemlar->form1().controls();
        QCOMPARE(ui.Editkp->text(), QStringLiteral("Mělník"));
        QCOMPARE(ui.Editrok->text(), QStringLiteral("2026"));
        QCOMPARE(ui.Editprijmeni->text(), QStringLiteral("Dvořák"));
        QVERIFY(!ui.Imagelogo->pixmap().isNull());
        // The [Posun] value Text1=402 reaches form4 through the copied settings.
        QCOMPARE(zemlar->form4().shiftPosition(QStringLiteral("Text1")), 402);
        // The changed year makes the job unsaved, so closing asks first and then writes ROK=2027
        // to the user's copy.
        ui.Editrok->setText(QStringLiteral("2027"));
        dialogs.expect(Dialogs::Kind::Confirmation, QStringLiteral("Zakázka není uložena,uložit?"),
                       Dialogs::Button::No);
        zemlar->form1().close();
    }
    VERIFY_DIALOGS(dialogs);

    // The next start keeps what the user's copy now says.
    const QByteArray users = readFile(choice.folder.settingsFile());
    QVERIFY(users.contains("ROK=2027"));
    // A later arrange must not copy the program folder's ROK=2026 back over the user's copy.
    QCOMPARE(UserFolder::arrange(program.path(), location, false).problem, QString());
    QCOMPARE(readFile(choice.folder.settingsFile()), users);
    QCOMPARE(snapshot(program.path()), before);
}

QTEST_MAIN(TestUserFolder)
#include "tst_userfolder.moc"
