// The table of zr.ini's keys and what the start reads through it for the
// windows: a missing key from an empty one, yes/no words, integers.
#include "settingsfile.h"
#include "settingskeys.h"
#include "storedsettings.h"
#include "testfolder.h"

#include <QDir>
#include <QSet>
#include <QtTest>

// Runs the StoredSettings reads against zr.ini files placed in a fresh TestFolder per test: a
// missing file, an empty one, hand-written contents, a round trip through SettingsFile, and a path
// that cannot be opened.
class TestStoredSettings : public QObject
{
    Q_OBJECT
private slots:
    void everyKeyIsNamedOnce();
    void readsWhatTheWindowsTake_data();
    void readsWhatTheWindowsTake();
    void everyKeyReadsBackWhatWasWritten();
    void unreadableFileIsReportedAndGivesDefaults();
};

void TestStoredSettings::everyKeyIsNamedOnce()
{
    // Every key in Settings::all() must sit in one of these six sections; a key outside them fails
    // with its own section text as the message.
    const QSet<QString> sections{"Nastaveni", "ZadostGP", "Posun", "Programy", "Okno", "Podpis"};
    QSet<QString> seen;
    for (const SettingKey& key : Settings::all()) {
        QVERIFY2(sections.contains(key.sectionName()), key.section);
        // The file's names ignore letter case: two keys differing only in it are one.
        const QString name = (key.sectionName() + u'/' + key.keyName()).toLower();
        QVERIFY2(!seen.contains(name), qPrintable(name));
        seen.insert(name);
        // A YesNo key's fallback must be ANO, so an absent yes/no key reads as true; this is why
        // every default row below shows options=1111.
        if (key.kind == SettingKey::Kind::YesNo)
            QCOMPARE(QLatin1String(key.fallback), QLatin1String("ANO"));
    }
    // These indexes fix the positions describe() relies on: ZadostGP[0] is key 01, ZadostGP[25] is
    // 26, Posun[7] is Text8 and Posun[15] is Logo-line.
    QCOMPARE(Settings::ZadostGP.front().keyName(), QLatin1String("01"));
    QCOMPARE(Settings::ZadostGP.back().keyName(), QLatin1String("26"));
    QCOMPARE(Settings::Posun[7].keyName(), QLatin1String("Text8"));
    QCOMPARE(Settings::Posun[15].keyName(), QLatin1String("Logo-line"));
}

void TestStoredSettings::readsWhatTheWindowsTake_data()
{
    QTest::addColumn<QByteArray>("file");  // null: no file at all
    QTest::addColumn<QString>("expected"); // the fields as describe() gives them

    // A dash marks an absent optional value; Logo1 and Logo2 are plain strings, so they come out
    // empty rather than as a dash.
    const QString defaults = "KP=- ROK=- Kraj=- 01=- 26=- Logo1= Logo2= options=1111 Text1=- "
                             "Text8=- Logo-line=-";
    // A null QByteArray means no file is written at all, while QByteArray("") writes an empty
    // file; both must give the same defaults.
    QTest::newRow("no file") << QByteArray() << defaults;
    QTest::newRow("empty file") << QByteArray("") << defaults;
    // Spaces around a value and the double quotes around 2014 are dropped, and the [Programy] key
    // is read without touching any field describe() shows.
    QTest::newRow("values, blanks and quotes")
        << QByteArray("[Nastaveni]\r\nKP= Kol\xedn \r\nROK=\"2014\"\r\nKraj=Prahu\r\n"
                      "Logo1=/loga/a.bmp\r\nLogo2=loga/b.jpg\r\n[ZadostGP]\r\n01=Nov\xe1k\r\n"
                      "26=Praha 1\r\n[Programy]\r\nZRS=3.01\r\n")
        << "KP=Kolín ROK=2014 Kraj=Prahu 01=Novák 26=Praha 1 Logo1=/loga/a.bmp "
           "Logo2=loga/b.jpg options=1111 Text1=- Text8=- Logo-line=-";
    // An empty value is a value: the field is emptied, not left as it is.
    QTest::newRow("present but empty")
        << QByteArray("[Nastaveni]\r\nKP=\r\n[ZadostGP]\r\n01=\r\n")
        << "KP= ROK=- Kraj=- 01= 26=- Logo1= Logo2= options=1111 Text1=- Text8=- "
           "Logo-line=-";
    // The four flags print in the order Pamatovat, Doplnovat, Roztahnout, Transparenti: ano, NE
    // and an empty value all give 0, and only ANO gives 1, hence 0010.
    QTest::newRow("yes only when exactly ANO")
        << QByteArray("[Nastaveni]\r\nPamatovat=ano\r\nDoplnovat=NE\r\nRoztahnout=ANO\r\n"
                      "Transparenti=\r\n")
        << "KP=- ROK=- Kraj=- 01=- 26=- Logo1= Logo2= options=0010 Text1=- Text8=- "
           "Logo-line=-";
    // The section [posun] and key text1 still match Posun/Text1; 0x1D6 reads as 470, and abc is no
    // number, so Logo-line stays absent.
    QTest::newRow("printer shift: integers, hexadecimal, other letter case, text")
        << QByteArray("[posun]\r\ntext1=-12\r\nText8=0x1D6\r\nLogo-line=abc\r\n")
        << "KP=- ROK=- Kraj=- 01=- 26=- Logo1= Logo2= options=1111 Text1=-12 Text8=470 "
           "Logo-line=-";
}

