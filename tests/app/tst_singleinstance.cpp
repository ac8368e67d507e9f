#include "singleinstance.h"
#include "testfolder.h"

#include <QLockFile>
#include <QProcess>
#include <QtTest>

// One Zemlar per user folder: a second start on the same folder is refused,
// whichever process holds it and however that process ends.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void oneInstancePerFolder();
    void lockEndsWithItsProcess_data();
    void lockEndsWithItsProcess();
    void earlierVersionsLockIsRespected();
    void lockLeftOnDiskIsTaken();
    void startsUnguardedWhereNoLockCanBeMade();
};

void TestSingleInstance::oneInstancePerFolder()
{
    TestFolder folder;
    {
        SingleInstance first(folder.path());
        QVERIFY(first.acquire());
        SingleInstance second(folder.path());
        QVERIFY(!second.acquire());
        TestFolder other;
        SingleInstance elsewhere(other.path());
        QVERIFY(elsewhere.acquire());
        // The same folder named another way is the same folder.
        SingleInstance sameByAnotherPath(folder.path() + QStringLiteral("/./"));
        QVERIFY(!sameByAnotherPath.acquire());
    }
    // Once the first instance is gone, the folder is free again, and its
    // lock file is not left in the temporary folder.
    QVERIFY(!QFile::exists(SingleInstance::lockPath(folder.path())));
    SingleInstance next(folder.path());
    QVERIFY(next.acquire());
}

void TestSingleInstance::lockEndsWithItsProcess_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("the holder ends normally") << false;
    QTest::newRow("the holder is killed") << true;
}

void TestSingleInstance::lockEndsWithItsProcess()
{
    QFETCH(bool, killed);
    TestFolder folder;
    QProcess holder;
    holder.start(QStringLiteral(ZEMLAR_INSTANCEHOLDER), {folder.path()});
    QVERIFY(holder.waitForStarted());
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));

    SingleInstance meanwhile(folder.path());
    QVERIFY(!meanwhile.acquire());

    if (killed)
        holder.kill(); // SIGKILL: nothing of the holder runs any more
    else
        holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));

    SingleInstance after(folder.path());
    QVERIFY(after.acquire());
    // And another process is refused in its turn.
    QProcess third;
    third.start(QStringLiteral(ZEMLAR_INSTANCEHOLDER), {folder.path()});
    QVERIFY(third.waitForReadyRead(10000));
    QCOMPARE(third.readLine().trimmed(), QByteArray("refused"));
    third.closeWriteChannel();
    QVERIFY(third.waitForFinished(10000));
}

// An earlier Zemlar took the same file with Qt's lock file; running side by
// side during an update, each refuses the other.
void TestSingleInstance::earlierVersionsLockIsRespected()
{
    TestFolder folder;
    const QString path = SingleInstance::lockPath(folder.path());
    {
        QLockFile earlier(path);
        earlier.setStaleLockTime(0);
        QVERIFY(earlier.tryLock(0));
        SingleInstance now(folder.path());
        QVERIFY(!now.acquire());
    }
    SingleInstance now(folder.path());
    QVERIFY(now.acquire());
    QLockFile earlier(path);
    earlier.setStaleLockTime(0);
    QVERIFY(!earlier.tryLock(0));
}

// A lock file on disk that nobody holds (left by a crashed earlier version,
// or by an earlier run) does not stop the start, whatever it contains.
void TestSingleInstance::lockLeftOnDiskIsTaken()
{
    TestFolder folder;
    const QString path = SingleInstance::lockPath(folder.path());
    QFile left(path);
    QVERIFY(left.open(QIODevice::WriteOnly | QIODevice::Truncate));
    left.write("999999\nZemlar\nanother-host\n");
    left.close();
    SingleInstance instance(folder.path());
    QVERIFY(instance.acquire());
    QVERIFY(QFile::exists(path));
}

// A lock file that can be neither opened nor made (here a link into a
// folder that does not exist) tells nothing about another instance.
void TestSingleInstance::startsUnguardedWhereNoLockCanBeMade()
{
    TestFolder folder;
    const QString path = SingleInstance::lockPath(folder.path());
    QVERIFY(QFile::link(folder.file(QStringLiteral("missing/zemlar.lock")), path));
    SingleInstance instance(folder.path());
    const bool acquired = instance.acquire();
    QFile::remove(path);
    QVERIFY(acquired);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
