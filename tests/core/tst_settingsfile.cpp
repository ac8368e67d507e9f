/*
 * Tests SettingsFile, which reads and writes a file of sections and keys: text, integers and
 * ANO/NE answers. It keeps every byte it did not write and writes back in windows-1250 even when
 * the file was read as UTF-8 or UTF-16. Each test writes bytes into a TestFolder, opens a
 * SettingsFile on the path, reads or writes, closes and compares the bytes on disk. A write that
 * cannot reach the disk is reported by close() as a CommandError. The special files from
 * SpecialFiles are refused at open() and never written over.
 */
#include "commanderror.h"
#include "linefile.h"
#include "settingsfile.h"
#include "specialfiles.h"
#include "testfolder.h"

#include <QStringEncoder>
#include <QtTest>

class TestSettingsFile : public QObject
{
    Q_OBJECT
private slots:
    void readsText_data();
    void readsText();
    void readsIntegers_data();
    void readsIntegers();
    void readsYesNo_data();
    void readsYesNo();
    void writes_data();
    void writes();
    void writesIntegersAndYesNo();
    void failedWriteIsReported();
    void readsWhatWasWrittenInTheSameOpening();
    void keepsEveryByteItDidNotWrite_data();
    void keepsEveryByteItDidNotWrite();
    void otherEncodingsComeBackAsWindows1250_data();
    void otherEncodingsComeBackAsWindows1250();
    void valuesStayOnTheirLine_data();
    void valuesStayOnTheirLine();
    void refusedFileIsNeverWritten_data();
    void refusedFileIsNeverWritten();
    void writableFileInAReadOnlyFolderIsSaved();
};

namespace {
// Shared by the readsText rows: each key tests one rule. Twice and TWICE differ only in case, and
// the later [nastaveni] is a second section of the same name whose keys must not be found.
const QByteArray sample = "[Nastaveni]\r\n"
                          "ROK= 2014 \r\n"
                          "kp=Praha\r\n"
                          "Quoted=\"in quotes\"\r\n"
                          "Single='single'\r\n"
                          "Half=\"half\r\n"
                          "Empty=\r\n"
                          "Equation=a=b\r\n"
                          "Czech=\x8e"
                          "atec\r\n"
                          "Twice=first\r\n"
                          "TWICE=second\r\n"
                          "\r\n"
                          "[ZadostGP]\r\n"
                          "01=Nov\xe1k\r\n"
                          "[nastaveni]\r\n"
                          "Later=in the second section of the same name\r\n";
}