namespace {

// Flattens the fields under test into one line so that a single QCOMPARE shows every difference at
// once.
QString describe(const StoredSettings& s)
{
    const auto text = [](const std::optional<QString>& value) {
        return value ? *value : QStringLiteral("-");
    };
    const auto number = [](const std::optional<int>& value) {
        return value ? QString::number(*value) : QStringLiteral("-");
    };
    // The first arg() fills %1 to %7, and each later arg() fills the lowest placeholder still
    // open, so the four booleans land in %8 to %11 as 0 or 1.
    return QStringLiteral("KP=%1 ROK=%2 Kraj=%3 01=%4 26=%5 Logo1=%6 Logo2=%7 options=%8%9%10%11 "
                          "Text1=%12 Text8=%13 Logo-line=%14")
        .arg(text(s.KP), text(s.ROK), text(s.Kraj), text(s.ZadostGP[0]), text(s.ZadostGP[25]),
             s.Logo1, s.Logo2)
        .arg(int(s.Pamatovat))
        .arg(int(s.Doplnovat))
        .arg(int(s.Roztahnout))
        .arg(int(s.Transparenti))
        .arg(number(s.Posun[0]), number(s.Posun[7]), number(s.Posun[15]));
}

} // namespace

void TestStoredSettings::readsWhatTheWindowsTake()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    TestFolder folder;
    if (!file.isNull())
        folder.write("zr.ini", file);
    const StoredSettings stored = StoredSettings::read(folder.file("zr.ini"));
    // A missing or empty file is not an error: readError stays empty in both default rows.
    QCOMPARE(stored.readError, QString());
    QCOMPARE(describe(stored), expected);
}

// Each key of the table written through SettingsFile reads back through
// StoredSettings: the two agree on every section and key name.
void TestStoredSettings::everyKeyReadsBackWhatWasWritten()
{
    TestFolder folder;
    SettingsFile settings(folder.file("zr.ini"));
    settings.writeText(Settings::KP, "Kolín");
    settings.writeText(Settings::ROK, "2026");
    settings.writeText(Settings::Kraj, "Vysočinu");
    settings.writeText(Settings::Logo1, "/a.bmp");
    settings.writeText(Settings::Logo2, "/b.bmp");
    settings.writeYesNo(Settings::Pamatovat, false);
    settings.writeYesNo(Settings::Doplnovat, true);
    settings.writeYesNo(Settings::Roztahnout, false);
    settings.writeYesNo(Settings::Transparenti, false);
    for (std::size_t i = 0; i < Settings::ZadostGP.size(); ++i)
        settings.writeText(Settings::ZadostGP[i], QStringLiteral("osoba %1").arg(i + 1));
    for (std::size_t i = 0; i < Settings::Posun.size(); ++i)
        settings.writeInteger(Settings::Posun[i], 100 + int(i));
    // The writer is closed before the same file is read back through StoredSettings.
    settings.close();

    const StoredSettings stored = StoredSettings::read(folder.file("zr.ini"));
    QCOMPARE(stored.KP, std::optional<QString>("Kolín"));
    QCOMPARE(stored.ROK, std::optional<QString>("2026"));
    QCOMPARE(stored.Kraj, std::optional<QString>("Vysočinu"));
    QCOMPARE(stored.Logo1, QStringLiteral("/a.bmp"));
    QCOMPARE(stored.Logo2, QStringLiteral("/b.bmp"));
    QCOMPARE(stored.Pamatovat, false);
    QCOMPARE(stored.Doplnovat, true);
    QCOMPARE(stored.Roztahnout, false);
    QCOMPARE(stored.Transparenti, false);
    for (std::size_t i = 0; i < Settings::ZadostGP.size(); ++i)
        QCOMPARE(stored.ZadostGP[i], std::optional<QString>(QStringLiteral("osoba %1").arg(i + 1)));
    for (std::size_t i = 0; i < Settings::Posun.size(); ++i)
        QCOMPARE(stored.Posun[i], std::optional<int>(100 + int(i)));
    // The two logo keys of the same name in two sections stay apart.
    QCOMPARE(SettingsFile(folder.file("zr.ini")).readText("Posun", "Logo2", {}),
             QStringLiteral("114"));
}

void TestStoredSettings::unreadableFileIsReportedAndGivesDefaults()
{
    TestFolder folder;
    // A directory named zr.ini makes the path exist but not open as a file.
    QVERIFY(QDir(folder.path()).mkdir("zr.ini"));
    const StoredSettings stored = StoredSettings::read(folder.file("zr.ini"));
    // Only the start of the message is fixed: the quoted path followed by a space, whatever text
    // comes after it.
    QVERIFY2(stored.readError.startsWith(
                 QStringLiteral("Cannot open file \"%1\". ").arg(folder.file("zr.ini"))),
             qPrintable(stored.readError));
    // Even after the failed open, the defaults hold: KP absent, Pamatovat true from its ANO
    // fallback, Logo1 empty.
    QVERIFY(!stored.KP && stored.Pamatovat && stored.Logo1.isEmpty());
}

QTEST_GUILESS_MAIN(TestStoredSettings)
#include "tst_storedsettings.moc"
