// Files read ahead on a thread of their own: the readers get from them exactly
// what they would read themselves, a file changed since is read again, and a
// failure is still the reader's to report.
#include "commanderror.h"
#include "linefile.h"
#include "logopicture.h"
#include "pictures.h"
#include "readahead.h"
#include "specialfiles.h"
#include "testfolder.h"

#include <QDir>
#include <QtTest>

#include <cstdio>

namespace {

QImage sample(QRgb left)
{
    QImage image(24, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() / 2; ++x)
            image.setPixel(x, y, left);
    return image;
}

QByteArray windows1250Lines()
{
    return QByteArray("Kladno\r\n\x8A"
                      "ar\xE1nky\r\n\xC8\xE1slav");
}

// What a reader gives for the file, as a comparable value: the lines, or the
// picture and whether it is a bitmap, or the reader's error.
struct Reader
{
    QString kind;

    QVariant read(const QString& path) const
    {
        if (kind == u"lines") {
            try {
                return LineFile::readLines(path);
            } catch (const CommandError& error) {
                return QStringLiteral("error: ") + error.text();
            }
        }
        LogoPicture logo;
        if (!logo.load(path))
            return QStringLiteral("error: ") + logo.errorString();
        return QVariantList{logo.image(), logo.pixmap(true).hasAlphaChannel()};
    }

    void add(ReadAhead& ahead, const QString& path) const
    {
        if (kind == u"lines")
            ahead.addLines(path);
        else
            ahead.addLogo(path);
    }
};

} // namespace

class TestReadAhead : public QObject
{
    Q_OBJECT

private slots:
    void readersTakeWhatTheyWouldRead_data();
    void readersTakeWhatTheyWouldRead();
    void aFileChangedSinceIsReadAgain_data();
    void aFileChangedSinceIsReadAgain();
    void failuresAreTheReadersToReport_data();
    void failuresAreTheReadersToReport();
    void filesThatAreNoFilesStopNothing_data();
    void filesThatAreNoFilesStopNothing();
    void relativePathsAreFoundFromTheCurrentFolder();
    void onlyTheRunningReadAheadAnswers();
    void picturesOfANamedFormat();
};

void TestReadAhead::readersTakeWhatTheyWouldRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("waitFirst");

    QStringList many;
    for (int i = 0; i < 200'000; ++i)
        many << QStringLiteral("Území %1").arg(i);

    for (bool waitFirst : {true, false}) {
        const char* when = waitFirst ? "read" : "being read";
        QTest::addRow("windows-1250 list, %s", when) << "lines" << windows1250Lines() << waitFirst;
        QTest::addRow("UTF-8 list, %s", when)
            << "lines" << QByteArray("\xC4\x8C\xC3\xA1slav\nKladno\n") << waitFirst;
        // Large enough that the reader asks while it is still being split.
        QTest::addRow("long list, %s", when) << "lines" << LineFile::joinLines(many) << waitFirst;
        QTest::addRow("bitmap logo, %s", when)
            << "logo" << encodedPicture(sample(qRgb(200, 0, 0)), "BMP") << waitFirst;
        QTest::addRow("JPEG logo, %s", when)
            << "logo" << encodedPicture(sample(qRgb(0, 0, 200)), "JPEG") << waitFirst;
        QTest::addRow("PNG logo, %s", when)
            << "logo" << encodedPicture(sample(qRgb(0, 200, 0)), "PNG") << waitFirst;
    }
}

void TestReadAhead::readersTakeWhatTheyWouldRead()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, waitFirst);
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("file"));
    folder.write(QStringLiteral("file"), bytes);
    const Reader reader{kind};
    const QVariant itself = reader.read(path);
    QVERIFY(!itself.toString().startsWith(u"error"));

    ReadAhead ahead;
    reader.add(ahead, path);
    ahead.start();
    if (waitFirst)
        ahead.wait();
    QCOMPARE(reader.read(path), itself);
    // The reader took it from the read-ahead rather than reading for itself.
    QCOMPARE(ahead.unused(), QStringList());
}

void TestReadAhead::aFileChangedSinceIsReadAgain_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("change"); // "in place" or "replaced" by another file
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // The same length: a list's bytes tell the two apart.
    QTest::newRow("list") << "lines"
                          << "in place" << QByteArray("Kladno\r\nKolin\r\n")
                          << QByteArray("Kladno\r\nKolan\r\n");
    // A logo is not read again to compare it: its file's stamp tells.
    const QByteArray red = encodedPicture(sample(qRgb(200, 0, 0)), "BMP");
    const QByteArray blue = encodedPicture(sample(qRgb(0, 0, 200)), "BMP");
    QTest::newRow("logo written in place") << "logo"
                                           << "in place" << red << blue;
    QTest::newRow("logo replaced by another file") << "logo"
                                                   << "replaced" << red << blue;
}

