/*
 * Checks how ProgramFolder::shippedDataFolder finds the folder holding the shipped data, starting
 * from the executable's folder. Each row builds a folder tree inside a fresh temporary folder. The
 * test then compares the answer with the expected path under that same root.
 */
#include "programfolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramFolder : public QObject
{
    Q_OBJECT
private slots:
    void shippedDataFolder_data();
    void shippedDataFolder();
};

void TestProgramFolder::shippedDataFolder_data()
{
    QTest::addColumn<QStringList>("folders"); // made in a fresh folder
    QTest::addColumn<QString>("executable");  // the executable's folder
    QTest::addColumn<QString>("data");        // where the data is found
    QTest::newRow("beside the executable") << QStringList{"zemlar/ku"} << "zemlar"
                                           << "zemlar";
    // The ku folder in capitals still counts, so finding ku does not depend on its letter case.
    QTest::newRow("beside it, in capitals from Windows") << QStringList{"zemlar/KU"} << "zemlar"
                                                         << "zemlar";
    QTest::newRow("installed: bin and share/zemlar")
        << QStringList{"usr/bin", "usr/share/zemlar/ku"} << "usr/bin"
        << "usr/share/zemlar";
    // When ku sits both beside the executable and under share/zemlar, the one beside it wins.
    QTest::newRow("beside wins over share")
        << QStringList{"usr/bin/ku", "usr/share/zemlar/ku"} << "usr/bin"
        << "usr/bin";
    // share/zemlar exists here but holds no ku, so it does not count, and the answer falls back to
    // the executable's own folder.
    QTest::newRow("no data anywhere: the executable's folder")
        << QStringList{"usr/bin", "usr/share/zemlar"} << "usr/bin"
        << "usr/bin";
}

void TestProgramFolder::shippedDataFolder()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, executable);
    QFETCH(QString, data);
    QTemporaryDir root;
    for (const QString& folder : folders)
        QVERIFY(QDir(root.path()).mkpath(folder));
    QCOMPARE(ProgramFolder::shippedDataFolder(root.filePath(executable)), root.filePath(data));
}

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
