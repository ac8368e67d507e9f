// The authorisation number read from a certificate's subject, as the Czech
// providers write it.
#include "authorisationnumber.h"

#include <QtTest>

// Table-driven: each row is a subject string and the number authorisationNumber() must return for
// it, empty when there is none.
class TestAuthorisationNumber : public QObject
{
    Q_OBJECT
private slots:
    void readsTheNumber_data();
    void readsTheNumber();
};

void TestAuthorisationNumber::readsTheNumber_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("number");
    QTest::newRow("recommended title")
        << "CN = Ing. Jan Novák, title = \"Autorizovaný zeměměřický inženýr, rozsah autorizace: "
           "a), číslo autorizace: 2345\""
        << "2345";
    QTest::newRow("list of authorised persons")
        << "CN=Ing. Eva Malá, OU=číslo položky ze seznamu osob s úředním oprávněním: 1789/2004"
        << "1789/2004";
    // Czech capitals and a missing space after the colon still match.
    QTest::newRow("capitals, no space after the colon") << "title=ČÍSLO AUTORIZACE:77, CN=Petr"
                                                        << "77";
    // The number ends at the comma; the text after it is not part of it.
    QTest::newRow("number followed by more") << "title=číslo autorizace: 2345, rozsah a), CN=Petr"
                                             << "2345";
    QTest::newRow("no number") << "CN=Ing. Jan Novák, O=Geodezie s.r.o."
                               << "";
    // The known label with no digits after it gives nothing.
    QTest::newRow("words without a number") << "title=číslo autorizace: neuvedeno"
                                            << "";
    // Digits elsewhere in the subject are not taken for an authorisation number.
    QTest::newRow("other number") << "serialNumber=P123456, CN=Jan"
                                  << "";
}

void TestAuthorisationNumber::readsTheNumber()
{
    QFETCH(QString, subject);
    QFETCH(QString, number);
    QCOMPARE(authorisationNumber(subject), number);
}

// No application object is created, since this test needs none.
QTEST_APPLESS_MAIN(TestAuthorisationNumber)
#include "tst_authorisationnumber.moc"
