/*
 * Checks the installer download file and the expected checksum it is judged by. The table-driven
 * checksum test builds an ExpectedChecksum, either unnamed or from SHA-256 hex text, and asserts
 * whether it accepts the raw SHA-256 digest of a fixed installer body. The file tests drive
 * InstallerFile in the order it expects: open, a series of writes, then finish with a checksum or
 * discard. Each then inspects a TestFolder. The target name must hold either the old content or
 * the complete accepted body, and no other file may remain beside it.
 */
#include "expectedchecksum.h"
#include "installerfile.h"
#include "testfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QtTest>

namespace {

// Fixed body of 5013 bytes, a 13-byte prefix plus 5000 filler bytes. The 1000-byte writes below
// therefore split it into six pieces, the last one 13 bytes long.
const QByteArray installer = QByteArray("MZ installer ") + QByteArray(5000, 'x');

// Qt's toHex yields lowercase, so this is 64 lowercase hex digits. The rows below vary its case
// and padding.
QString sha256Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

class TestInstallerFile : public QObject
{
    Q_OBJECT
private slots:
    void checksumAccepts_data();
    void checksumAccepts();
    void fileAppearsOnlyWhenAccepted_data();
    void fileAppearsOnlyWhenAccepted();
    void discardedTransferLeavesNothing();
    void keptFileIsExecutable();
    void unwritableFolderFailsToOpen();
};

void TestInstallerFile::checksumAccepts_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    // Each row pairs a checksum text with whether it must accept the installer's digest. The first
    // row uses no text at all.
    const QString right = sha256Hex(installer);
    QTest::newRow("none named") << false << "" << true;
    QTest::newRow("lower case") << true << right.toLower() << true;
    QTest::newRow("upper case") << true << right.toUpper() << true;
    QTest::newRow("blanks around") << true << "  " + right + " " << true;
    QTest::newRow("other file's") << true << sha256Hex("other") << false;
    // Only the final character changes: '0' becomes '1' and anything else becomes '0'. The text
    // stays 64 hex digits but can never equal the digest.
    QTest::newRow("one digit off")
        << true << right.left(63) + (right.endsWith(u'0') ? "1" : "0") << false;
    // An empty text given as SHA-256 is rejected. The unnamed checksum of the first row accepts
    // any digest.
    QTest::newRow("empty") << true << "" << false;
    QTest::newRow("too short") << true << right.left(62) << false;
    QTest::newRow("too long") << true << right + "00" << false;
    QTest::newRow("not hex") << true << QString(64, u'g') << false;
    QTest::newRow("blank inside") << true << right.left(32) + " " + right.mid(32) << false;
    // A SHA-1 digest has 40 hex digits, so it must fail on length even though it is the
    // installer's own hash.
    QTest::newRow("SHA-1 length")
        << true
        << QString::fromLatin1(
               QCryptographicHash::hash(installer, QCryptographicHash::Sha1).toHex())
        << false;
}

void TestInstallerFile::checksumAccepts()
{
    QFETCH(bool, named);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    // The named column chooses between the default checksum and one built from the text. isNamed
    // must report which was chosen.
    const ExpectedChecksum checksum = named ? ExpectedChecksum::sha256(text) : ExpectedChecksum();
    QCOMPARE(checksum.isNamed(), named);
    // accepts receives the raw 32-byte digest while the text is hex. Rows that differ only in
    // letter case or outer blanks must still match.
    QCOMPARE(checksum.accepts(QCryptographicHash::hash(installer, QCryptographicHash::Sha256)),
             accepted);
}

void TestInstallerFile::fileAppearsOnlyWhenAccepted_data()
{
    QTest::addColumn<bool>("existed");
    QTest::addColumn<QString>("sha256");
    QTest::addColumn<bool>("kept");

    QTest::newRow("no checksum") << false << "" << true;
    QTest::newRow("right checksum") << false << sha256Hex(installer).toUpper() << true;
    QTest::newRow("wrong checksum") << false << sha256Hex("other") << false;
    QTest::newRow("replaces an old file") << true << "" << true;
    QTest::newRow("wrong checksum keeps the old file") << true << sha256Hex("other") << false;
}

void TestInstallerFile::fileAppearsOnlyWhenAccepted()
{
    QFETCH(bool, existed);
    QFETCH(QString, sha256);
    QFETCH(bool, kept);

    TestFolder folder;
    // Seeds an old file under the target name. Later rows can then check it survives until a
    // finish accepts the new body.
    if (existed)
        folder.write("zemlar.exe", "old");
    const QString path = folder.file("zemlar.exe");
    {
        InstallerFile file(path);
        QVERIFY(file.open());
        // Written in pieces, as they come from the network.
        for (qsizetype at = 0; at < installer.size(); at += 1000)
            QVERIFY(file.write(installer.mid(at, 1000)));
        // Nothing under the name while the transfer runs.
        QCOMPARE(folder.read("zemlar.exe"), existed ? QByteArray("old") : QByteArray());
        const ExpectedChecksum checksum =
            sha256.isEmpty() ? ExpectedChecksum() : ExpectedChecksum::sha256(sha256);
        // finish returns true only when the body ends up under the name. The block closes right
        // after, so the InstallerFile is destroyed before the folder is inspected.
        QCOMPARE(file.finish(checksum), kept);
    }
    // Kept rows must show the whole new body. Refused rows must leave the name present only if an
    // old file was seeded.
    if (kept)
        QCOMPARE(folder.read("zemlar.exe"), installer);
    else
        QCOMPARE(QFileInfo::exists(path), existed);
    // No temporary file is left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), kept || existed ? 1 : 0);
}

void TestInstallerFile::discardedTransferLeavesNothing()
{
    // Covers both ways a transfer ends unfinished: an explicit discard, and destruction of the
    // object while still open. After both, the folder must contain no file at all.
    TestFolder folder;
    {
        InstallerFile file(folder.file("zemlar.exe"));
        QVERIFY(file.open());
        QVERIFY(file.write(installer.left(100)));
        file.discard();
        // Finishing after a discard puts nothing in place.
        QVERIFY(!file.finish(ExpectedChecksum()));
    }
    {
        // Dropped midway without a word, as when the program stops.
        InstallerFile file(folder.file("zemlar.exe"));
        QVERIFY(file.open());
        QVERIFY(file.write(installer.left(100)));
    }
    QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

void TestInstallerFile::keptFileIsExecutable()
{
    TestFolder folder;
    InstallerFile file(folder.file("zemlar.exe"));
    QVERIFY(file.open());
    QVERIFY(file.write(installer));
    QVERIFY(file.finish(ExpectedChecksum()));
    // After a finish with no checksum, the owner must be able to read and execute the kept file.
    const QFile::Permissions permissions = QFileInfo(folder.file("zemlar.exe")).permissions();
    QVERIFY(permissions.testFlag(QFile::ExeOwner));
    QVERIFY(permissions.testFlag(QFile::ReadOwner));
}

void TestInstallerFile::unwritableFolderFailsToOpen()
{
    TestFolder folder;
    // The parent folder does not exist, so open fails. Write and finish must then fail too, and
    // nothing may be created at the path.
    InstallerFile file(folder.file("missing/zemlar.exe"));
    QVERIFY(!file.open());
    QVERIFY(!file.write(installer));
    QVERIFY(!file.finish(ExpectedChecksum()));
    QVERIFY(!QFileInfo::exists(folder.file("missing/zemlar.exe")));
}

QTEST_GUILESS_MAIN(TestInstallerFile)
#include "tst_installerfile.moc"
