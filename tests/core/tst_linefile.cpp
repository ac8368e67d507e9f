/*
 * Tests LineFile, which reads and writes text as lines in windows-1250 with CR LF endings, and its
 * checked byte writes. Reading splits on CR, LF or CR LF, stops at a zero byte or character, and
 * also recognises UTF-8 and UTF-16 input. Writing ends each line with CR LF, reports failures as
 * CommandError with a "Cannot create file" or "Cannot open file" text, and leaves the old file
 * whole when it fails. Files are made in a TestFolder; full disks, read-only folders and a
 * file-size limit are staged to drive each failure path.
 */
#include "commanderror.h"
#include "fulldisk.h"
#include "linefile.h"
#include "specialfiles.h"
#include "testfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QtTest>

#include <sys/resource.h>

class TestLineFile : public QObject
{
    Q_OBJECT
private slots:
    void splitsLines_data();
    void splitsLines();
    void writesCrLfAfterEveryLine();
    void everyCzechLetterSurvivesWindows1250();
    void missingFileCannotBeOpened();
    void unwritableTargetsAreReportedAndLeftWhole_data();
    void unwritableTargetsAreReportedAndLeftWhole();
    void replacingWritesTheWholeNewContent();
    void otherEncodingsReadAsTheirWindows1250Twin_data();
    void otherEncodingsReadAsTheirWindows1250Twin();
    void valuesNeverShiftTheLines_data();
    void valuesNeverShiftTheLines();
    void findsWhatWindows1250CannotHold_data();
    void findsWhatWindows1250CannotHold();
    void refusesWhatIsNoSmallRegularFile_data();
    void refusesWhatIsNoSmallRegularFile();
    void writesInPlaceWhereTheFolderTakesNoNewFile();
    void writeInPlaceOnAFullDiskClaimsItsSpaceFirst();
    void fileSizeLimitLeavesTheOldFile();
    void checkedFileTakesItsNameOnlyWhenItPasses_data();
    void checkedFileTakesItsNameOnlyWhenItPasses();
    void checkedFileKeepsTheOlderFilesPermissions();
    void checkedFileInAFolderThatTakesNoNewFile_data();
    void checkedFileInAFolderThatTakesNoNewFile();
    void checkedFileOnAFullDiskLeavesTheOldFile_data();
    void checkedFileOnAFullDiskLeavesTheOldFile();
};

namespace {

// Three lines joined by CR LF with no final line end; the windows-1250 and Unicode rows below must
// all read back as czechLines.
const QString czech = QStringLiteral("Příliš žluťoučký kůň\r\núpěl ďábelské ódy\r\nŠŤÁVA");
const QStringList czechLines{QStringLiteral("Příliš žluťoučký kůň"),
                             QStringLiteral("úpěl ďábelské ódy"), QStringLiteral("ŠŤÁVA")};

// Encodes text with Qt's encoder, writing a byte order mark in front when mark is set.
QByteArray encoded(QStringConverter::Encoding encoding, const QString& text, bool mark)
{
    QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom
                                          : QStringConverter::Flag::Default);
    return encoder(text);
}

} // namespace

void TestLineFile::splitsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF with a final line end")
        << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("LF only") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("CR only") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    // The first CR ends "a"; the CR LF after it then ends an empty line.
    QTest::newRow("CR CR LF ends a line and makes an empty one")
        << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("empty line inside") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
    QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    // The length 10 keeps the zero byte inside the array; reading stops there, so "b" is the last
    // line and "c" and "d" are lost.
    QTest::newRow("zero byte ends the text")
        << QByteArray("a\r\nb\0c\r\nd", 10) << QStringList{"a", "b"};
    // A zero byte in front leaves nothing to read.
    QTest::newRow("zero byte at the start") << QByteArray("\0a\r\n", 4) << QStringList{};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // A final line end adds no empty line after it, as the first row shows, but a file holding
    // only a line end still has one line.
    QTest::newRow("a lone line end is one empty line") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("spaces are kept") << QByteArray(" a \r\n") << QStringList{" a "};
    QTest::newRow("windows-1250 letters")
        << QByteArray("\x8Elu\x9Dou\xe8k\xfd k\xf9\xf2") << QStringList{"Žluťoučký kůň"};
}

