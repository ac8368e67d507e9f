/*
 * Tests TerritoryMatch on eight fixed names. find takes the names already passed through
 * TerritoryMatch::fold, plus the typed text, and returns positions into that list. The test maps
 * those positions back to names and compares them with the expected order. isTerritoryCode must
 * accept exactly six ASCII digits.
 */
#include "territorymatch.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestTerritoryMatch : public QObject
{
    Q_OBJECT

private slots:
    void find_data();
    void find();
    void territoryCode_data();
    void territoryCode();
};

namespace {

const QStringList names = {
    u"Brod u Příbramě"_s, u"Lhota"_s,      u"Lhota u Příbramě"_s, u"Podlhota"_s,
    u"Příbram"_s,         u"Příbramská"_s, u"Čejkovice"_s,        u"Nová Ves-Lhota"_s,
};

// Folds each name in list order, so a position returned by find indexes both lists alike.
QStringList folded()
{
    QStringList result;
    for (const QString& name : names)
        result << TerritoryMatch::fold(name);
    return result;
}

} // namespace

void TestTerritoryMatch::find_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found"); // in the order offered

    // The rows expect names starting with the text first, then names with a later word starting
    // with it, then matches inside a word. Within a group, names keep list order; Nová Ves-Lhota
    // comes before Podlhota because its hyphen starts a word.
    QTest::newRow("without diacritics, start first, then word starts")
        << u"pribr"_s
        << QStringList{u"Příbram"_s, u"Příbramská"_s, u"Brod u Příbramě"_s, u"Lhota u Příbramě"_s};
    QTest::newRow("with diacritics and capitals")
        << u"PŘÍBRAM"_s
        << QStringList{u"Příbram"_s, u"Příbramská"_s, u"Brod u Příbramě"_s, u"Lhota u Příbramě"_s};
    QTest::newRow("inside a word comes last")
        << u"lhota"_s
        << QStringList{u"Lhota"_s, u"Lhota u Příbramě"_s, u"Nová Ves-Lhota"_s, u"Podlhota"_s};
    QTest::newRow("háček letters typed plainly") << u"cejk"_s << QStringList{u"Čejkovice"_s};
    // The space is matched literally, so only names with "u " before a word starting "pri" match.
    QTest::newRow("a space belongs to the text")
        << u"u pri"_s << QStringList{u"Brod u Příbramě"_s, u"Lhota u Příbramě"_s};
    // Empty or blank input must give no positions rather than every name.
    QTest::newRow("nothing typed finds nothing") << QString() << QStringList{};
    QTest::newRow("spaces alone find nothing") << u"  "_s << QStringList{};
    QTest::newRow("no such name") << u"xyz"_s << QStringList{};
}

void TestTerritoryMatch::find()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    QStringList offered;
    for (const int position : TerritoryMatch::find(folded(), typed))
        offered << names.at(position);
    QCOMPARE(offered, found);
}

void TestTerritoryMatch::territoryCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("code");
    QTest::newRow("six digits") << u"681211"_s << true;
    QTest::newRow("five digits") << u"68121"_s << false;
    QTest::newRow("seven digits") << u"6812110"_s << false;
    QTest::newRow("a letter") << u"68121a"_s << false;
    QTest::newRow("a space") << u"68121 "_s << false;
    // These digits would pass a general Unicode digit test, so this row ties the check to ASCII 0
    // to 9.
    QTest::newRow("Arabic-Indic digits are no code") << u"٦٨١٢١١"_s << false;
}

void TestTerritoryMatch::territoryCode()
{
    QFETCH(QString, text);
    QFETCH(bool, code);
    QCOMPARE(TerritoryMatch::isTerritoryCode(text), code);
}

QTEST_GUILESS_MAIN(TestTerritoryMatch)
#include "tst_territorymatch.moc"