void TestSettingsFile::readsText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // Missing keys are expected to give this, the same text readsText passes as its default, so a
    // found empty value can be told apart from a missing one.
    const QString fallback = "(default)";
    QTest::newRow("blanks around the value are removed") << sample << "Nastaveni"
                                                         << "ROK"
                                                         << "2014";
    QTest::newRow("key names ignore letter case") << sample << "Nastaveni"
                                                  << "KP"
                                                  << "Praha";
    QTest::newRow("section names ignore letter case") << sample << "NASTAVENI"
                                                      << "kp"
                                                      << "Praha";
    QTest::newRow("double quotes are stripped") << sample << "Nastaveni"
                                                << "Quoted"
                                                << "in quotes";
    QTest::newRow("single quotes are stripped") << sample << "Nastaveni"
                                                << "Single"
                                                << "single";
    // Half has no closing quote, so its opening quote is kept as part of the value.
    QTest::newRow("an unclosed quote stays") << sample << "Nastaveni"
                                             << "Half"
                                             << "\"half";
    QTest::newRow("an empty value is empty, not the default") << sample << "Nastaveni"
                                                              << "Empty"
                                                              << "";
    QTest::newRow("the value is what follows the first equals sign") << sample << "Nastaveni"
                                                                     << "Equation"
                                                                     << "a=b";
    QTest::newRow("windows-1250 value") << sample << "Nastaveni"
                                        << "Czech"
                                        << "Žatec";
    QTest::newRow("the first of two keys wins") << sample << "Nastaveni"
                                                << "twice"
                                                << "first";
    // Later is only in the second [nastaveni], which is ignored, so the fallback comes back.
    QTest::newRow("only the first matching section counts") << sample << "Nastaveni"
                                                            << "Later" << fallback;
    QTest::newRow("other section") << sample << "ZadostGP"
                                   << "01"
                                   << "Novák";
    QTest::newRow("missing key") << sample << "ZadostGP"
                                 << "02" << fallback;
    QTest::newRow("missing section") << sample << "Posun"
                                     << "Text1" << fallback;
    // Empty content means readsText writes no file at all, so every key gives the fallback.
    QTest::newRow("no file") << QByteArray() << "Nastaveni"
                             << "ROK" << fallback;
    QTest::newRow("LF line ends") << QByteArray("[A]\nk=v\n") << "A"
                                  << "k"
                                  << "v";
    // Files joined one after another: a byte-order mark starts a line inside.
    QTest::newRow("byte-order mark starting a line, UTF-8 file")
        << QByteArray("[A]\r\nk=\xc5\xbe\r\n\xef\xbb\xbf[B]\r\nx=1\r\n") << "B"
        << "x"
        << "1";
    // Here the first section's value is a single windows-1250 byte, so the file is not valid
    // UTF-8; the mark starting the [B] line must still not hide that header.
    QTest::newRow("byte-order mark starting a line, windows-1250 file")
        << QByteArray("[A]\r\nk=\x9e\r\n\xef\xbb\xbf[B]\r\nx=1\r\n") << "B"
        << "x"
        << "1";
    // Names in capitals whose windows-1250 bytes are valid UTF-8 by chance
    // (a capital letter and Š: an Arabic or Syriac sign in UTF-8).
    QTest::newRow("name in capitals, valid UTF-8 by chance")
        << QByteArray("[A]\r\nk=Ing. Jan PR\xd9\x8a"
                      "A\r\n")
        << "A"
        << "k"
        << "Ing. Jan PRŮŠA";
    QTest::newRow("word in capitals, valid UTF-8 by chance")
        << QByteArray("[A]\r\nk=V\xdd\x8aKA\r\n") << "A"
        << "k"
        << "VÝŠKA";
    // A line the settings file kept in UTF-8 for a sign windows-1250 lacks.
    QTest::newRow("line kept in UTF-8 in a windows-1250 file")
        << QByteArray("[A]\r\nk=\xce\xa9\xe2\x80\x83x\r\nj=\x9e\r\n") << "A"
        << "k"
        << "\u03a9\u2003x";
    // A 3000-character value comes back as its first 2047 characters.
    QTest::newRow("long values are cut to 2047 characters")
        << QByteArray("[A]\r\nk=" + QByteArray(3000, 'x') + "\r\n") << "A"
        << "k" << QString(2047, 'x');
}

void TestSettingsFile::readsText()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    TestFolder folder;
    // An empty row leaves the file missing, so SettingsFile opens a path that does not exist.
    if (!content.isEmpty())
        folder.write("zr.ini", content);
    SettingsFile settings(folder.file("zr.ini"));
    // The third argument is what readText returns when the section or key is missing.
    QCOMPARE(settings.readText(section, key, "(default)"), expected);
}