void TestLineFile::splitsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(LineFile::splitLines(bytes), lines);
}

void TestLineFile::writesCrLfAfterEveryLine()
{
    TestFolder folder;
    LineFile::writeLines(folder.file("list.txt"), {"první", "", "třetí"});
    // Every line, the last and the empty one included, gets CR LF, and each letter takes one byte.
    QCOMPARE(folder.read("list.txt"), QByteArray("prvn\xed\r\n\r\nt\xf8\x65t\xed\r\n"));
    // An empty list still creates the file, with no bytes in it.
    LineFile::writeLines(folder.file("empty.txt"), {});
    QVERIFY(QFile::exists(folder.file("empty.txt")));
    QCOMPARE(folder.read("empty.txt"), QByteArray());
}

void TestLineFile::everyCzechLetterSurvivesWindows1250()
{
    const QString letters = QStringLiteral("áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ");
    // One byte per letter, 30 in all, in the order of the string above.
    const QByteArray expected("\xe1\xe8\xef\xe9\xec\xed\xf2\xf3\xf8\x9a\x9d\xfa\xf9\xfd\x9e"
                              "\xc1\xc8\xcf\xc9\xcc\xcd\xd2\xd3\xd8\x8a\x8d\xda\xd9\xdd\x8e");
    QCOMPARE(LineFile::encode(letters), expected);
    TestFolder folder;
    LineFile::writeLines(folder.file("czech.txt"), {letters});
    QCOMPARE(folder.read("czech.txt"), expected + "\r\n");
    QCOMPARE(LineFile::readLines(folder.file("czech.txt")), QStringList{letters});
}

void TestLineFile::missingFileCannotBeOpened()
{
    TestFolder folder;
    const QString path = folder.file("missing.txt");
    try {
        LineFile::readLines(path);
        QFAIL("reading a missing file must fail");
    } catch (const CommandError& error) {
        // The message begins with the quoted path and a full stop; the reason after it is not
        // checked.
        QVERIFY2(error.text().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)),
                 qPrintable(error.text()));
    }
}

void TestLineFile::unwritableTargetsAreReportedAndLeftWhole_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("folder missing") << "nofolder/list.txt" << false;
    QTest::newRow("a folder stands in its place") << "adir" << false;
    QTest::newRow("read-only file") << "locked.txt" << true;
}

void TestLineFile::unwritableTargetsAreReportedAndLeftWhole()
{
    QFETCH(QString, target);
    QFETCH(bool, readOnly);
    TestFolder folder;
    // Made in every row, but only the "adir" row writes to it.
    QDir(folder.path()).mkdir("adir");
    if (readOnly) {
        folder.write(target, "old\r\n");
        // Owner read only, so opening for writing fails while the old bytes stay readable for the
        // check below.
        QFile::setPermissions(folder.file(target), QFileDevice::ReadOwner);
    }
    const QString path = folder.file(target);
    try {
        LineFile::writeLines(path, {"new"});
        QFAIL("the write must fail");
    } catch (const CommandError& error) {
        QVERIFY2(error.text().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)),
                 qPrintable(error.text()));
    }
    // Only this row had old content to keep.
    if (readOnly)
        QCOMPARE(folder.read(target), QByteArray("old\r\n"));
}

void TestLineFile::replacingWritesTheWholeNewContent()
{
    TestFolder folder;
    folder.write("list.txt", "a long old content\r\nsecond\r\n");
    LineFile::writeLines(folder.file("list.txt"), {"x"});
    QCOMPARE(folder.read("list.txt"), QByteArray("x\r\n"));
    // No temporary or backup file is left beside the target.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"list.txt"});
}

