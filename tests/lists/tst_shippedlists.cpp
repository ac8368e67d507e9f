/*
 * Checks the region lists shipped in the data folder. For each region file name from RegionTable,
 * the code, territory and municipality files must line up line by line, with CR LF endings,
 * six-digit codes and territory names in Czech order; the workplace and map kind files must line
 * up with them too. shipped() reads a file relative to the data folder and yields an empty array
 * when the file cannot be opened, so emptiness or a line count catches a missing file. Three tests
 * reuse regionFiles_data as their rows, one per region. One test drives RegionLookup through real
 * combo boxes on a copy of the data.
 */
#include "linefile.h"
#include "regionlookup.h"
#include "regiontable.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QCollator>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// ZEMLAR_DATA_DIR is joined to the relative path as a string literal. An open failure returns an
// empty array rather than an error.
QByteArray shipped(const QString& relative)
{
    QFile file(QStringLiteral(ZEMLAR_DATA_DIR "/") + relative);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Rank of a name's first letter in the Czech alphabet: CH after H, and Č, Ř,
// Š, Ž after their base letters; other accents do not count for the first letter.
int firstLetterRank(const QString& name)
{
    // The index in this list is the rank, and CH is a single entry. For example, "Chabeřice" ranks
    // 9, just after H at 8, and "Čejkovice" ranks 3, between C and D.
    static const QStringList alphabet =
        u"A B C Č D E F G H CH I J K L M N O P Q R Ř S Š T U V W X Y Z Ž"_s.split(u' ');
    // These accented capitals rank as their base letter. Any capital in neither this map nor the
    // alphabet, such as a digit, makes indexOf return -1.
    static const QHash<QChar, QChar> bases = {
        {u'Á', u'A'}, {u'Ď', u'D'}, {u'É', u'E'}, {u'Ě', u'E'}, {u'Í', u'I'}, {u'Ň', u'N'},
        {u'Ó', u'O'}, {u'Ť', u'T'}, {u'Ú', u'U'}, {u'Ů', u'U'}, {u'Ý', u'Y'}};
    const QString upper = name.toUpper();
    // CH is tested first, since otherwise the C alone would rank the name at 2.
    if (upper.startsWith(u"CH"))
        return int(alphabet.indexOf(u"CH"_s));
    // An empty name yields a null QChar, which is not in the alphabet, so it ranks -1.
    const QChar first = upper.isEmpty() ? QChar() : upper.at(0);
    return int(alphabet.indexOf(QString(bases.value(first, first))));
}

} // namespace

class TestShippedLists : public QObject
{
    Q_OBJECT

private slots:
    void regionFiles_data();
    void regionFiles();
    void territoryCount();
    void prahaThroughTheLookup();
    void pickListFiles();
    void territoriesInCzechOrder_data();
    void territoriesInCzechOrder();
    void trickyNamesInCzechOrder_data();
    void trickyNamesInCzechOrder();
    void workplaceAndMapKindLists_data();
    void workplaceAndMapKindLists();
};

// Adds one row per region, named and keyed by its file name. The same file name is read under each
// data folder.
void TestShippedLists::regionFiles_data()
{
    QTest::addColumn<QString>("fileName");
    for (const RegionTable::Region& region : RegionTable::regions())
        QTest::newRow(qPrintable(region.fileName)) << region.fileName;
}

void TestShippedLists::regionFiles()
{
    QFETCH(QString, fileName);

    QList<QStringList> lists;
    // The folder order fixes the list index: 0 for codes, 1 for territories and 2 for
    // municipalities.
    for (const QString& folder : {u"cisla/"_s, u"ku/"_s, u"obce/"_s}) {
        const QByteArray bytes = shipped(folder + fileName);
        QVERIFY2(!bytes.isEmpty(), qPrintable(folder + fileName));
        // Each file must end in CR LF, so the last line is terminated like the rest.
        QVERIFY2(bytes.endsWith("\r\n"), qPrintable(folder + fileName));
        QVERIFY2(!bytes.contains('\0'), qPrintable(folder + fileName));
        // Every line end is CR LF: no lone CR or LF.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
        lists << LineFile::splitLines(bytes);
    }
    const QStringList& codes = lists.at(0);
    const QStringList& territories = lists.at(1);
    const QStringList& municipalities = lists.at(2);
    // Equal line counts make line i of each file describe the same territory.
    QCOMPARE(territories.size(), codes.size());
    QCOMPARE(municipalities.size(), codes.size());

    static const QRegularExpression sixDigits(u"^[0-9]{6}$"_s);
    for (int i = 0; i < codes.size(); ++i) {
        QVERIFY2(sixDigits.match(codes.at(i)).hasMatch(), qPrintable(codes.at(i)));
        QVERIFY2(!territories.at(i).trimmed().isEmpty(), qPrintable(codes.at(i)));
        QVERIFY2(!municipalities.at(i).trimmed().isEmpty(), qPrintable(codes.at(i)));
    }
    // A set as large as the list means no territory name repeats within the region.
    QCOMPARE(QSet<QString>(territories.cbegin(), territories.cend()).size(), territories.size());

    // Only the first letter's rank is checked here, and it must never fall. The previous >= 0 test
    // fails a name whose first letter is outside the alphabet; a later such name ranks -1, below
    // its neighbour, and fails too.
    for (int i = 1; i < territories.size(); ++i) {
        const int previous = firstLetterRank(territories.at(i - 1));
        const int current = firstLetterRank(territories.at(i));
        QVERIFY2(previous >= 0 && current >= previous,
                 qPrintable(territories.at(i - 1) + u" before "_s + territories.at(i)));
    }
}