void TestSettingsFile::readsIntegers_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << "470" << 470;
    QTest::newRow("decimal with blanks") << "  470 " << 470;
    QTest::newRow("negative") << "-12" << -12;
    QTest::newRow("0x hexadecimal") << "0x1D6" << 470;
    QTest::newRow("0X hexadecimal") << "0X1d6" << 470;
    QTest::newRow("$ hexadecimal") << "$1D6" << 470;
    // Every row expecting 400 gets the fallback. That covers anything not wholly a number, a value
    // out of int range, a prefix or sign alone, a sign before a hexadecimal prefix, and a blank
    // inside.
    QTest::newRow("text") << "abc" << 400;
    QTest::newRow("number followed by text") << "12abc" << 400;
    QTest::newRow("empty") << "" << 400;
    QTest::newRow("prefix alone") << "0x" << 400;
    QTest::newRow("too large") << "99999999999" << 400;
    QTest::newRow("plus sign") << "+5" << 5;
    QTest::newRow("sign alone") << "-" << 400;
    QTest::newRow("signed hexadecimal") << "-0x10" << 400;
    // $FFFFFFFF is 4294967295, kept as 32 bits and so read as -1; a ninth digit, as in
    // 0x100000000, no longer fits and gives the fallback.
    QTest::newRow("eight hex digits wrap round") << "$FFFFFFFF" << -1;
    QTest::newRow("nine hex digits") << "0x100000000" << 400;
    QTest::newRow("blank inside") << "1 2" << 400;
}

void TestSettingsFile::readsIntegers()
{
    QFETCH(QString, value);
    QFETCH(int, expected);
    TestFolder folder;
    // toLatin1 is enough, as every row's value is plain ASCII.
    folder.write("zr.ini", "[Posun]\r\nText8=" + value.toLatin1() + "\r\n");
    SettingsFile settings(folder.file("zr.ini"));
    QCOMPARE(settings.readInteger("Posun", "Text8", 400), expected);
}

void TestSettingsFile::readsYesNo_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("expected");
    QTest::newRow("ANO") << QByteArray("Pamatovat=ANO") << true;
    // Only ANO in capitals is yes; any other value that is present, the empty one included, is no.
    QTest::newRow("ano in lower case is no") << QByteArray("Pamatovat=ano") << false;
    QTest::newRow("NE") << QByteArray("Pamatovat=NE") << false;
    QTest::newRow("empty is no") << QByteArray("Pamatovat=") << false;
    // Only a missing key gives the default, true here.
    QTest::newRow("missing key takes the default") << QByteArray("Other=NE") << true;
}

void TestSettingsFile::readsYesNo()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, expected);
    TestFolder folder;
    folder.write("zr.ini", "[Nastaveni]\r\n" + line + "\r\n");
    SettingsFile settings(folder.file("zr.ini"));
    QCOMPARE(settings.readYesNo("Nastaveni", "Pamatovat", true), expected);
}

