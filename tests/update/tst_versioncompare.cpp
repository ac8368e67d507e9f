/*
 * Data-driven Qt tests for VersionCompare, covering its byte-wise text ordering, its conversion of
 * a version string to a number, and the combined check that decides whether a server version is
 * newer. Each slot pair works the same way: the _data slot declares named columns and adds rows,
 * then the test slot fetches them by those names. Rows that expect a CommandError give its exact
 * text, and a row with an empty error text must return without throwing.
 */
#include "commanderror.h"
#include "versioncompare.h"

#include <QtTest>

using Outcome = VersionCompare::Outcome;
// Needed so Outcome can be a QTest column type and be read back with QFETCH.
Q_DECLARE_METATYPE(VersionCompare::Outcome)

class TestVersionCompare : public QObject
{
    Q_OBJECT
private slots:
    void compareBytes_data();
    void compareBytes();
    void number_data();
    void number();
    void compare_data();
    void compare();
};

void TestVersionCompare::compareBytes_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("sign");

    QTest::newRow("same") << "3.02"
                          << "3.02" << 0;
    QTest::newRow("greater minor") << "3.02"
                                   << "3.10" << -1;
    QTest::newRow("smaller major") << "3.02"
                                   << "2.99" << 1;
    QTest::newRow("proper prefix is smaller") << "3.02"
                                              << "3.02x" << -1;
    QTest::newRow("longer is greater") << "3.02x"
                                       << "3.02" << 1;
    QTest::newRow("empty is smallest") << ""
                                       << "0" << -1;
    QTest::newRow("both empty") << ""
                                << "" << 0;
    // By bytes, not by numbers: "10.0" starts with "1".
    QTest::newRow("text order, not number order") << "9.99"
                                                  << "10.0" << 1;
    // Unsigned bytes: "č" is 0xE8 in windows-1250, above every digit and letter.
    QTest::newRow("bytes above 127 are large") << "3.0č"
                                               << "3.0z" << 1;
    // "č" is 0xE8 and "ž" 0x9E in windows-1250, the other way round in Unicode.
    QTest::newRow("code page order, not Unicode order") << "3.0č"
                                                        << "3.0ž" << 1;
}

void TestVersionCompare::compareBytes()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, sign);
    const int result = VersionCompare::compareBytes(left, right);
    // Only the sign of the result is defined, so it is folded to -1, 0 or 1; for example, a result
    // of 7 gives 1.
    QCOMPARE((result > 0) - (result < 0), sign);
}

void TestVersionCompare::number_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("error");

    QTest::newRow("3.02") << "3.02" << 302 << "";
    QTest::newRow("3.10") << "3.10" << 310 << "";
    // Characters 0, 2 and 3 are read as digits, giving 3*100 + 10 = 310, and index 1 is skipped.
    QTest::newRow("separator not looked at") << "3x10" << 310 << "";
    QTest::newRow("extra characters ignored") << "3.02x" << 302 << "";
    // 0*100 + 5 gives 5.
    QTest::newRow("leading zeros") << "0.05" << 5 << "";
    // Fewer than four characters cannot supply the three digit positions.
    QTest::newRow("too short") << "3.0" << 0 << "'3.0' is not a valid integer value";
    QTest::newRow("empty") << "" << 0 << "'' is not a valid integer value";
    QTest::newRow("letter first") << "v.02" << 0 << "'v.02' is not a valid integer value";
    QTest::newRow("letter third") << "3.a2" << 0 << "'3.a2' is not a valid integer value";
    QTest::newRow("letter fourth") << "3.0b" << 0 << "'3.0b' is not a valid integer value";
    QTest::newRow("sign") << "3.-2" << 0 << "'3.-2' is not a valid integer value";
    // Other scripts' digits are no digits here.
    QTest::newRow("arabic-indic digit")
        << QString::fromUtf8("3.0\u0662") << 0
        << QString::fromUtf8("'3.0\u0662' is not a valid integer value");
}

void TestVersionCompare::number()
{
    QFETCH(QString, version);
    QFETCH(int, number);
    QFETCH(QString, error);
    try {
        const int result = VersionCompare::number(version);
        // Fails when a row that expects an error returns normally.
        QVERIFY2(error.isEmpty(), "no error raised");
        QCOMPARE(result, number);
    } catch (const CommandError& e) {
        // An unexpected throw fails here, because the row's error text is empty.
        QCOMPARE(e.text(), error);
    }
}

void TestVersionCompare::compare_data()
{
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("server");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("error");

    QTest::newRow("same") << "3.02"
                          << "3.02" << Outcome::NotNewer << "";
    QTest::newRow("newer") << "3.02"
                           << "3.10" << Outcome::Newer << "";
    QTest::newRow("older") << "3.02"
                           << "2.99" << Outcome::NotNewer << "";
    // The server text is greater by bytes, but both strings give 302, so the result is
    // NotNewerByNumber rather than Newer.
    QTest::newRow("same number, longer text") << "3.02"
                                              << "3.02x" << Outcome::NotNewerByNumber << "";
    // An empty server string is the smallest by bytes, so it is never parsed.
    QTest::newRow("server without version") << "3.02"
                                            << "" << Outcome::NotNewer << "";
    // Reached only when the server's text is greater.
    QTest::newRow("malformed server version")
        << "3.02"
        << "3.x" << Outcome::Newer << "'3.x' is not a valid integer value";
    // "3.0" is a proper prefix of "3.02" and so is smaller, which returns NotNewer before the
    // number check could reject it.
    QTest::newRow("malformed but smaller is not checked") << "3.02"
                                                          << "3.0" << Outcome::NotNewer << "";
    // "" is smaller than "3.10", so both strings are parsed, and the installed one throws.
    QTest::newRow("malformed installed version")
        << ""
        << "3.10" << Outcome::Newer << "'' is not a valid integer value";
    // ',' (0x2C) is below '.' (0x2E), so the server text is greater, yet both strings give 302.
    QTest::newRow("separator differs, number same") << "3,02"
                                                    << "3.02" << Outcome::NotNewerByNumber << "";
}

void TestVersionCompare::compare()
{
    QFETCH(QString, installed);
    QFETCH(QString, server);
    QFETCH(Outcome, outcome);
    QFETCH(QString, error);
    try {
        const Outcome result = VersionCompare::compare(installed, server);
        QVERIFY2(error.isEmpty(), "no error raised");
        QCOMPARE(result, outcome);
    } catch (const CommandError& e) {
        // For rows that throw, the outcome column is never checked.
        QCOMPARE(e.text(), error);
    }
}

// Runs the test slots without creating a QApplication.
QTEST_APPLESS_MAIN(TestVersionCompare)
#include "tst_versioncompare.moc"
