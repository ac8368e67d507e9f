// Certificates from PKCS#12 files as surveyors bring them: exported by a
// current tool, by an older Windows one (RC2 and 3DES), without a password;
// and the files that are none, each refused with its reason.
#include "pkcs12source.h"
#include "signedpdfcheck.h"
#include "signingerror.h"
#include "testcertificates.h"

#include <QFile>
#include <QtTest>

// Lets SigningError::Kind serve as a data column and a QFETCH type.
Q_DECLARE_METATYPE(SigningError::Kind)

class TestPkcs12Source : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void opensWhatToolsExport_data();
    void opensWhatToolsExport();
    void refusesWhatIsNoCertificateFile_data();
    void refusesWhatIsNoCertificateFile();

private:
    // Kept for the whole test case, so its temporary folder with the signer's files lasts through
    // every test function.
    std::unique_ptr<TestCertificates> m_authority;
    TestCertificates::Signer m_signer;
};

void TestPkcs12Source::initTestCase()
{
    // initTestCase runs once. The signer "jan" gets the default options, so its PKCS#12 holds the
    // key under the password heslo-1234.
    m_authority = std::make_unique<TestCertificates>();
    QVERIFY2(m_authority->isValid(), qPrintable(m_authority->error()));
    m_signer = m_authority->issue(QStringLiteral("jan"));
    QVERIFY2(m_signer.isValid(), qPrintable(m_authority->error()));
}

void TestPkcs12Source::opensWhatToolsExport_data()
{
    QTest::addColumn<QStringList>("options"); // of `openssl pkcs12 -export`
    QTest::addColumn<QString>("password");
    QTest::newRow("current tool (AES-256, SHA-256 MAC)") << QStringList() << "heslo";
    QTest::newRow("older Windows export (RC2-40)") << QStringList{"-legacy"} << "heslo";
    QTest::newRow("3DES") << QStringList{"-keypbe", "PBE-SHA1-3DES", "-certpbe", "PBE-SHA1-3DES"}
                          << "heslo";
    QTest::newRow("Czech letters in the password") << QStringList() << "žluťoučký kůň";
    QTest::newRow("no password") << QStringList() << "";
}

void TestPkcs12Source::opensWhatToolsExport()
{
    QFETCH(QStringList, options);
    QFETCH(QString, password);
    // Every row writes to the same path, overwriting the previous export.
    const QString p12 = m_authority->folder() + QStringLiteral("/export.p12");
    int exitCode = -1;
    // Packs the signer's PEM key and certificate with the root certificate; the row's options are
    // appended to pick the encryption.
    const QString output =
        runProgram(QStringLiteral("openssl"),
                   QStringList{QStringLiteral("pkcs12"), QStringLiteral("-export"),
                               QStringLiteral("-inkey"), m_signer.key, QStringLiteral("-in"),
                               m_signer.certificate, QStringLiteral("-certfile"),
                               m_authority->rootCertificate(), QStringLiteral("-passout"),
                               QStringLiteral("pass:") + password, QStringLiteral("-out"), p12} +
                       options,
                   &exitCode);
    // The command's merged output explains a failed export.
    QVERIFY2(exitCode == 0, qPrintable(output));
    try {
        const SigningIdentity identity = Pkcs12Source::open(p12, password);
        QVERIFY(identity.key);
        QCOMPARE(summarise(identity.certificate.get()).holder, QStringLiteral("Jan Zeměměřič"));
        // One chain certificate: the root added through -certfile.
        QCOMPARE(sk_X509_num(identity.chain.get()), 1);
        // A result of 1 means the key found is the private half of the certificate's public key.
        QCOMPARE(X509_check_private_key(identity.certificate.get(), identity.key.get()), 1);
    } catch (const SigningError& error) {
        QFAIL(qPrintable(error.message()));
    }
}

void TestPkcs12Source::refusesWhatIsNoCertificateFile_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<QString>("password");
    QTest::addColumn<SigningError::Kind>("kind");
    QTest::addColumn<QString>("message"); // %1: the path
    const QString notPkcs12 =
        QStringLiteral("Soubor „%1“ není soubor s certifikátem PKCS#12 (.p12, .pfx).");
    // Content codes: "jan" writes the signer's whole PKCS#12, "pem" its PEM certificate and "half"
    // the first half of the PKCS#12; any other bytes are written as they stand. Here "spatne" is
    // not the file's password, and the message names only the file name, so it has no %1.
    QTest::newRow("wrong password")
        << QByteArray("jan") << "spatne" << SigningError::Kind::WrongPassword
        << "Heslo k souboru s certifikátem „soubor.p12“ není správné.";
    QTest::newRow("empty file") << QByteArray("") << "" << SigningError::Kind::NotPkcs12
                                << notPkcs12;
    QTest::newRow("a PEM certificate")
        << QByteArray("pem") << "" << SigningError::Kind::NotPkcs12 << notPkcs12;
    // The right password is given, so the refusal comes from the truncation alone.
    QTest::newRow("cut short") << QByteArray("half") << "heslo-1234"
                               << SigningError::Kind::NotPkcs12 << notPkcs12;
    // A missing file is also reported as NotPkcs12, with its own message.
    QTest::newRow("no file") << QByteArray() << "" << SigningError::Kind::NotPkcs12
                             << "Soubor s certifikátem „%1“ neexistuje.";
}

void TestPkcs12Source::refusesWhatIsNoCertificateFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, password);
    QFETCH(SigningError::Kind, kind);
    QFETCH(QString, message);
    const QString path = m_authority->folder() + QStringLiteral("/soubor.p12");
    // Removes the previous row's file, so the "no file" row finds none.
    QFile::remove(path);
    // The PEM certificate for "pem", the signer's PKCS#12 for every other row.
    QFile source(content == "pem" ? m_signer.certificate : m_signer.p12);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Empty content writes nothing and leaves an empty file.
        file.write(content == "jan" || content == "pem" ? whole
                   : content == "half"                  ? whole.left(whole.size() / 2)
                                                        : content);
    }
    try {
        Pkcs12Source::open(path, password);
        // Reaching this line means open() returned instead of throwing.
        QFAIL("the file opened");
    } catch (const SigningError& error) {
        QCOMPARE(error.kind(), kind);
        // %1 is replaced by the path with native separators, as the messages show it.
        QCOMPARE(error.message(),
                 QString(message).replace(QStringLiteral("%1"), QDir::toNativeSeparators(path)));
    }
}

QTEST_GUILESS_MAIN(TestPkcs12Source)
#include "tst_pkcs12source.moc"