void TestShippedLists::territoryCount()
{
    // Line count and distinct code count agree only if no code appears twice across all regions,
    // not just within one.
    QSet<QString> codes;
    int lines = 0;
    for (const RegionTable::Region& region : RegionTable::regions()) {
        const QStringList list = LineFile::splitLines(shipped(u"cisla/"_s + region.fileName));
        lines += int(list.size());
        codes.unite(QSet<QString>(list.cbegin(), list.cend()));
    }
    QCOMPARE(RegionTable::regions().size(), 14);
    QCOMPARE(lines, 13074);
    QCOMPARE(codes.size(), 13074);
    QCOMPARE(LineFile::splitLines(shipped(u"ku/stredocesky.txt"_s)).size(), 2075);
}

// Praha as the user meets it: picked in the region field, "Nové Město" picked
// in the territory field.
void TestShippedLists::prahaThroughTheLookup()
{
    // Works on a copy of the shipped data, so RegionLookup reads the lists from its own program
    // folder.
    TestFolder folder;
    folder.copyShippedData();
    ScriptedDialogs dialogs;
    // The window owns every widget made below. It is declared before lookup, so it is destroyed
    // after lookup and the widgets outlive it.
    QWidget window;
    RegionWidgets widgets;
    for (QComboBox** combo :
         {&widgets.ComboBox4, &widgets.ComboBox1, &widgets.Comboku, &widgets.Comboob})
        *combo = new QComboBox(&window);
    for (QLineEdit*& box : widgets.Editcku)
        box = new QLineEdit(&window);
    RegionLookup lookup(folder.programFolder(), dialogs, widgets);

    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // test emits it itself to act as the user.
    const int praha = RegionTable::find(u"Prahu"_s);
    widgets.ComboBox4->setCurrentIndex(praha);
    emit widgets.ComboBox4->activated(praha);
    QCOMPARE(lookup.regionFileName(), u"praha.txt"_s);
    QCOMPARE(widgets.Comboku->count(), 112);

    const int noveMesto = widgets.Comboku->findText(u"Nové Město"_s, Qt::MatchExactly);
    QVERIFY(noveMesto >= 0);
    widgets.Comboku->setCurrentIndex(noveMesto);
    emit widgets.Comboku->activated(noveMesto);

    // The territory code is spread over the Editcku boxes, and joined in order they must give the
    // picked territory's code.
    QString code;
    for (QLineEdit* box : widgets.Editcku)
        code += box->text();
    QCOMPARE(code, u"727181"_s);
    QCOMPARE(widgets.Comboob->currentText(), u"Praha"_s);
    VERIFY_DIALOGS(dialogs);
}

void TestShippedLists::pickListFiles()
{
    // The duvod list must hold twenty CR LF lines. The zameril file must exist but ship empty.
    const QByteArray reasons = shipped(u"duvod/duvod.txt"_s);
    const QStringList entries = LineFile::splitLines(reasons);
    QCOMPARE(entries.size(), 20);
    QCOMPARE(entries.first(), u"rozdělení pozemku"_s);
    QVERIFY(reasons.endsWith("\r\n"));
    // Only a lone LF is checked here, not a lone CR.
    QCOMPARE(reasons.count('\n'), reasons.count("\r\n"));

    QFile surveyors(QStringLiteral(ZEMLAR_DATA_DIR "/zameril/zameril.txt"));
    QVERIFY(surveyors.exists());
    QCOMPARE(surveyors.size(), 0);
}

