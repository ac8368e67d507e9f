#include "fontconfigpreload.h"

#include <QProcess>
#include <QtTest>

class TestFontConfigPreload : public QObject
{
    Q_OBJECT

private:
    static QProcess* run(QObject* parent, const QStringList& arguments)
    {
        auto* process = new QProcess(parent);
        process->start(QStringLiteral(ZEMLAR_FONTSTART), arguments);
        return process;
    }

private slots:
    void finishingWithoutStartDoesNotWait()
    {
        QElapsedTimer timer;
        timer.start();
        FontConfigPreload::finish();
        FontConfigPreload::finish();
        QVERIFY(timer.elapsed() < 1000);
    }

    // A start that ends before its first font (another instance is already
    // running, say) must end cleanly, not abort over the running thread.
    void programEndingWhileReadingEndsCleanly()
    {
        for (int i = 0; i < 20; ++i) {
            QProcess* process = run(this, {QStringLiteral("end")});
            QVERIFY(process->waitForFinished(30000));
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
            QVERIFY(!process->readAllStandardError().contains("terminate"));
        }
    }

    // Read ahead or by Qt itself, the configuration gives the same fonts, so
    // the windows look the same.
    void readAheadFindsTheSameFonts()
    {
        QProcess* plain = run(this, {QStringLiteral("fonts")});
        QProcess* ahead = run(this, {QStringLiteral("fonts"), QStringLiteral("ahead")});
        QVERIFY(plain->waitForFinished(30000));
        QVERIFY(ahead->waitForFinished(30000));
        QCOMPARE(plain->exitCode(), 0);
        QCOMPARE(ahead->exitCode(), 0);
        const QByteArray expected = plain->readAllStandardOutput();
        QVERIFY2(expected.count('\n') > 2, expected.constData());
        QVERIFY(expected.startsWith("Liberation Sans\n") || expected.startsWith("Tahoma\n"));
        QCOMPARE(ahead->readAllStandardOutput(), expected);
    }
};

QTEST_GUILESS_MAIN(TestFontConfigPreload)
#include "tst_fontconfigpreload.moc"
