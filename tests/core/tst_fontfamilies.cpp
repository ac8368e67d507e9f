// Fonts named as on Windows are asked for in a family that is installed, so
// that Qt draws them without searching fontconfig for fallbacks; a form's
// font from Designer is replaced before any child exists.
#include "fontfamilies.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

class TestFontFamilies : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void namesAnInstalledFamily_data();
    void namesAnInstalledFamily();
    void leavesInstalledAndUnknownFamilies_data();
    void leavesInstalledAndUnknownFamilies();
    void formFontIsReplacedBeforeItsChildrenExist();
    void laterFontsOfTheFormAreReplacedToo();
};

void TestFontFamilies::initTestCase()
{
    // The set-up installs the twins; without them the rows below prove nothing.
    for (const char* twin : {"Liberation Sans", "Liberation Serif", "Liberation Mono"})
        QVERIFY2(QFontDatabase::hasFamily(QString::fromLatin1(twin)), twin);
}

void TestFontFamilies::namesAnInstalledFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("twin");
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("Tahoma") << "Tahoma"
                            << "Liberation Sans";
    QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                   << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman"
                                     << "Liberation Serif";
    QTest::newRow("Courier New") << "Courier New"
                                 << "Liberation Mono";
}

void TestFontFamilies::namesAnInstalledFamily()
{
    QFETCH(QString, family);
    QFETCH(QString, twin);
    const QString named = FontFamilies::installed(family);
    // The Windows font itself where a surveyor has it, else its twin.
    QCOMPARE(named, QFontDatabase::hasFamily(family) ? family : twin);
    // Qt draws exactly the family asked for.
    QCOMPARE(QFontInfo(QFont(named, 10)).family(), named);
    // Asked again, the answer is the same.
    QCOMPARE(FontFamilies::installed(family), named);
}

void TestFontFamilies::leavesInstalledAndUnknownFamilies_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("installed twin") << "Liberation Serif";
    QTest::newRow("other installed family") << "Liberation Sans Narrow";
    QTest::newRow("unknown family without a twin") << "Zemlar Nonexistent Sans";
    QTest::newRow("no family") << "";
}

void TestFontFamilies::leavesInstalledAndUnknownFamilies()
{
    QFETCH(QString, family);
    QCOMPARE(FontFamilies::installed(family), family);
}

// A form's font is set by its Designer code before its children are made; a
// child made afterwards inherits the installed family without being laid
// out in the missing one first.
void TestFontFamilies::formFontIsReplacedBeforeItsChildrenExist()
{
    QWidget form;
    FontFamilies::keepInstalledFamily(form);
    QFont tahoma(QStringLiteral("Tahoma"), 8);
    tahoma.setBold(true);
    form.setFont(tahoma);

    const QString expected = FontFamilies::installed(QStringLiteral("Tahoma"));
    QCOMPARE(form.font().family(), expected);
    QCOMPARE(form.font().pointSize(), 8);
    QVERIFY(form.font().bold());

    auto* edit = new QLineEdit(QStringLiteral("Čestmír Šťastný"), &form);
    auto* label = new QLabel(QStringLiteral("Vyhotovitel"), &form);
    for (QWidget* child : {static_cast<QWidget*>(edit), static_cast<QWidget*>(label)}) {
        QCOMPARE(child->font().family(), expected);
        QCOMPARE(child->font().pointSize(), 8);
        QCOMPARE(QFontInfo(child->font()).family(), expected);
    }
}

void TestFontFamilies::laterFontsOfTheFormAreReplacedToo()
{
    QWidget form;
    auto* child = new QLabel(QStringLiteral("Žadatel"), &form);
    FontFamilies::keepInstalledFamily(form);
    form.setFont(QFont(QStringLiteral("Times New Roman"), 12));
    QCOMPARE(form.font().family(), FontFamilies::installed(QStringLiteral("Times New Roman")));
    QCOMPARE(child->font().family(), form.font().family());
    QCOMPARE(child->font().pointSize(), 12);

    // A family that is installed is kept as it was asked for.
    form.setFont(QFont(QStringLiteral("Liberation Sans Narrow"), 9));
    QCOMPARE(form.font().family(), QStringLiteral("Liberation Sans Narrow"));
    QCOMPARE(child->font().family(), QStringLiteral("Liberation Sans Narrow"));

    // A font a child sets for itself is the child's own business.
    child->setFont(QFont(QStringLiteral("Arial"), 7));
    QCOMPARE(child->font().family(), QStringLiteral("Arial"));
}

QTEST_MAIN(TestFontFamilies)
#include "tst_fontfamilies.moc"
