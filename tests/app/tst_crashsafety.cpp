#include "crashwrites.h"
#include "testfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <csignal>
#include <thread>

// The program killed (SIGKILL) at random moments while it writes the settings
// at close or saves a job: afterwards every file is the old or the new one,
// complete, never a truncated or mixed one.
namespace {

const QString settingsName = QStringLiteral("zr.ini");
const QString jobName = QStringLiteral("Ulozene/320-857-2007.zpm");

// The files a write touches, by name.
using Files = QMap<QString, QByteArray>;

void writeVersion(const QString& mode, const QString& folder, int version)
{
    if (mode == u"settings")
        CrashWrites::writeSettingsAtClose(QDir(folder).filePath(settingsName), version);
    else if (mode == u"job")
        CrashWrites::saveJob(folder, version);
    else
        CrashWrites::overwriteInPlace(CrashWrites::jobPath(folder), version);
}

QStringList checkedFiles(const QString& mode)
{
    if (mode == u"settings")
        return {settingsName};
    if (mode == u"job")
        return {jobName, settingsName};
    return {jobName};
}

Files snapshot(const TestFolder& folder, const QStringList& names)
{
    Files files;
    for (const QString& name : names)
        files[name] = folder.read(name);
    return files;
}

// A folder holding version 0 of everything the write touches.
void prepare(const TestFolder& folder, const QString& mode)
{
    folder.write(settingsName, CrashWrites::initialSettings());
    QDir(folder.path()).mkpath(QStringLiteral("Ulozene"));
    CrashWrites::saveJob(folder.path(), 0);
    writeVersion(mode, folder.path(), 0);
}

// Files in the folder that are none of the program's: what a kill inside a
// write leaves behind. They are counted and removed.
int removeStrays(const TestFolder& folder)
{
    int strays = 0;
    for (const QString& sub : {QString(), QStringLiteral("Ulozene")}) {
        QDir dir(folder.file(sub));
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
            const QString relative = sub.isEmpty() ? name : sub + u'/' + name;
            if (relative == settingsName || relative == jobName)
                continue;
            ++strays;
            dir.remove(name);
        }
    }
    return strays;
}

struct Outcome
{
    int oldOrNew[2] = {0, 0}; // rounds that left every file at version 0 / version 1
    int torn = 0;
    int strays = 0;
    QString firstTorn;
};

} // namespace

class TestCrashSafety : public QObject
{
    Q_OBJECT
private slots:
    void killedWriteLeavesOldOrNewFile_data();
    void killedWriteLeavesOldOrNewFile();
};

void TestCrashSafety::killedWriteLeavesOldOrNewFile_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("rounds");
    QTest::addColumn<bool>("atomic");

    QTest::newRow("settings written at close") << QStringLiteral("settings") << 500 << true;
    QTest::newRow("job saved") << QStringLiteral("job") << 500 << true;
    // The check itself: a write without the atomic replace is caught.
    QTest::newRow("overwrite in place is caught") << QStringLiteral("inplace") << 150 << false;
}

void TestCrashSafety::killedWriteLeavesOldOrNewFile()
{
    QFETCH(QString, mode);
    QFETCH(int, rounds);
    QFETCH(bool, atomic);
    const QStringList names = checkedFiles(mode);

    // The two versions, made by the same code in the folder the test uses.
    TestFolder folder;
    prepare(folder, mode);
    const Files version0 = snapshot(folder, names);
    writeVersion(mode, folder.path(), 1);
    const Files version1 = snapshot(folder, names);
    writeVersion(mode, folder.path(), 0);
    QCOMPARE(snapshot(folder, names), version0);
    QVERIFY(version0[names.first()] != version1[names.first()]);
    // How long one write takes here, the median of a few.
    QList<qint64> times;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        writeVersion(mode, folder.path(), 0);
        times << timer.nsecsElapsed() / 1000;
    }
    std::sort(times.begin(), times.end());
    const qint64 writeMicroseconds = qMax<qint64>(times.at(2), 50);

    const quint32 seed = qEnvironmentVariableIsSet("ZEMLAR_CRASH_SEED")
                             ? quint32(qEnvironmentVariableIntValue("ZEMLAR_CRASH_SEED"))
                             : QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);

    Outcome outcome;
    QElapsedTimer elapsed;
    elapsed.start();
    int next = 1;
    for (int round = 0; round < rounds; ++round) {
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(QStringLiteral(ZEMLAR_CRASHWRITER),
                     {mode, folder.path(), QString::number(next)});
        QVERIFY2(writer.waitForReadyRead(10000), "the writer did not start");
        QCOMPARE(writer.readLine(), QByteArray("ready\n"));
        // Any moment in about three writes: before, inside and between them.
        std::this_thread::sleep_for(
            std::chrono::microseconds(random.bounded(int(3 * writeMicroseconds))));
        QVERIFY2(writer.state() == QProcess::Running, "the writer ended by itself");
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished(10000));

        // Every file must be one of its two versions; the first one named
        // tells which version the round left.
        const Files found = snapshot(folder, names);
        bool whole = true;
        for (const QString& name : names) {
            const QByteArray& bytes = found[name];
            if (bytes == version0[name] || bytes == version1[name])
                continue;
            whole = false;
            if (outcome.firstTorn.isEmpty())
                outcome.firstTorn = QStringLiteral("round %1: %2 has %3 bytes (versions: %4, %5)")
                                        .arg(round)
                                        .arg(name)
                                        .arg(bytes.size())
                                        .arg(version0[name].size())
                                        .arg(version1[name].size());
        }
        if (whole) {
            const int version = found[names.first()] == version0[names.first()] ? 0 : 1;
            ++outcome.oldOrNew[version];
            next = 1 - version;
        } else {
            ++outcome.torn;
            next = 1;
        }
        outcome.strays += removeStrays(folder);
    }

    qInfo("%lld ms; one write %lld us; seed %u, %d kills: %d old, %d new, %d torn; "
          "%d left a named temporary file (killed inside its rename)",
          elapsed.elapsed(), writeMicroseconds, seed, rounds, outcome.oldOrNew[0],
          outcome.oldOrNew[1], outcome.torn, outcome.strays);
    if (atomic) {
        QVERIFY2(outcome.torn == 0, qPrintable(outcome.firstTorn));
        // Kills landed both before and after whole writes.
        QVERIFY(outcome.oldOrNew[0] > 0);
        QVERIFY(outcome.oldOrNew[1] > 0);
    } else {
        QVERIFY2(outcome.torn > 0, "a write in place was never caught torn");
    }
}

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