void TestLineFile::otherEncodingsReadAsTheirWindows1250Twin_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("windows-1250") << LineFile::encode(czech) << czechLines;
    QTest::newRow("UTF-8 with a mark")
        << encoded(QStringConverter::Utf8, czech, true) << czechLines;
    QTest::newRow("UTF-8 without a mark")
        << encoded(QStringConverter::Utf8, czech, false) << czechLines;
    QTest::newRow("UTF-16 little-endian")
        << encoded(QStringConverter::Utf16LE, czech, true) << czechLines;
    QTest::newRow("UTF-16 big-endian")
        << encoded(QStringConverter::Utf16BE, czech, true) << czechLines;
    // The mark is stripped rather than read as windows-1250 letters at the start of "[Nastaveni]".
    QTest::newRow("a UTF-8 mark on ASCII is no part of the first line")
        << QByteArray("\xEF\xBB\xBF[Nastaveni]\r\nROK=2014\r\n")
        << QStringList{"[Nastaveni]", "ROK=2014"};
    // The zero character ends the text as a zero byte does, so "c" is dropped.
    QTest::newRow("UTF-16 ends at a zero character as well")
        << encoded(QStringConverter::Utf16LE, QStringLiteral("a\r\nb") + QChar(0) + "c", true)
        << QStringList{"a", "b"};
    // Bytes that are no valid UTF-8 stay windows-1250, even when part of
    // them would be: "Ă" followed by a byte that cannot continue it.
    QTest::newRow("UTF-8 with one character windows-1250 lacks")
        << QByteArray("P\xC5\x99\xC3\xADli\xC5\xA1 \xE2\x86\x92 x\r\n")
        << QStringList{"Příliš → x"};
    // Valid UTF-8 by chance, decoding only to signs of other scripts.
    QTest::newRow("windows-1250 that is valid UTF-8 by chance")
        << QByteArray("V\xDD\x8AKA, M\xCD\x8A"
                      "A\r\n")
        << QStringList{"VÝŠKA, MÍŠA"};
    // A combining mark and a Czech letter, both from UTF-8: this text reads as UTF-8, unlike the
    // row above it.
    QTest::newRow("Czech in UTF-8 beside a sign windows-1250 lacks")
        << QByteArray("\xCC\x8A \xC5\xBEluv\r\n") << QStringList{QStringLiteral("\u030A žluv")};
    // The first two bytes are valid UTF-8, but the lone last byte leaves the text invalid, so all
    // three bytes are read as windows-1250, one letter each.
    QTest::newRow("almost UTF-8 is windows-1250")
        << QByteArray("\xC3\xA1 \xE8") << QStringList{"Ăˇ č"};
}

void TestLineFile::otherEncodingsReadAsTheirWindows1250Twin()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    TestFolder folder;
    folder.write("list.txt", bytes);
    QCOMPARE(LineFile::readLines(folder.file("list.txt")), lines);
}

void TestLineFile::valuesNeverShiftTheLines_data()
{
    // SpecialFiles supplies the rows and the value and oneLine columns fetched below.
    SpecialFiles::addLineBreakRows();
}

void TestLineFile::valuesNeverShiftTheLines()
{
    QFETCH(QString, value);
    QFETCH(QString, oneLine);
    TestFolder folder;
    LineFile::writeLines(folder.file("job.zpm"), {"before", value, "after"});
    // A value holding line breaks must come back as one line, so "after" stays the third line.
    QCOMPARE(LineFile::readLines(folder.file("job.zpm")),
             (QStringList{"before", oneLine, "after"}));
}

void TestLineFile::findsWhatWindows1250CannotHold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unencodable");
    QTest::newRow("every Czech letter")
        << QStringLiteral("ěščřžýáíéúůďťňóĚŠČŘŽÝÁÍÉÚŮĎŤŇÓ §°") << QString();
    QTest::newRow("arrow") << QStringLiteral("parc. 12 → 13") << QStringLiteral("→");
    // Each character comes back once, though ø appears twice.
    QTest::newRow("Scandinavian o, once")
        << QStringLiteral("Søren Sørensen") << QStringLiteral("ø");
    // The space, which windows-1250 holds, is left out; the others keep their order.
    QTest::newRow("Cyrillic and Chinese") << QStringLiteral("Жук 中") << QStringLiteral("Жук中");
    // The surrogate pair comes back whole, as one character.
    QTest::newRow("a character beyond 16 bits is one character")
        << QStringLiteral("a😀b") << QStringLiteral("😀");
    // Half of a pair, as a damaged UTF-16 file gives it, is no character at all.
    QTest::newRow("lone high surrogate at the end")
        << QStringLiteral("ab") + QChar(0xDB00) << QString(QChar(0xDB00));
    QTest::newRow("lone low surrogate inside")
        << QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("b") << QString(QChar(0xDC00));
}

