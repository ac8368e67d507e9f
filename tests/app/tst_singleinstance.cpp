#include "instancechannel.h"
#include "otheruser.h"
#include "prerequisite.h"
#include "runninginstance.h"
#include "singleinstance.h"
#include "testfolder.h"

#include <QLocalServer>
#include <QLockFile>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

namespace {

int modeOf(const QString& path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777)
                                                                      : -1;
}

} // namespace

// One Zemlar per user folder: a second start on the same folder is refused,
// whichever process holds it and however that process ends. The lock and the
// socket live in a folder of the user's own, which no other user can take,
// block or listen on.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void channelFolderIsTheUsersOwn_data();
    void channelFolderIsTheUsersOwn();
    void anotherUsersLockDoesNotBlock();
    void onlyTheUsersOwnStartsAreHeard();
    void oneInstancePerFolder();
    void lockEndsWithItsProcess_data();
    void lockEndsWithItsProcess();
    void earlierVersionsLockIsRespected();
    void lockLeftOnDiskIsTaken();
    void startsUnguardedWhereNoLockCanBeMade();

private:
    // Each test gets a home and a runtime folder of its own.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_runtime;
    QByteArray m_savedHome;
    QByteArray m_savedRuntime;
};

void TestSingleInstance::init()
{
    m_savedHome = qgetenv("HOME");
    m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    m_home = std::make_unique<QTemporaryDir>();
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid() && m_runtime->isValid());
    QFile::setPermissions(m_runtime->path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", QFile::encodeName(m_home->path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    qunsetenv("XDG_STATE_HOME");
}

void TestSingleInstance::cleanup()
{
    qputenv("HOME", m_savedHome);
    if (m_savedRuntime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
}

void TestSingleInstance::channelFolderIsTheUsersOwn_data()
{
    QTest::addColumn<QString>("setUp");    // what the runtime and channel folders are like
    QTest::addColumn<QString>("expected"); // "runtime", "state" or "" (no channel)
    QTest::newRow("the runtime folder") << ""
                                        << "runtime";
    QTest::newRow("no runtime folder") << "unset runtime"
                                       << "state";
    QTest::newRow("a runtime folder others can enter") << "open runtime"
                                                       << "state";
    QTest::newRow("a runtime folder of another user") << "foreign runtime"
                                                      << "state";
    QTest::newRow("a channel folder left open") << "open channel"
                                                << "runtime";
    QTest::newRow("a channel folder that is a link") << "linked channel"
                                                     << "";
    QTest::newRow("a channel folder of another user") << "foreign channel"
                                                      << "";
    QTest::newRow("a file where the channel folder goes") << "file channel"
                                                          << "";
}

void TestSingleInstance::channelFolderIsTheUsersOwn()
{
    QFETCH(QString, setUp);
    QFETCH(QString, expected);
    const QString runtime = m_runtime->path();
    const QString channel = runtime + QStringLiteral("/zemlar");
    QTemporaryDir elsewhere;
    const OtherUser other;
    if (setUp.startsWith(QStringLiteral("foreign")))
        ZEMLAR_REQUIRE(other.missing().isEmpty(), other.missing());
    if (setUp == u"unset runtime")
        qunsetenv("XDG_RUNTIME_DIR");
    else if (setUp == u"open runtime")
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0755) == 0);
    else if (setUp == u"foreign runtime")
        QVERIFY(other.give(runtime));
    else if (setUp == u"open channel")
        QVERIFY(QDir().mkdir(channel) &&
                ::chmod(QFile::encodeName(channel).constData(), 0777) == 0);
    else if (setUp == u"linked channel")
        QVERIFY(QFile::link(elsewhere.path(), channel));
    else if (setUp == u"foreign channel")
        QVERIFY(QDir().mkdir(channel) && other.give(channel));
    else if (setUp == u"file channel")
        QVERIFY(QFile(channel).open(QIODevice::WriteOnly));

    TestFolder folder;
    const QString lock = InstanceChannel::lockPath(folder.path());
    const QString socket = InstanceChannel::socketPath(folder.path());
    if (expected.isEmpty()) {
        QVERIFY2(lock.isEmpty() && socket.isEmpty(), qPrintable(lock));
        QVERIFY(!InstanceChannel::privateFolder().problem.isEmpty());
        // Nothing is made through the link, and the program starts unguarded.
        SingleInstance instance(folder.path());
        QVERIFY(instance.acquire());
        QVERIFY(QDir(elsewhere.path()).isEmpty());
        return;
    }
    const QString base =
        expected == u"runtime" ? channel : m_home->path() + QStringLiteral("/.local/state/zemlar");
    QCOMPARE(QFileInfo(lock).absolutePath(), base);
    QCOMPARE(QFileInfo(socket).absolutePath(), base);
    QCOMPARE(modeOf(base), 0700);
    SingleInstance instance(folder.path());
    QVERIFY(instance.acquire());
    QVERIFY(QFile::exists(lock));
    QCOMPARE(modeOf(lock), 0600);
}