void TestSettingsFile::writes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    // The base file for the write rows: a comment line before the first section, an empty line
    // closing [Nastaveni], and a windows-1250 byte in [ZadostGP].
    const QByteArray file = "; comment kept\r\n[Nastaveni]\r\nROK=2013\r\nKP=Praha\r\n\r\n"
                            "[ZadostGP]\r\n01=Nov\xe1k\r\n";
    QTest::newRow("existing key replaced in place")
        << file << "Nastaveni"
        << "ROK"
        << "2014"
        << QByteArray("; comment kept\r\n[Nastaveni]\r\nROK=2014\r\nKP=Praha\r\n\r\n"
                      "[ZadostGP]\r\n01=Nov\xe1k\r\n");
    QTest::newRow("key of other letter case replaced, stored name kept")
        << file << "NASTAVENI"
        << "kp"
        << "Brno"
        << QByteArray("; comment kept\r\n[Nastaveni]\r\nROK=2013\r\nKP=Brno\r\n\r\n"
                      "[ZadostGP]\r\n01=Nov\xe1k\r\n");
    // The new key goes after KP and before the empty line that closes the section.
    QTest::newRow("new key at the end of its section")
        << file << "Nastaveni"
        << "Kraj"
        << "Prahu"
        << QByteArray("; comment kept\r\n[Nastaveni]\r\nROK=2013\r\nKP=Praha\r\nKraj=Prahu\r\n\r\n"
                      "[ZadostGP]\r\n01=Nov\xe1k\r\n");
    QTest::newRow("new section at the end of the file")
        << file << "Programy"
        << "ZRS"
        << "3.02" << QByteArray(file + "[Programy]\r\nZRS=3.02\r\n");
    QTest::newRow("missing file created") << QByteArray() << "Programy"
                                          << "ZRS"
                                          << "3.02" << QByteArray("[Programy]\r\nZRS=3.02\r\n");
    // A CR LF is added to the last line before the new section starts.
    QTest::newRow("file without a final line end")
        << QByteArray("[A]\r\nk=v") << "B"
        << "x"
        << "1" << QByteArray("[A]\r\nk=v\r\n[B]\r\nx=1\r\n");
    // Kept lines keep their own line ends; the new key gets CR LF and goes before the empty line,
    // so [B] still follows it.
    QTest::newRow("new key before an empty line, lone CR line ends")
        << QByteArray("[A]\rk=v\n\n[B]\r") << "A"
        << "x"
        << "1" << QByteArray("[A]\rk=v\nx=1\r\n\n[B]\r");
    // An em space (UTF-8 file) is a blank to the reader; windows-1250 has none.
    // A UTF-8 file (its Czech letters tell) with an em space before a key.
    QTest::newRow("blank windows-1250 cannot hold before the key")
        << QByteArray("[A]\r\n\xe2\x80\x83k=v\r\nj=\xc5\x99\xc3\xad\r\n") << "A"
        << "k"
        << "1" << QByteArray("[A]\r\nk=1\r\nj=\xf8\xed\r\n");
    // Valid UTF-8 without a Czech letter is read as windows-1250, line by
    // line: a line that is valid UTF-8 still reads as UTF-8 (the settings
    // file keeps such lines in UTF-8 itself) unless windows-1250 makes
    // letters of it, and the other lines stay as they were.
    QTest::newRow("blank windows-1250 cannot hold before the key, no Czech letter")
        << QByteArray("[A]\r\n\xe2\x80\x83k=v\r\nx=M\xcd\x8a\r\n") << "A"
        << "k"
        << "1" << QByteArray("[A]\r\nk=1\r\nx=M\xcd\x8a\r\n");
    // A second mark starting a UTF-16 file is no part of its first line, and
    // is not written back as a UTF-8 mark that would make the whole file UTF-8.
    QTest::newRow("UTF-16 file whose first line starts with a second mark")
        << QByteArray("\xff\xfe\xff\xfe\x16\x04\r\0\n\0[\0A\0]\0\r\0\n\0k\0=\0v\0\r\0\n\0", 30)
        << "A"
        << "k"
        << "P\u0159\u00edli\u0161" << QByteArray("\xd0\x96\r\n[A]\r\nk=P\xf8\xedli\x9a\r\n");
    QTest::newRow("blanks windows-1250 cannot hold round the value")
        << QByteArray("[A]\r\nk=\xe2\x80\x83v \xe2\x80\x83\r\n") << "A"
        << "k"
        << "1" << QByteArray("[A]\r\nk=1\r\n");
    // A written value keeps its blanks at both ends, and its Czech letters go out as single
    // windows-1250 bytes.
    QTest::newRow("windows-1250 value, blanks kept")
        << QByteArray() << "ZadostGP"
        << "01"
        << " Říha " << QByteArray("[ZadostGP]\r\n01= \xd8\xedha \r\n");
    // An empty value is written as the key and a bare equals sign.
    QTest::newRow("empty value") << file << "ZadostGP"
                                 << "01"
                                 << ""
                                 << QByteArray("; comment kept\r\n[Nastaveni]\r\nROK=2013\r\n"
                                               "KP=Praha\r\n\r\n[ZadostGP]\r\n01=\r\n");
}

void TestSettingsFile::writes()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    TestFolder folder;
    // An empty before leaves no file, which is the missing file created row.
    if (!before.isEmpty())
        folder.write("zr.ini", before);
    SettingsFile settings(folder.file("zr.ini"));
    settings.writeText(section, key, value);
    // The file on disk is compared only after close().
    settings.close();
    QCOMPARE(folder.read("zr.ini"), after);
}

