// A PDF's size a page as the office's filing counts it (1 kB = 1000 bytes,
// never rounded down into the limit), and the question asked before a page
// larger than the filing takes is written: "Ne" is the default and writes nothing.
#include "pdfsize.h"
#include "scripteddialogs.h"

#include <QtTest>

// Each test slot is fed by its _data slot of the same name: QtTest runs the test once for each row
// added there and QFETCH reads that row's columns.
class TestPdfSize : public QObject
{
    Q_OBJECT
private slots:
    void sizeAPage_data();
    void sizeAPage();
    void askedOnlyAboveTheLimit_data();
    void askedOnlyAboveTheLimit();
};

void TestPdfSize::sizeAPage_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<int>("pages");
    QTest::addColumn<qint64>("perPage");
    QTest::addColumn<qint64>("kilobytes"); // of perPage
    // Kilobytes are 1000 bytes and round up: 150 000 bytes is 150 kB, and one byte more is already
    // 151 kB.
    QTest::newRow("the limit exactly") << qint64(150'000) << 1 << qint64(150'000) << qint64(150);
    QTest::newRow("one byte over") << qint64(150'001) << 1 << qint64(150'001) << qint64(151);
    QTest::newRow("two pages, one byte over")
        << qint64(300'001) << 2 << qint64(150'001) << qint64(151);
    QTest::newRow("two pages within") << qint64(300'000) << 2 << qint64(150'000) << qint64(150);
    // The page share rounds up too: 100 bytes over 3 pages is 33.3, taken as 34, and 34 bytes is 1
    // kB.
    QTest::newRow("three pages") << qint64(100) << 3 << qint64(34) << qint64(1);
    // Zero pages counts the whole file as one page rather than dividing by zero.
    QTest::newRow("no page counted") << qint64(5'000) << 0 << qint64(5'000) << qint64(5);
    // An empty file is 0 kB, not rounded up to 1.
    QTest::newRow("empty") << qint64(0) << 1 << qint64(0) << qint64(0);
}

void TestPdfSize::sizeAPage()
{
    QFETCH(qint64, bytes);
    QFETCH(int, pages);
    QFETCH(qint64, perPage);
    QFETCH(qint64, kilobytes);
    QCOMPARE(PdfSize::perPage(bytes, pages), perPage);
    // The kilobytes are those of the page share, not of the whole file.
    QCOMPARE(PdfSize::kilobytes(PdfSize::perPage(bytes, pages)), kilobytes);
}

void TestPdfSize::askedOnlyAboveTheLimit_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<int>("pages");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("question"); // empty: none asked
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("written");
    // Builds the exact Czech text the confirmation must show: %1 is the page's size and %2 the
    // limit, both in kB.
    const auto question = [](int size, int limit) {
        return QStringLiteral("Soubor bude mít %1 kB na stránku; podatelna přijímá nejvýše %2 kB "
                              "na stránku. Přesto uložit?")
            .arg(size)
            .arg(limit);
    };
    const int yes = int(Dialogs::Button::Yes);
    const int no = int(Dialogs::Button::No);
    QTest::newRow("within the filing's limit")
        << qint64(150'000) << 1 << PdfSize::filingLimit << QString() << 0 << true;
    // Written out in full once, so a slip in the question lambda itself would not pass unseen.
    QTest::newRow("over it, no") << qint64(150'001) << 1 << PdfSize::filingLimit
                                 << "Soubor bude mít 151 kB na stránku; podatelna přijímá "
                                    "nejvýše 150 kB na stránku. Přesto uložit?"
                                 << no << false;
    QTest::newRow("over it, yes") << qint64(150'001) << 1 << PdfSize::filingLimit
                                  << question(151, 150) << yes << true;
    QTest::newRow("two pages over it")
        << qint64(400'000) << 2 << PdfSize::filingLimit << question(200, 150) << no << false;
    QTest::newRow("two pages within it")
        << qint64(299'999) << 2 << PdfSize::filingLimit << QString() << 0 << true;
    QTest::newRow("a lower limit")
        << qint64(36'500) << 1 << qint64(10'000) << question(37, 10) << yes << true;
}

void TestPdfSize::askedOnlyAboveTheLimit()
{
    QFETCH(qint64, bytes);
    QFETCH(int, pages);
    QFETCH(qint64, limit);
    QFETCH(QString, question);
    QFETCH(int, answer);
    QFETCH(bool, written);
    ScriptedDialogs dialogs;
    // Only rows with a question script a confirmation, offering Yes and No with No as the default
    // and answering with the row's button.
    if (!question.isEmpty())
        dialogs.expect(Dialogs::Kind::Confirmation, question, Dialogs::Button(answer),
                       {Dialogs::Button::Yes, Dialogs::Button::No}, Dialogs::Button::No);
    // mayWrite's result must match the row's written flag whether or not a question was asked.
    QCOMPARE(PdfSize::mayWrite(dialogs, bytes, pages, limit), written);
    VERIFY_DIALOGS(dialogs);
}

QTEST_MAIN(TestPdfSize)
#include "tst_pdfsize.moc"
