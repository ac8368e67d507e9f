// Every write of the user's files on a real full disk: the old file is found
// byte for byte, the error box names the file and the system's reason, and
// the command says it failed.
#include "fulldisk.h"
#include "jobcommands.h"
#include "linefile.h"
#include "localhttpserver.h"
#include "pictures.h"
#include "programstart.h"
#include "tform1.h"
#include "tform3.h"
#include "tform6.h"
#include "ui_tform1.h"
#include "ui_tform6.h"
#include "updateserver.h"

#include <QDirIterator>
#include <QPlainTextEdit>
#include <QtTest>

using Kind = Dialogs::Kind;
using Button = Dialogs::Button;

namespace {

// Commands that each write one user file. The switch below runs the command for a row and checks
// how it reports its failure.
enum class Write
{
    Job,
    Close,
    PickList,
    ListEditor,
    LogoKey,
    ShiftKeys,
    VersionCopy,
    Pdf
};

// Relative to the user folder. The number typed as "320-857/2007" gives this name, with a dash in
// place of the slash.
const QString jobFile = QStringLiteral("Ulozene/320-857-2007.zpm");

// Every file below the folder with its bytes: what a failed write must leave
// as it was, temporary files included.
QMap<QString, QByteArray> contents(const QString& folder)
{
    QMap<QString, QByteArray> found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Files named ".filler-…" are left out, as they are not files the program writes.
        if (it.fileName().startsWith(QStringLiteral(".filler-")))
            continue;
        QFile file(path);
        // An unreadable file still gets an entry, so a change in which files exist is caught by
        // comparing the keys.
        found.insert(QDir(folder).relativeFilePath(path),
                     file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable"));
    }
    return found;
}

QImage logoPicture(QRgb colour)
{
    // Three logos in different colours, so each file's bytes differ.
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

// Lets the custom column types pass through addColumn and QFETCH.
Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(FullDisk::Limit)

class TestFullDisk : public QObject
{
    Q_OBJECT
private slots:
    void failedWriteLeavesTheOldFile_data();
    void failedWriteLeavesTheOldFile();
};

void TestFullDisk::failedWriteLeavesTheOldFile_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<FullDisk::Limit>("limit");
    QTest::addColumn<QString>("file");    // below the user folder
    QTest::addColumn<QString>("message"); // %1: the file's native path

    const QString cannotCreate =
        QStringLiteral("Cannot create file \"%1\". No space left on device");
    const QString unableToWrite = QStringLiteral("Unable to write to %1. No space left on device");
    using L = FullDisk::Limit;
    // Space exhausts the free bytes, and Files exhausts the free file entries.
    QTest::newRow("job over an existing job") << Write::Job << L::Space << jobFile << cannotCreate;
    // No temporary file can be made: never a write in place instead.
    QTest::newRow("job over an existing job, no file left")
        << Write::Job << L::Files << jobFile << cannotCreate;
    QTest::newRow("zr.ini at close") << Write::Close << L::Space << "zr.ini" << unableToWrite;
    QTest::newRow("zr.ini at close, no file left")
        << Write::Close << L::Files << "zr.ini" << unableToWrite;
    QTest::newRow("a pick list") << Write::PickList << L::Space << "duvod/duvod.txt"
                                 << cannotCreate;
    QTest::newRow("the list editor")
        << Write::ListEditor << L::Space << "duvod/duvod.txt" << cannotCreate;
    QTest::newRow("a logo's key") << Write::LogoKey << L::Space << "zr.ini" << unableToWrite;
    QTest::newRow("the printer shift's keys")
        << Write::ShiftKeys << L::Space << "zr.ini" << unableToWrite;
    QTest::newRow("version.txt") << Write::VersionCopy << L::Space << "version.txt" << cannotCreate;
    QTest::newRow("a PDF over an older one")
        << Write::Pdf << L::Space << "Ulozene/Desky GP 320-857-2007.pdf"
        << QStringLiteral("PDF se nepodařilo uložit do souboru „%1“.\nNo space left on device");
}

void TestFullDisk::failedWriteLeavesTheOldFile()
{
    QFETCH(Write, write);
    QFETCH(FullDisk::Limit, limit);
    QFETCH(QString, file);
    QFETCH(QString, message);

    FullDisk disk;
    // Skipped where no small disk could be mounted, with the reason it gives.
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    LocalHttpServer http;
    // The update check of the VersionCopy row gets this version file from the local server.
    http.answer(UpdateServer::versionFilePath, LocalHttpServer::file("[Programy]\r\nZRS=3.10\r\n"));

    // An installed program: the user's files live on the small disk.
    ProgramStart program;
    // The user's files go on the small disk, while the logo pictures stay in the test folder.
    program.userPath = disk.path() + QStringLiteral("Zemlar/");
    TestFolder& folder = program.folder;
    QDir().mkpath(folder.file("loga"));
    QVERIFY(logoPicture(qRgb(200, 0, 0)).save(folder.file("loga/zpmz.bmp"), "BMP"));
    QVERIFY(logoPicture(qRgb(0, 0, 200)).save(folder.file("loga/desky.bmp"), "BMP"));
    QVERIFY(logoPicture(qRgb(0, 200, 0)).save(folder.file("loga/nove.bmp"), "BMP"));
    const auto userFile = [&](const QString& relative) { return program.userPath + relative; };
    const auto put = [&](const QString& relative, const QStringList& lines) {
        QDir().mkpath(QFileInfo(userFile(relative)).absolutePath());
        QFile out(userFile(relative));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(LineFile::joinLines(lines));
    };
    // Section "Posun" holds two keys, so the ShiftKeys row rewrites a file with real content.
    // Server points at the local server.
    put("zr.ini",
        {"[Programy]", "ZRS=3.02", "Server=" + http.base().toString(), "[Nastaveni]", "KP=Kolín",
         "ROK=2026", "Kraj=Středočeský kraj", "Logo1=" + folder.file("loga/zpmz.bmp"),
         "Logo2=" + folder.file("loga/desky.bmp"), "Posledni=C:\\Zemlar\\jina.zpm", "[ZadostGP]",
         "01=Dvořák", "[Posun]", "Text1=402", "Logo2=380"});
    put(jobFile, {"stará zakázka"});
    put("duvod/duvod.txt", {"rozdělení pozemku", "změna hranice"});
    put("zameril/zameril.txt", {"Ing. Dvořák"});
    put("version.txt", {"[Programy]", "ZRS=3.01"});
    put("Ulozene/Desky GP 320-857-2007.pdf", {"%PDF-1.4", "an older covers PDF"});

    program.run();
    Ui::TForm1& ui = program.ui();
    // These fields leave an unsaved job, which the Job, Close, PickList and Pdf rows depend on.
    ui.Editcgp->setText(QStringLiteral("320-857/2007"));
    ui.Editobj->setText(QStringLiteral("Obec Kolín"));
    ui.Editrok->setText(QStringLiteral("2027"));
    ui.Combodz->setEditText(QStringLiteral("oddělení pozemku"));
    VERIFY_DIALOGS(program.dialogs);

    // Taken before filling, so the disk is full only for the failing command. The target file must
    // already exist, since the test checks that an old file survives.
    const QMap<QString, QByteArray> before = contents(program.userPath);
    QVERIFY(before.contains(file));
    QVERIFY2(disk.fill(limit), "the small disk could not be filled");

    const QString shown = QDir::toNativeSeparators(userFile(file));
    ScriptedDialogs& dialogs = program.dialogs;
    bool failureSeen = false;
    switch (write) {
    // The overwrite question is answered Yes, and then the write fails.
    case Write::Job:
        dialogs.expect(Kind::Information,
                       QStringLiteral("Soubor 320-857-2007.zpm již existuje, přepsat?"),
                       Button::Yes);
        dialogs.expect(Kind::Error, message.arg(shown), Button::Ok);
        ui.Bitulo->click();
        // Not saved: "Nový" asks again, an update waits for a save.
        failureSeen = !program.zemlar->jobs().isSaved();
        break;
    case Write::Close:
        // Answering No to the unsaved-job question leaves only the settings write at close to
        // fail.
        dialogs.expect(Kind::Confirmation, QStringLiteral("Zakázka není uložena,uložit?"),
                       Button::No);
        dialogs.expect(Kind::Error, message.arg(shown), Button::Ok);
        // The user can still end the program.
        failureSeen = program.zemlar->form1().close();
        break;
    case Write::PickList:
        dialogs.expect(Kind::Error, message.arg(shown), Button::Ok);
        // BitBtn12 adds the combo text to the pick list file.
        ui.BitBtn12->click();
        // The entry stays offered for this run only.
        failureSeen = ui.Combodz->findText(QStringLiteral("oddělení pozemku")) >= 0;
        break;
    case Write::ListEditor:
        // The handler runs while the editor is open, and its return value stands as the dialog's
        // result.
        dialogs.expectModal([&](QDialog& editor) {
            editor.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))
                ->setPlainText(QStringLiteral("jen jeden důvod"));
            editor.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
            // The editor keeps its text for another try; the list is not reloaded.
            failureSeen = editor.result() != QDialog::Accepted && ui.Combodz->count() == 2;
            editor.close();
            return editor.result();
        });
        dialogs.expect(Kind::Error, message.arg(shown), Button::Ok);
        ui.BitBtn15->click();
        break;
    case Write::LogoKey:
        // The chosen picture's path is what the failing write tries to store in zr.ini.
        dialogs.expectOpenFile(folder.file("loga/nove.bmp"));
        dialogs.expect(Kind::Error, message.arg(shown), Button::Ok);
        ui.Bitlog1->click();
        failureSeen = true; // the error box is the report; the stored path stays below
        break;
    case Write::ShiftKeys:
        // One step right first, so "Uložit" (BitBtn8) has changed positions to write.
        ui.BitBtn6->click();
        dialogs.expect(Kind::Error, message.arg(shown), Button::Ok);
        ui.BitBtn8->click();
        failureSeen = true;
        break;
    case Write::VersionCopy: {
        dialogs.expect(Kind::Error, message.arg(shown), Button::Ok);
        TForm6& info = program.zemlar->form6();
        info.controls().Zjistitnawebunovuverzi->click();
        failureSeen =
            info.controls().Label1->text() == QStringLiteral("Soubor version.txt nelze uložit");
        break;
    }
    case Write::Pdf:
        // The preview is opened first, and savePdf is then asked to write over the older PDF.
        ui.BitBtn4->click();
        dialogs.expectSaveFile(userFile(file));
        dialogs.expect(Kind::Error, message.arg(shown), Button::Ok);
        program.zemlar->form3().savePdf();
        failureSeen = true;
        break;
    }
    // Space is given back before the checks, so that reading the files afterwards is not affected
    // by the full disk.
    disk.release();

    VERIFY_DIALOGS(dialogs);
    QVERIFY2(failureSeen, "the command did not report its failure");
    // Every file as it was, and no temporary file left behind.
    const QMap<QString, QByteArray> after = contents(program.userPath);
    // Equal keys mean no temporary file is left and no file was removed.
    QCOMPARE(after.keys(), before.keys());
    // Each file is compared by its bytes, and the message names the file that differs.
    for (auto it = before.begin(); it != before.end(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
}

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