void TestLineFile::findsWhatWindows1250CannotHold()
{
    QFETCH(QString, text);
    QFETCH(QString, unencodable);
    QCOMPARE(LineFile::unencodable(text), unencodable);
    // canEncode must agree with an empty unencodable result.
    QCOMPARE(LineFile::canEncode(text), unencodable.isEmpty());
}

void TestLineFile::refusesWhatIsNoSmallRegularFile_data()
{
    SpecialFiles::addUnreadableRows();
    QTest::newRow("folder") << "folder";
}

void TestLineFile::refusesWhatIsNoSmallRegularFile()
{
    QFETCH(QString, kind);
    TestFolder folder;
    const QString path = folder.file("zr.ini");
    // Either a folder or one of the special kinds SpecialFiles can make stands at the path.
    if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    else
        QVERIFY(SpecialFiles::makeUnreadable(kind, path));
    // A pipe with no writer would block for ever and /dev/zero never ends:
    // the refusal must come without reading.
    QElapsedTimer timer;
    timer.start();
    try {
        LineFile::readLines(path);
        QFAIL("the file must be refused");
    } catch (const CommandError& error) {
        QVERIFY2(error.text().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)),
                 qPrintable(error.text()));
    }
    // The refusal must come well within five seconds; a blocking or endless read would exceed
    // that.
    QVERIFY2(timer.elapsed() < 5000, "the refusal waited for the file");
}

void TestLineFile::writesInPlaceWhereTheFolderTakesNoNewFile()
{
    TestFolder folder;
    QDir().mkdir(folder.file("shared"));
    folder.write("shared/duvod.txt", "old\r\n");
    // While readOnly lives, no new file can be made in the folder, so the old file must be
    // rewritten in place.
    const ReadOnlyFolder readOnly(folder.file("shared"));
    if (!readOnly.isEffective())
        QSKIP("this file system cannot make a folder read-only");
    LineFile::writeLines(folder.file("shared/duvod.txt"), {"new", "list"});
    QCOMPARE(folder.read("shared/duvod.txt"), QByteArray("new\r\nlist\r\n"));
    // A file that is not there yet still cannot be made.
    QVERIFY_THROWS_EXCEPTION(CommandError,
                             LineFile::writeLines(folder.file("shared/new.txt"), {"x"}));
}

// A shared folder on a full disk: a new content that needs more space is
// refused before the old one is touched; one that fits is still written.
void TestLineFile::writeInPlaceOnAFullDiskClaimsItsSpaceFirst()
{
    FullDisk disk;
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const QString shared = disk.path() + QStringLiteral("shared");
    QVERIFY(QDir().mkdir(shared));
    const QString path = shared + QStringLiteral("/duvod.txt");
    // The old content is 34 bytes: 17 + 2 + 13 + 2, with one byte per letter and CR LF after each
    // line.
    const QByteArray old = LineFile::joinLines({"rozdělení pozemku", "změna hranice"});
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const ReadOnlyFolder readOnly(shared);
    if (!readOnly.isEffective())
        QSKIP("this file system cannot make a folder read-only");
    QVERIFY(disk.fill(FullDisk::Limit::Space));

    // Each line is 16 letters plus CR LF, 18 bytes, so 2000 of them make about 36000 bytes, which
    // the full disk cannot take.
    const QStringList longer(2000, QStringLiteral("oddělení pozemku"));
    try {
        LineFile::writeLines(path, longer);
        QFAIL("a content the disk has no room for must be refused");
    } catch (const CommandError& error) {
        // The exact text is checked: the quoted path, then the system's reason.
        QCOMPARE(error.text(),
                 QStringLiteral("Cannot create file \"%1\". No space left on device").arg(path));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The refused write left the old bytes whole.
    QCOMPARE(file.readAll(), old);
    file.close();

    // 8 bytes, fewer than the 34 already held, so this write must still succeed on the full disk.
    LineFile::writeLines(path, {"krátký"});
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), LineFile::joinLines({"krátký"}));
}