void TestSettingsFile::writesIntegersAndYesNo()
{
    TestFolder folder;
    SettingsFile settings(folder.file("zr.ini"));
    settings.writeInteger("Posun", "Text1", -5);
    settings.writeInteger("Posun", "Text2", 470);
    settings.writeYesNo("Nastaveni", "Pamatovat", true);
    settings.writeYesNo("Nastaveni", "Doplnovat", false);
    settings.close();
    // Into a new file, sections appear in the order they were first written, each with its keys
    // below it; true and false are written as ANO and NE.
    QCOMPARE(folder.read("zr.ini"),
             QByteArray("[Posun]\r\nText1=-5\r\nText2=470\r\n[Nastaveni]\r\nPamatovat=ANO\r\n"
                        "Doplnovat=NE\r\n"));
    // A second SettingsFile reads the negative integer back from disk.
    SettingsFile again(folder.file("zr.ini"));
    QCOMPARE(again.readInteger("Posun", "Text1", 0), -5);
}

void TestSettingsFile::failedWriteIsReported()
{
    TestFolder folder;
    // missing-folder is never made, so the file under it cannot be created.
    const QString path = folder.file("missing-folder/zr.ini");
    SettingsFile settings(path);
    settings.writeText("Programy", "ZRS", "3.02");
    // writeText did not throw above; the failure surfaces at close(), with the path and the
    // system's reason in its text.
    try {
        settings.close();
        QFAIL("closing after a write that cannot reach the disk must fail");
    } catch (const CommandError& error) {
        QCOMPARE(error.text(),
                 QStringLiteral("Unable to write to %1. No such file or directory").arg(path));
    }
}

void TestSettingsFile::readsWhatWasWrittenInTheSameOpening()
{
    TestFolder folder;
    SettingsFile settings(folder.file("zr.ini"));
    settings.writeText("Nastaveni", "Posledni", "C:\\x.zpm");
    // The value is read back from the same object before close().
    QCOMPARE(settings.readText("Nastaveni", "Posledni", {}), QStringLiteral("C:\\x.zpm"));
    settings.close();
    SettingsFile reopened(folder.file("zr.ini"));
    // After close() a fresh object finds the value, its section and key asked for in lower case.
    QCOMPARE(reopened.readText("nastaveni", "posledni", {}), QStringLiteral("C:\\x.zpm"));
}

