/*
 * Checks JobFile's window-free rules: turning a GP number into a base name and a ".zpm" file name,
 * mapping a stored copies index to an entry of the copies list, reading and writing index, date
 * and yes/no lines, and reading lines past the end of a file. Each data-driven check pairs a
 * `_data` function that adds named rows with a test function that fetches them through QFETCH.
 * QTEST_APPLESS_MAIN runs all of them without creating an application object.
 */
#include "jobfile.h"

#include <QtTest>

// The job file's own rules, without a window.
class TestJobFile : public QObject
{
    Q_OBJECT
private slots:
    void fileName_data();
    void fileName();
    void copiesList_data();
    void copiesList();
    void copiesEntriesSkipFifteen();
    void copiesIndexLine_data();
    void copiesIndexLine();
    void dateLine_data();
    void dateLine();
    void dateIsWrittenWithoutLeadingZeros();
    void yesNoLine_data();
    void yesNoLine();
    void missingLinesReadEmpty();
};

void TestJobFile::fileName_data()
{
    QTest::addColumn<QString>("gpNumber");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("fileName");
    // Each slash becomes a hyphen in the base name, and the file name is that base name with
    // ".zpm" appended.
    QTest::newRow("slash") << "320-857/2007"
                           << "320-857-2007"
                           << "320-857-2007.zpm";
    QTest::newRow("every slash") << "12/3/2014"
                                 << "12-3-2014"
                                 << "12-3-2014.zpm";
    // Leading, inner and trailing spaces and non-ASCII letters pass through unchanged, so only
    // separators are rewritten.
    QTest::newRow("spaces and letters kept") << " 57 / Žďár "
                                             << " 57 - Žďár "
                                             << " 57 - Žďár .zpm";
    // A job from elsewhere must not name a file outside the jobs folder.
    QTest::newRow("backslash") << "5\\2014"
                               << "5-2014"
                               << "5-2014.zpm";
    // Every backslash turns into a hyphen, so "..\\..\\..\\pozor" stays one name inside the jobs
    // folder instead of a relative path.
    QTest::newRow("up the folders") << "..\\..\\..\\pozor"
                                    << "..-..-..-pozor"
                                    << "..-..-..-pozor.zpm";
    // The colon is replaced as well: 'C', then ':' to '-', then '\\' to '-', which gives
    // "C--pozor".
    QTest::newRow("a drive") << "C:\\pozor"
                             << "C--pozor"
                             << "C--pozor.zpm";
    // The tab and the newline are each replaced by one hyphen.
    QTest::newRow("control characters") << QString("12\t3\n4") << "12-3-4"
                                        << "12-3-4.zpm";
    // A lone "." or ".." gives an empty base name and no file name at all, rather than a name made
    // only of dots and the extension.
    QTest::newRow("a dot") << "."
                           << ""
                           << "";
    QTest::newRow("two dots") << ".."
                              << ""
                              << "";
    // Three dots are not special, so the extension is simply appended, giving four dots before
    // "zpm".
    QTest::newRow("three dots are a name") << "..."
                                           << "..."
                                           << "....zpm";
    // An empty number must not produce a bare ".zpm".
    QTest::newRow("empty gives no file") << ""
                                         << ""
                                         << "";
}

void TestJobFile::fileName()
{
    QFETCH(QString, gpNumber);
    QFETCH(QString, baseName);
    QFETCH(QString, fileName);
    // Both functions are checked on the same row, so the file name is always the base name plus
    // the extension.
    QCOMPARE(JobFile::baseName(gpNumber), baseName);
    QCOMPARE(JobFile::fileName(gpNumber), fileName);
}

// The list holds an empty entry at index 0 and then the numbers 0 to 50 without 15, which makes 51
// entries. Index n up to 15 shows n-1, so 15 shows "14". From 16 on the index equals the number,
// so 16 shows "16".
void TestJobFile::copiesList_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("entry");
    QTest::newRow("nothing chosen") << -1 << -1 << "";
    QTest::newRow("empty entry") << 0 << 0 << "";
    QTest::newRow("first number") << 1 << 1 << "0";
    QTest::newRow("14 sits at 15") << 15 << 15 << "14";
    QTest::newRow("no 15: 16 sits at 16") << 16 << 16 << "16";
    QTest::newRow("last") << 50 << 50 << "50";
    // Index 51 is one past the last entry, and any negative stored value is mapped to -1, meaning
    // nothing selected.
    QTest::newRow("past the end") << 51 << -1 << "";
    QTest::newRow("far below") << -7 << -1 << "";
}