// A file-size limit (ulimit -f) fails the write instead of ending the program.
void TestLineFile::fileSizeLimitLeavesTheOldFile()
{
    TestFolder folder;
    folder.write("duvod.txt", "old\r\n");
    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
    rlimit small = saved;
    // Only the soft limit drops, to 64 bytes; 20 lines of 7 bytes, 140 in all, exceed it.
    small.rlim_cur = 64;
    // Past this limit a write would by default end the process with SIGXFSZ; the test expects an
    // error text instead.
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    QString failure;
    try {
        LineFile::writeLines(folder.file("duvod.txt"), QStringList(20, QStringLiteral("důvod")));
    } catch (const CommandError& error) {
        failure = error.text();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    QCOMPARE(
        failure,
        QStringLiteral("Cannot create file \"%1\". File too large").arg(folder.file("duvod.txt")));
    QCOMPARE(folder.read("duvod.txt"), QByteArray("old\r\n"));
    // Hidden is included so that a dot-named leftover would also show up.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"duvod.txt"});
}

// The written bytes are checked as a file of their own beside the target,
// the target still as it was; only bytes that pass take its name.
void TestLineFile::checkedFileTakesItsNameOnlyWhenItPasses_data()
{
    QTest::addColumn<QByteArray>("older"); // empty: no file of that name yet
    QTest::addColumn<bool>("passes");
    QTest::newRow("older file, passes") << QByteArray("%PDF older") << true;
    QTest::newRow("older file, fails") << QByteArray("%PDF older") << false;
    QTest::newRow("new file, passes") << QByteArray() << true;
    QTest::newRow("new file, fails") << QByteArray() << false;
}

void TestLineFile::checkedFileTakesItsNameOnlyWhenItPasses()
{
    QFETCH(QByteArray, older);
    QFETCH(bool, passes);
    TestFolder folder;
    if (!older.isEmpty())
        folder.write("zadost.pdf", older);
    const QString path = folder.file("zadost.pdf");
    const QByteArray bytes("%PDF-1.7 signed\r\n%%EOF\r\n");
    QByteArray checked;
    QByteArray besideWhileChecked;
    QByteArray targetWhileChecked;
    // The checker gets the written bytes and records what the folder holds meanwhile: any file
    // other than the target, and the target's own bytes. An empty return lets the bytes pass; any
    // other text becomes the returned reason.
    const QString reason = LineFile::writeBytesChecked(path, bytes, [&](const QByteArray& written) {
        checked = written;
        const QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : files)
            if (name != u"zadost.pdf")
                besideWhileChecked = folder.read(name);
        targetWhileChecked = QFile::exists(path) ? folder.read("zadost.pdf") : QByteArray();
        return passes ? QString() : QStringLiteral("podpis nesouhlasí");
    });
    QCOMPARE(checked, bytes);
    // The checked bytes already stand in a separate file in the same folder.
    QCOMPARE(besideWhileChecked, bytes);
    // An empty older means no target existed during the check.
    QCOMPARE(targetWhileChecked, older);
    QCOMPARE(reason, passes ? QString() : QStringLiteral("podpis nesouhlasí"));
    const QByteArray expected = passes ? bytes : older;
    // In the "new file, fails" row nothing is left under the name.
    QCOMPARE(QFile::exists(path), !expected.isEmpty());
    if (!expected.isEmpty())
        QCOMPARE(folder.read("zadost.pdf"), expected);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             expected.isEmpty() ? QStringList() : QStringList{"zadost.pdf"});
}