void TestShippedLists::territoriesInCzechOrder_data()
{
    regionFiles_data();
}

// Every list follows the Czech standard order as ICU's Czech collation gives it.
void TestShippedLists::territoriesInCzechOrder()
{
    QFETCH(QString, fileName);
    // Punctuation must count, so spaces and hyphens take part in the order instead of being
    // skipped.
    QCollator czech(QLocale(QLocale::Czech, QLocale::Czechia));
    QVERIFY(!czech.ignorePunctuation());
    const QStringList territories = LineFile::splitLines(shipped(u"ku/"_s + fileName));
    QVERIFY(!territories.isEmpty());
    // A strict < 0 also rejects neighbours the collator treats as equal.
    for (qsizetype i = 1; i < territories.size(); ++i)
        QVERIFY2(czech.compare(territories.at(i - 1), territories.at(i)) < 0,
                 qPrintable(territories.at(i - 1) + u" before "_s + territories.at(i)));
}

// Each row names a file and two territories that the list must hold in this order. The pairs cover
// Czech rules where plain code point order differs; for example, it would put Chabeřice before
// Hýskov.
void TestShippedLists::trickyNamesInCzechOrder_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("later");
    const QString sc = u"stredocesky.txt"_s;
    QTest::newRow("a space before every letter") << sc << u"Bor u Březnice"_s << u"Borovsko"_s;
    QTest::newRow("a space before a letter, later in the name")
        << sc << u"Božkov u Mnichovic"_s << u"Božkovice"_s;
    QTest::newRow("a shorter word first") << sc << u"Brandýs nad Labem"_s << u"Brandýsek"_s;
    QTest::newRow("Č after every C") << sc << u"Cvrčovice"_s << u"Čachovice"_s;
    QTest::newRow("CH after H") << sc << u"Hýskov"_s << u"Chabeřice"_s;
    QTest::newRow("Ř after R") << sc << u"Ryšín"_s << u"Ředice"_s;
    QTest::newRow("ď only breaks a tie") << sc << u"Hvozdnice"_s << u"Hvožďany"_s;
    QTest::newRow("Roman numerals as letters") << sc << u"Nová Ves I"_s << u"Nová Ves II"_s;
    QTest::newRow("Praha, accents only break ties")
        << u"praha.txt"_s << u"Běchovice"_s << u"Benice"_s;
}

void TestShippedLists::trickyNamesInCzechOrder()
{
    QFETCH(QString, fileName);
    QFETCH(QString, earlier);
    QFETCH(QString, later);
    const QStringList territories = LineFile::splitLines(shipped(u"ku/"_s + fileName));
    // indexOf gives -1 for a missing name, which the next checks report apart from a wrong order.
    const qsizetype first = territories.indexOf(earlier);
    const qsizetype second = territories.indexOf(later);
    QVERIFY2(first >= 0, qPrintable(earlier));
    QVERIFY2(second >= 0, qPrintable(later));
    QVERIFY2(
        first < second,
        qPrintable(
            QStringLiteral("%1 at %2, %3 at %4").arg(earlier).arg(first).arg(later).arg(second)));
}

void TestShippedLists::workplaceAndMapKindLists_data()
{
    regionFiles_data();
}

// The cadastral workplace and the map kind of each territory, on the line of
// its code, in files of the same format as the three lists.
void TestShippedLists::workplaceAndMapKindLists()
{
    QFETCH(QString, fileName);
    // The codes label failures, since line i of each file belongs to the code on line i.
    const QStringList codes = LineFile::splitLines(shipped(u"cisla/"_s + fileName));
    for (const QString& folder : {u"pracoviste/"_s, u"mapy/"_s}) {
        const QByteArray bytes = shipped(folder + fileName);
        QVERIFY2(bytes.endsWith("\r\n"), qPrintable(folder + fileName));
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
        const QStringList lines = LineFile::splitLines(bytes);
        QCOMPARE(lines.size(), codes.size());
        // Being static, the pattern is built once for all rows. A map kind line must be exactly
        // one of these six letters.
        static const QRegularExpression kind(u"^[ACDKLR]$"_s);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Map kind lines must match the pattern, while workplace lines need only some
            // non-blank text.
            if (folder == u"mapy/")
                QVERIFY2(kind.match(lines.at(i)).hasMatch(), qPrintable(codes.at(i)));
            else
                QVERIFY2(!lines.at(i).trimmed().isEmpty(), qPrintable(codes.at(i)));
        }
    }
}

QTEST_MAIN(TestShippedLists)
#include "tst_shippedlists.moc"