void TestJobFile::copiesList()
{
    QFETCH(int, stored);
    QFETCH(int, selected);
    QFETCH(QString, entry);
    QCOMPARE(JobFile::copiesSelection(stored), selected);
    // Selection -1 yields an empty entry, the same text as index 0.
    QCOMPARE(JobFile::copiesEntry(JobFile::copiesSelection(stored)), entry);
}

void TestJobFile::copiesEntriesSkipFifteen()
{
    // The expected list is rebuilt independently: the empty first entry, then 0 to 50 skipping 15.
    QStringList expected{QString()};
    for (int copies = 0; copies <= 50; ++copies) {
        if (copies != 15)
            expected << QString::number(copies);
    }
    QCOMPARE(JobFile::copiesEntries(), expected);
}

// Only a whole decimal integer, optionally negative and with leading zeros, is accepted.
// Whitespace, fractions, a hexadecimal prefix and values above the int range are refused.
void TestJobFile::copiesIndexLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("index");
    QTest::newRow("15") << "15" << true << 15;
    QTest::newRow("-1") << "-1" << true << -1;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("trailing letter") << "12a" << false << 0;
    QTest::newRow("space") << "12 " << false << 0;
    QTest::newRow("fraction") << "1.5" << false << 0;
    QTest::newRow("hexadecimal") << "0x10" << false << 0;
    // 99999999999 is larger than 2147483647, so it must fail instead of wrapping.
    QTest::newRow("too large") << "99999999999" << false << 0;
}

void TestJobFile::copiesIndexLine()
{
    QFETCH(QString, line);
    QFETCH(bool, valid);
    QFETCH(int, index);
    const std::optional<int> parsed = JobFile::parseIndex(line);
    QCOMPARE(parsed.has_value(), valid);
    if (valid) {
        QCOMPARE(*parsed, index);
        // Round trip: the written form of the index must parse back to the same value, e.g. "007"
        // reads as 7 and 7 written out reads as 7 again.
        QCOMPARE(JobFile::parseIndex(JobFile::formatIndex(index)), parsed);
    }
}

// Dates are day.month.year with a four-digit year, and leading zeros are accepted when reading.
void TestJobFile::dateLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QDate>("date");
    QTest::newRow("written form") << "9.3.2007" << QDate(2007, 3, 9);
    QTest::newRow("leading zeros of the earlier program") << "09.03.2007" << QDate(2007, 3, 9);
    QTest::newRow("leap day") << "29.2.2008" << QDate(2008, 2, 29);
    // 2007 is not a leap year, so 29 February must be rejected rather than moved to another day.
    QTest::newRow("no such day") << "29.2.2007" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("two-digit year") << "9.3.07" << QDate();
    QTest::newRow("ISO") << "2007-03-09" << QDate();
}

void TestJobFile::dateLine()
{
    QFETCH(QString, line);
    QFETCH(QDate, date);
    const std::optional<QDate> parsed = JobFile::parseDate(line);
    // A row whose expected date is invalid means parseDate must return no value.
    QCOMPARE(parsed.has_value(), date.isValid());
    if (date.isValid())
        QCOMPARE(*parsed, date);
}

void TestJobFile::dateIsWrittenWithoutLeadingZeros()
{
    QCOMPARE(JobFile::formatDate(QDate(2007, 3, 9)), QStringLiteral("9.3.2007"));
    // Two-digit day and month values are written whole; only the padding zero is dropped.
    QCOMPARE(JobFile::formatDate(QDate(2014, 12, 24)), QStringLiteral("24.12.2014"));
}

// Only the exact text "NE" leaves a box unticked. Case and a trailing space count, so "ne", "NE "
// and an empty line all tick.
void TestJobFile::yesNoLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("ANO") << "ANO" << true;
    QTest::newRow("NE") << "NE" << false;
    QTest::newRow("lower-case ne") << "ne" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("NE with a space") << "NE " << true;
}

void TestJobFile::yesNoLine()
{
    QFETCH(QString, line);
    QFETCH(bool, ticked);
    QCOMPARE(JobFile::ticks(line), ticked);
}

void TestJobFile::missingLinesReadEmpty()
{
    const JobFile::Lines lines(QStringList{"a", "b"});
    QCOMPARE(lines.line(1), QStringLiteral("a"));
    QCOMPARE(lines.line(2), QStringLiteral("b"));
    QCOMPARE(lines.line(3), QString());
    QCOMPARE(lines.line(67), QString());
}

QTEST_APPLESS_MAIN(TestJobFile)
#include "tst_jobfile.moc"