// As a save file: the older file's permissions, else the umask's.
void TestLineFile::checkedFileKeepsTheOlderFilesPermissions()
{
    TestFolder folder;
    folder.write("older.pdf", "old");
    const auto ownerGroup = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(folder.file("older.pdf"), ownerGroup));
    const auto pass = [](const QByteArray&) { return QString(); };
    // The pass checker returns an empty text, so the bytes pass and the returned reason is empty.
    QVERIFY(LineFile::writeBytesChecked(folder.file("older.pdf"), "new", pass).isEmpty());
    // The replacing file takes the older file's mode, not one of its own.
    QCOMPARE(QFile::permissions(folder.file("older.pdf")), ownerGroup);

    LineFile::writeBytes(folder.file("saved.pdf"), "new");
    QVERIFY(LineFile::writeBytesChecked(folder.file("checked.pdf"), "new", pass).isEmpty());
    // With no older file, the mode matches what writeBytes gives a new file.
    QCOMPARE(QFile::permissions(folder.file("checked.pdf")),
             QFile::permissions(folder.file("saved.pdf")));
}

// A shared folder that takes no new file: the bytes are checked in memory,
// then written in place, and only when they pass.
void TestLineFile::checkedFileInAFolderThatTakesNoNewFile_data()
{
    QTest::addColumn<bool>("passes");
    QTest::newRow("passes") << true;
    QTest::newRow("fails") << false;
}

void TestLineFile::checkedFileInAFolderThatTakesNoNewFile()
{
    QFETCH(bool, passes);
    TestFolder folder;
    QDir().mkdir(folder.file("shared"));
    folder.write("shared/zadost.pdf", "%PDF older");
    const ReadOnlyFolder readOnly(folder.file("shared"));
    if (!readOnly.isEffective())
        QSKIP("this file system cannot make a folder read-only");
    QByteArray checked;
    // In this folder the checker gets the bytes without a file beside the target, and the target
    // changes only after they pass.
    const QString reason = LineFile::writeBytesChecked(
        folder.file("shared/zadost.pdf"), "%PDF signed", [&](const QByteArray& written) {
            checked = written;
            return passes ? QString() : QStringLiteral("podpis nesouhlasí");
        });
    QCOMPARE(checked, QByteArray("%PDF signed"));
    QCOMPARE(reason, passes ? QString() : QStringLiteral("podpis nesouhlasí"));
    // A failing check leaves the older bytes in place.
    QCOMPARE(folder.read("shared/zadost.pdf"),
             passes ? QByteArray("%PDF signed") : QByteArray("%PDF older"));
    // A file that is not there yet still cannot be made.
    QVERIFY_THROWS_EXCEPTION(CommandError, (void)LineFile::writeBytesChecked(
                                               folder.file("shared/new.pdf"), "x",
                                               [](const QByteArray&) { return QString(); }));
}

// Lets the enum serve as a column type for QTest data.
Q_DECLARE_METATYPE(FullDisk::Limit)

// A full disk refuses the temporary file's bytes, or the file itself: the
// old file stays, nothing else is left, and nothing is checked.
void TestLineFile::checkedFileOnAFullDiskLeavesTheOldFile_data()
{
    QTest::addColumn<FullDisk::Limit>("limit");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no space") << FullDisk::Limit::Space << "No space left on device";
    // Running out of files gives the same system reason as running out of space.
    QTest::newRow("no file") << FullDisk::Limit::Files << "No space left on device";
}

void TestLineFile::checkedFileOnAFullDiskLeavesTheOldFile()
{
    QFETCH(FullDisk::Limit, limit);
    QFETCH(QString, reason);
    FullDisk disk;
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const QString path = disk.path() + QStringLiteral("zadost.pdf");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF older");
    }
    QVERIFY(disk.fill(limit));
    bool checked = false;
    try {
        (void)LineFile::writeBytesChecked(path, QByteArray(64 * 1024, 'x'), [&](const QByteArray&) {
            checked = true;
            return QString();
        });
        QFAIL("a file the disk has no room for must be refused");
    } catch (const CommandError& error) {
        // The reason follows the quoted path after a full stop and a space.
        QCOMPARE(error.text(), QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
    }
    // The failure comes while writing, before the checker would run.
    QVERIFY(!checked);
    disk.release();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("%PDF older"));
    const QStringList left = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
    // Any leftover whose name contains "zadost" would show up here beside the target.
    QCOMPARE(left.filter(QStringLiteral("zadost")), QStringList{"zadost.pdf"});
}

QTEST_GUILESS_MAIN(TestLineFile)
#include "tst_linefile.moc"