void TestSettingsFile::keepsEveryByteItDidNotWrite_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // Only ROK is written, as 2014.
    QTest::newRow("a zero byte: the lines after it survive")
        << QByteArray("[Nastaveni]\r\nKP=Kol\0\xedn\r\nROK=2013\r\n[ZadostGP]\r\n01=Nov\xe1k\r\n",
                      57)
        << QByteArray("[Nastaveni]\r\nKP=Kol\0\xedn\r\nROK=2014\r\n[ZadostGP]\r\n01=Nov\xe1k\r\n",
                      57);
    // These bytes have no character in windows-1250, yet they come back byte for byte.
    QTest::newRow("bytes windows-1250 leaves undefined")
        << QByteArray("[Nastaveni]\r\nX=\x81\x83\x88\x90\x98\xff\r\nROK=2013\r\n")
        << QByteArray("[Nastaveni]\r\nX=\x81\x83\x88\x90\x98\xff\r\nROK=2014\r\n");
    QTest::newRow("LF line ends stay LF") << QByteArray("[Nastaveni]\nKP=Praha\nROK=2013\n")
                                          << QByteArray("[Nastaveni]\nKP=Praha\nROK=2014\n");
    // With only CR line ends in the file, the added ROK line ends in CR too, unlike the CR LF a
    // new key gets in the writes rows.
    QTest::newRow("CR line ends, a new key gets one too")
        << QByteArray("[Nastaveni]\rKP=Praha\r") << QByteArray("[Nastaveni]\rKP=Praha\rROK=2014\r");
    QTest::newRow("mixed line ends each stay")
        << QByteArray("[Nastaveni]\nKP=Praha\r\nROK=2013\rX=1\n")
        << QByteArray("[Nastaveni]\nKP=Praha\r\nROK=2014\rX=1\n");
    QTest::newRow("no final line end")
        << QByteArray("[Nastaveni]\r\nROK=2013") << QByteArray("[Nastaveni]\r\nROK=2014");
    // Only the value is replaced: the lower-case names, the blanks round the equals sign and the
    // trailing blanks all stay.
    QTest::newRow("key spelling and blanks round the value kept")
        << QByteArray("[nastaveni]\r\n  rok =  2013  \r\n")
        << QByteArray("[nastaveni]\r\n  rok =  2014  \r\n");
    // Re-encoding the lines it did not write would turn this UTF-8 line
    // (kept so because windows-1250 lacks its arrow) into windows-1250 and "?".
    QTest::newRow("a line kept in UTF-8 in a windows-1250 file")
        << QByteArray("[Nastaveni]\r\nKP=Kol\xedn\r\nX=\xc5\xbeluv \xe2\x86\x92 x\r\nROK=2013\r\n")
        << QByteArray("[Nastaveni]\r\nKP=Kol\xedn\r\nX=\xc5\xbeluv \xe2\x86\x92 x\r\nROK=2014\r\n");
}

void TestSettingsFile::keepsEveryByteItDidNotWrite()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TestFolder folder;
    folder.write("zr.ini", before);
    SettingsFile settings(folder.file("zr.ini"));
    // Every row writes only ROK as 2014, so the expected bytes differ from the input only in that
    // value or in one added ROK line.
    settings.writeText("Nastaveni", "ROK", "2014");
    settings.close();
    QCOMPARE(folder.read("zr.ini"), after);
}