// Another user who runs Zemlar on the same folder (a shared one) holds a lock
// of their own, which does not stop this user's start.
void TestSingleInstance::anotherUsersLockDoesNotBlock()
{
    const OtherUser other;
    ZEMLAR_REQUIRE(other.missing().isEmpty(), other.missing());
    QTemporaryDir shared(QStringLiteral("/tmp/zemlar-shared-XXXXXX"));
    QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 0777) == 0);
    QProcess holder;
    other.runAs(holder);
    holder.start(other.reachableCopy(QStringLiteral(ZEMLAR_INSTANCEHOLDER)), {shared.path()});
    QVERIFY(holder.waitForStarted());
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));

    SingleInstance ours(shared.path());
    QVERIFY(ours.acquire());
    QVERIFY(!InstanceChannel::lockPath(shared.path()).startsWith(other.home()));
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
}

// The running program takes a job only from a process of its own user, even
// where another user can reach its socket.
void TestSingleInstance::onlyTheUsersOwnStartsAreHeard()
{
    const OtherUser other;
    ZEMLAR_REQUIRE(other.missing().isEmpty(), other.missing());
    TestFolder folder;
    RunningInstance running(folder.path());
    QVERIFY(running.listen());
    QStringList received;
    running.deliverTo([&received](const QString& job) { received << job; });
    // Opened up on purpose, as a careless setup might.
    const QString socket = InstanceChannel::socketPath(folder.path());
    for (const QString& path : {m_runtime->path(), QFileInfo(socket).absolutePath()})
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(socket).constData(), 0777) == 0);

    const auto send = [&](bool asOther, const QString& job) {
        QProcess sender;
        if (asOther)
            other.runAs(sender);
        sender.start(asOther ? other.reachableCopy(QStringLiteral(ZEMLAR_INSTANCEHOLDER))
                             : QStringLiteral(ZEMLAR_INSTANCEHOLDER),
                     {QStringLiteral("--send"), socket, job});
        // The events flow meanwhile: the running program is this test.
        QDeadlineTimer deadline(15000);
        while (sender.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(20);
        return QString::fromLatin1(sender.readAllStandardOutput().trimmed());
    };
    QCOMPARE(send(true, QStringLiteral("/tmp/cizi.zpm")), QStringLiteral("refused"));
    QCOMPARE(send(false, QStringLiteral("/tmp/vlastni.zpm")), QStringLiteral("taken"));
    QTRY_COMPARE(received, QStringList{QStringLiteral("/tmp/vlastni.zpm")});
}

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
    QVERIFY(!QFile::exists(InstanceChannel::lockPath(folder.path())));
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
    const QString path = InstanceChannel::lockPath(folder.path());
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
    const QString path = InstanceChannel::lockPath(folder.path());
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
    const QString path = InstanceChannel::lockPath(folder.path());
    QVERIFY(QFile::link(folder.file(QStringLiteral("missing/zemlar.lock")), path));
    SingleInstance instance(folder.path());
    const bool acquired = instance.acquire();
    QFile::remove(path);
    QVERIFY(acquired);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
