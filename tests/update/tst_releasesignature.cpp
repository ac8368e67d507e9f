// The signature of a release's version file: made as the maker makes it
// (the openssl commands of docs/DEVELOPING.md) or by the tests' own key,
// accepted only for the very bytes and the very key.
#include "releasekey.h"
#include "releasesignature.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestReleaseSignature : public QObject
{
    Q_OBJECT
private slots:
    void acceptsOnlyTheSignedBytesAndKey_data();
    void acceptsOnlyTheSignedBytesAndKey();
    void signatureMadeByTheOpensslCommandsIsAccepted();
};

void TestReleaseSignature::acceptsOnlyTheSignedBytesAndKey_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("as signed") << "" << true;
    QTest::newRow("one byte of the file changed") << "data" << false;
    QTest::newRow("a line end added to the file") << "line end" << false;
    QTest::newRow("one bit of the signature changed") << "signature" << false;
    QTest::newRow("the signature cut short") << "short" << false;
    QTest::newRow("another key") << "key" << false;
    QTest::newRow("no key") << "no key" << false;
}

void TestReleaseSignature::acceptsOnlyTheSignedBytesAndKey()
{
    QFETCH(QString, change);
    QFETCH(bool, accepted);
    // Two separate ReleaseKey objects. The key row relies on them holding different key pairs.
    const ReleaseKey key;
    const ReleaseKey another;
    QByteArray data = "[Programy]\r\nZRS=3.10\r\nSHA256=00ff\r\n";
    QByteArray signature = key.sign(data);
    QByteArray publicKey = key.publicKey();
    // The signature is 64 bytes and the public key 32: raw Ed25519 sizes, the same form the
    // openssl test extracts.
    QCOMPARE(signature.size(), 64);
    QCOMPARE(publicKey.size(), 32);
    // Each row makes at most one change. Byte 14, the 'S' of "ZRS", becomes '2'; CRLF is appended;
    // bit 0 of signature byte 10 flips; the last signature byte is dropped; or the key is swapped
    // or emptied.
    if (change == u"data")
        data[14] = '2';
    else if (change == u"line end")
        data += "\r\n";
    else if (change == u"signature")
        signature[10] = char(signature[10] ^ 1);
    else if (change == u"short")
        signature.chop(1);
    else if (change == u"key")
        publicKey = another.publicKey();
    else if (change == u"no key")
        publicKey.clear();
    QCOMPARE(ReleaseSignature::verify(data, signature, publicKey), accepted);
}

void TestReleaseSignature::signatureMadeByTheOpensslCommandsIsAccepted()
{
    QTemporaryDir dir;
    // Runs a command through sh in the temporary folder, waiting up to 30 s. It returns standard
    // output, or an empty array on a non-zero exit, so a failed step shows up at the next check.
    const auto run = [&](const QString& command) {
        QProcess shell;
        shell.setWorkingDirectory(dir.path());
        shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
        shell.waitForFinished(30000);
        return shell.exitCode() == 0 ? shell.readAllStandardOutput() : QByteArray();
    };
    QFile file(dir.filePath(QStringLiteral("version.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray data = "[Programy]\r\nZRS=3.10\r\n";
    file.write(data);
    file.close();
    run("openssl genpkey -algorithm ed25519 -out release.key");
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("release.key"))));
    // An Ed25519 public key in DER form ends with its 32 raw bytes. Keeping the last 32 and
    // base64-encoding them gives the raw key that verify receives after fromBase64.
    const QByteArray base64 =
        run("openssl pkey -in release.key -pubout -outform DER | tail -c 32 | base64").trimmed();
    QVERIFY(!base64.isEmpty());
    // -rawin makes openssl sign the file's bytes directly, as Ed25519 requires. Those are the same
    // bytes passed to verify below.
    run("openssl pkeyutl -sign -inkey release.key -rawin -in version.txt -out version.txt.sig");
    QFile signature(dir.filePath(QStringLiteral("version.txt.sig")));
    QVERIFY(signature.open(QIODevice::ReadOnly));
    QVERIFY(ReleaseSignature::verify(data, signature.readAll(), QByteArray::fromBase64(base64)));
}

QTEST_GUILESS_MAIN(TestReleaseSignature)
#include "tst_releasesignature.moc"