void TestSettingsFile::otherEncodingsComeBackAsWindows1250_data()
{
    // The same text in four Unicode encodings; each must be read with its Czech letters intact and
    // come back in windows-1250.
    QTest::addColumn<QByteArray>("before");
    const QString text = QStringLiteral("[Nastaveni]\r\nKP=Kolín\r\nROK=2013\r\n[ZadostGP]\r\n"
                                        "01=Říha\r\n");
    // WriteBom makes the encoder put a byte-order mark before the text.
    QStringEncoder utf8Marked(QStringConverter::Utf8, QStringConverter::Flag::WriteBom);
    QStringEncoder utf8(QStringConverter::Utf8);
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QStringEncoder utf16be(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    QTest::newRow("UTF-8 with a mark") << QByteArray(utf8Marked(text));
    QTest::newRow("UTF-8 without a mark") << QByteArray(utf8(text));
    QTest::newRow("UTF-16 little-endian") << QByteArray(utf16(text));
    QTest::newRow("UTF-16 big-endian") << QByteArray(utf16be(text));
}

void TestSettingsFile::otherEncodingsComeBackAsWindows1250()
{
    QFETCH(QByteArray, before);
    TestFolder folder;
    folder.write("zr.ini", before);
    SettingsFile settings(folder.file("zr.ini"));
    // The first section is found behind a byte-order mark.
    QCOMPARE(settings.readText("Nastaveni", "KP", {}), QStringLiteral("Kolín"));
    QCOMPARE(settings.readText("ZadostGP", "01", {}), QStringLiteral("Říha"));
    // One write makes the whole file come back in windows-1250: the byte-order mark is gone and
    // every line is re-encoded, not only ROK.
    settings.writeText("Nastaveni", "ROK", "2014");
    settings.close();
    QCOMPARE(
        folder.read("zr.ini"),
        QByteArray("[Nastaveni]\r\nKP=Kol\xedn\r\nROK=2014\r\n[ZadostGP]\r\n01=\xd8\xedha\r\n"));
}

void TestSettingsFile::valuesStayOnTheirLine_data()
{
    SpecialFiles::addLineBreakRows();
}

void TestSettingsFile::valuesStayOnTheirLine()
{
    QFETCH(QString, value);
    QFETCH(QString, oneLine);
    TestFolder folder;
    const QByteArray before = "[ZadostGP]\r\n06=old\r\n[Nastaveni]\r\nPamatovat=ANO\r\n";
    folder.write("zr.ini", before);
    // Each row's value is one that canStore refuses, yet writing it must still keep the file's
    // line structure.
    QVERIFY(!SettingsFile::canStore(value));
    SettingsFile settings(folder.file("zr.ini"));
    settings.writeText("ZadostGP", "06", value);
    settings.writeText("ZadostGP", "07", value);
    settings.close();
    // The four lines before plus the new key 07 make five, so neither value added a line of its
    // own.
    QCOMPARE(LineFile::readLines(folder.file("zr.ini")).size(), 5);
    SettingsFile reread(folder.file("zr.ini"));
    // The reader takes the blanks off a value's ends, as it always did.
    QCOMPARE(reread.readText("ZadostGP", "06", {}), oneLine.trimmed());
    QCOMPARE(reread.readText("ZadostGP", "07", {}), oneLine.trimmed());
    QCOMPARE(reread.readText("Nastaveni", "Pamatovat", {}), QStringLiteral("ANO"));
}

void TestSettingsFile::refusedFileIsNeverWritten_data()
{
    SpecialFiles::addUnreadableRows();
}

void TestSettingsFile::refusedFileIsNeverWritten()
{
    QFETCH(QString, kind);
    TestFolder folder;
    const QString path = folder.file("zr.ini");
    // Every kind must be makeable here; a kind that cannot be made fails this test.
    QVERIFY(SpecialFiles::makeUnreadable(kind, path));
    const QFileInfo before(path);

    SettingsFile settings(path);
    // open() refuses the special file with a CommandError, and the object stays usable afterwards.
    QVERIFY_THROWS_EXCEPTION(CommandError, settings.open());
    // Reads give their fallbacks without reading again.
    QCOMPARE(settings.readText("Nastaveni", "ROK", "fallback"), QStringLiteral("fallback"));
    QCOMPARE(settings.readYesNo("Nastaveni", "Pamatovat", true), true);
    // The write is accepted here and refused only at close().
    settings.writeText("Nastaveni", "ROK", "2014");
    try {
        settings.close();
        QFAIL("a refused file must not be written over");
    } catch (const CommandError& error) {
        // With the reason the file was refused.
        QVERIFY2(error.text().startsWith(QStringLiteral("Unable to write to %1. ").arg(path)) &&
                     !error.reason().isEmpty(),
                 qPrintable(error.text()));
    }
    const QFileInfo after(path);
    // The path keeps its kind and its size, so nothing was written to it or through it.
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.size(), before.size());
}

void TestSettingsFile::writableFileInAReadOnlyFolderIsSaved()
{
    TestFolder folder;
    QDir().mkdir(folder.file("shared"));
    folder.write("shared/zr.ini", "[Nastaveni]\r\nROK=2013\r\n");
    // The file stays writable while its folder is made read-only, so the save must work without
    // creating or renaming anything in that folder.
    const ReadOnlyFolder readOnly(folder.file("shared"));
    // Where the folder still accepts changes, the test would prove nothing, so it is skipped.
    if (!readOnly.isEffective())
        QSKIP("this file system cannot make a folder read-only");
    SettingsFile settings(folder.file("shared/zr.ini"));
    settings.writeText("Nastaveni", "ROK", "2014");
    settings.close();
    QCOMPARE(folder.read("shared/zr.ini"), QByteArray("[Nastaveni]\r\nROK=2014\r\n"));
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