void TestReadAhead::aFileChangedSinceIsReadAgain()
{
    QFETCH(QString, kind);
    QFETCH(QString, change);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QCOMPARE(before.size(), after.size());
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("file"));
    folder.write(QStringLiteral("file"), after);
    const Reader reader{kind};
    const QVariant expected = reader.read(path);
    folder.write(QStringLiteral("file"), before);
    QVERIFY(reader.read(path) != expected);

    ReadAhead ahead;
    reader.add(ahead, path);
    ahead.start();
    ahead.wait();
    if (change == u"replaced") {
        folder.write(QStringLiteral("new"), after);
        QVERIFY(::rename(QFile::encodeName(folder.file(QStringLiteral("new"))).constData(),
                         QFile::encodeName(path).constData()) == 0);
    } else {
        const QDateTime read = QFileInfo(path).lastModified();
        folder.write(QStringLiteral("file"), after);
        // Written later than the read ahead, as an editor saves it: the
        // system's clock may not have moved on within this test.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(read.addSecs(1), QFileDevice::FileModificationTime));
    }
    QCOMPARE(reader.read(path), expected);
    QCOMPARE(ahead.unused(), QStringList{path});
}

void TestReadAhead::failuresAreTheReadersToReport_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes"); // none: no file at all

    QTest::newRow("missing list") << "lines" << QByteArray();
    QTest::newRow("missing logo") << "logo" << QByteArray();
    QTest::newRow("no picture") << "logo" << QByteArray("Kladno\r\n");
    QByteArray cut = encodedPicture(sample(qRgb(0, 0, 200)), "JPEG");
    cut.chop(40);
    QTest::newRow("JPEG cut short") << "logo" << cut;
}

void TestReadAhead::failuresAreTheReadersToReport()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("file"));
    if (!bytes.isEmpty())
        folder.write(QStringLiteral("file"), bytes);
    const Reader reader{kind};
    const QVariant itself = reader.read(path);
    QVERIFY2(itself.toString().startsWith(u"error"), qPrintable(itself.toString()));

    ReadAhead ahead;
    reader.add(ahead, path);
    ahead.start();
    ahead.wait();
    QCOMPARE(reader.read(path), itself);
    QCOMPARE(ahead.unused(), QStringList{path});
}

void TestReadAhead::filesThatAreNoFilesStopNothing_data()
{
    SpecialFiles::addUnreadableRows();
}

void TestReadAhead::filesThatAreNoFilesStopNothing()
{
    QFETCH(QString, kind);
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("file"));
    if (!SpecialFiles::makeUnreadable(kind, path))
        QSKIP("This kind of file cannot be made here.");
    const Reader lines{QStringLiteral("lines")};
    const QVariant itself = lines.read(path);

    {
        ReadAhead ahead;
        ahead.addLines(path);
        ahead.addLogo(path);
        ahead.start();
        // A thread blocked on a pipe would never end, nor would this wait.
        ahead.wait();
        QCOMPARE(lines.read(path), itself);
        QCOMPARE(ahead.unused(), QStringList({path, path}));
    }
}

void TestReadAhead::relativePathsAreFoundFromTheCurrentFolder()
{
    TestFolder folder;
    folder.write(QStringLiteral("ku/kraj.txt"), windows1250Lines());
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));

    ReadAhead ahead;
    ahead.addLines(folder.file(QStringLiteral("ku/kraj.txt")));
    ahead.start();
    const QStringList lines = LineFile::readLines(QStringLiteral("ku/../ku/kraj.txt"));
    QDir::setCurrent(current);
    QCOMPARE(lines, LineFile::splitLines(windows1250Lines()));
    QCOMPARE(ahead.unused(), QStringList());
}

void TestReadAhead::onlyTheRunningReadAheadAnswers()
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("list.txt"));
    folder.write(QStringLiteral("list.txt"), windows1250Lines());

    auto first = std::make_unique<ReadAhead>();
    first->addLines(path);
    first->start();
    ReadAhead second;
    second.addLines(path);
    second.start(); // the first still runs: this one reads nothing
    QCOMPARE(LineFile::readLines(path), LineFile::splitLines(windows1250Lines()));
    QCOMPARE(first->unused(), QStringList());
    QCOMPARE(second.unused(), QStringList{path});

    // Ended, it answers no more; nor does one that started while it ran.
    ReadAhead third;
    third.addLines(path);
    third.start();
    first.reset();
    QCOMPARE(LineFile::readLines(path), LineFile::splitLines(windows1250Lines()));
    QCOMPARE(second.unused(), QStringList{path});
    QCOMPARE(third.unused(), QStringList{path});
}

void TestReadAhead::picturesOfANamedFormat()
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("icon.png"));
    const QByteArray bytes = encodedPicture(sample(qRgb(0, 200, 0)), "PNG");
    folder.write(QStringLiteral("icon.png"), bytes);

    ReadAhead ahead;
    ahead.addImage(path, "png");
    ahead.addImage(path, "png");
    ahead.start();
    ahead.wait();
    QCOMPARE(ReadAhead::takeImage(path, QByteArray("other bytes")), std::nullopt);
    const std::optional<QImage> taken = ReadAhead::takeImage(path, bytes);
    QVERIFY(taken);
    QCOMPARE(*taken, ReadAhead::decodeImage(bytes, "png"));
    QCOMPARE(taken->pixel(0, 0), qRgb(0, 200, 0));
    // Each result once: the first went to the take with other bytes.
    QCOMPARE(ahead.unused(), QStringList{path});
    QCOMPARE(ReadAhead::takeImage(path, bytes), std::nullopt);
    // Bytes in another format are no picture of the named one.
    QVERIFY(ReadAhead::decodeImage(encodedPicture(sample(qRgb(0, 200, 0)), "BMP"), "png").isNull());
}

QTEST_MAIN(TestReadAhead)
#include "tst_readahead.moc"
