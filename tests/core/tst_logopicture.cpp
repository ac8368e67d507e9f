// The logo picture loader: what it loads, and the files it refuses with a
// message instead of a crash or an exhausted memory.
#include "logopicture.h"
#include "pictures.h"

#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QImage sample(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < width / 2; ++x)
        for (int y = 0; y < height; ++y)
            image.setPixel(x, y, qRgb(200, 0, 0));
    return image;
}

// A bitmap whose header announces width x height at 24 bits but that holds
// only a few bytes of pixels.
QByteArray lyingBitmap(qint32 width, qint32 height)
{
    QByteArray bytes = encodedPicture(sample(4, 4), "BMP");
    qToLittleEndian<qint32>(width, bytes.data() + 18);
    qToLittleEndian<qint32>(height, bytes.data() + 22);
    return bytes;
}

} // namespace

class TestLogoPicture : public QObject
{
    Q_OBJECT
private slots:
    void readsWithTheOneReaderItsFormatNeeds();
    void loads_data();
    void loads();
    void refuses_data();
    void refuses();
    void refusesWhatIsNoLogoFile_data();
    void refusesWhatIsNoLogoFile();
    void failedLoadKeepsThePicture();
    void transparencyLeavesOutTheBitmapsCornerColour();
    void aFileChangedInPlaceIsReadAgain();
};

// A bitmap and a JPEG are read without loading the reader plugins of other
// formats, each of which costs the start a library load. The pictures come
// from files, as writing one would load every plugin; and this test runs
// first, as a refused file below rightly makes Qt try them all.
void TestLogoPicture::readsWithTheOneReaderItsFormatNeeds()
{
    const QString plugins =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats/");
    const QStringList others{QStringLiteral("libqgif.so"), QStringLiteral("libqico.so")};
    if (!QFile::exists(plugins + others[0]) && !QFile::exists(plugins + others[1]))
        QSKIP("Neither the GIF nor the icon reader is installed.");
    const QString fixtures = QStringLiteral(ZEMLAR_CORE_FIXTURES);
    LogoPicture bitmap, jpeg;
    QVERIFY(bitmap.load(fixtures + QStringLiteral("/logo.bmp")));
    QVERIFY(jpeg.load(fixtures + QStringLiteral("/logo.jpg")));
    QCOMPARE(bitmap.image().size(), QSize(40, 20));
    QCOMPARE(jpeg.image().size(), QSize(40, 20));

    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY(mapped.contains("libqjpeg.so"));
    for (const QString& other : others)
        QVERIFY2(!mapped.contains(other.toLatin1()), qPrintable(other + " was loaded"));
}

void TestLogoPicture::loads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("bitmap"); // drawn without its corner colour when transparent
    QTest::newRow("bitmap") << encodedPicture(sample(345, 180), "BMP") << "logo.bmp"
                            << QSize(345, 180) << true;
    QTest::newRow("JPEG") << encodedPicture(sample(750, 121), "JPG") << "logo.jpg"
                          << QSize(750, 121) << false;
    QTest::newRow("JPEG with bytes after its end")
        << encodedPicture(sample(20, 10), "JPG") + "\0\0junk"
        << "tail.jpg" << QSize(20, 10) << false;
    QTest::newRow("PNG, not offered but known")
        << encodedPicture(sample(30, 20), "PNG") << "logo.png" << QSize(30, 20) << false;
    QTest::newRow("name with spaces and diacritics")
        << encodedPicture(sample(8, 8), "BMP") << "moje logo ěšč.bmp" << QSize(8, 8) << true;
    // The bytes decide, whatever the name says.
    QTest::newRow("bitmap named as a JPEG")
        << encodedPicture(sample(12, 6), "BMP") << "renamed.jpg" << QSize(12, 6) << true;
    QTest::newRow("JPEG named as a bitmap")
        << encodedPicture(sample(12, 6), "JPG") << "renamed.bmp" << QSize(12, 6) << false;
    QTest::newRow("PNG named as a bitmap")
        << encodedPicture(sample(12, 6), "PNG") << "renamed2.bmp" << QSize(12, 6) << false;
}

void TestLogoPicture::loads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, bitmap);
    QTemporaryDir dir;
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    LogoPicture logo;
    QVERIFY2(logo.load(file.fileName()), qPrintable(logo.errorString()));
    QCOMPARE(logo.image().size(), size);
    QCOMPARE(logo.errorString(), QString());
    // The samples' bottom-left corner is red, and so is the top-left one.
    QCOMPARE(qAlpha(logo.pixmap(true).toImage().pixel(0, 0)), bitmap ? 0 : 255);
}

void TestLogoPicture::refuses_data()
{
    QTest::addColumn<QByteArray>("bytes"); // null: no file at all
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // the start of the loader's message, %1 the native path
    const QByteArray jpeg = encodedPicture(sample(200, 100), "JPG");
    const QByteArray bitmap = encodedPicture(sample(200, 100), "BMP");
    QTest::newRow("missing file") << QByteArray() << "none.bmp"
                                  << "Soubor s logem „%1“ neexistuje.";
    QTest::newRow("empty path") << QByteArray() << ""
                                << "Není zadán žádný soubor s logem.";
    QTest::newRow("text with a bitmap's name")
        << QByteArray("not a picture") << "broken.bmp"
        << "Soubor „%1“ není obrázek, který lze načíst (logo má být bitmapa BMP nebo JPEG).";
    QTest::newRow("empty file")
        << QByteArray("") << "empty.jpg"
        << "Soubor „%1“ není obrázek, který lze načíst (logo má být bitmapa BMP nebo JPEG).";
    QTest::newRow("bitmap cut in half") << bitmap.left(bitmap.size() / 2) << "half.bmp"
                                        << "Obrázek „%1“ je poškozený: soubor končí předčasně.";
    QTest::newRow("JPEG cut in half") << jpeg.left(jpeg.size() / 2) << "half.jpg"
                                      << "Obrázek „%1“ je poškozený: soubor končí předčasně.";
    QTest::newRow("JPEG cut after its header")
        << jpeg.left(jpeg.indexOf("\xFF\xDA") + 4) << "header.jpg"
        << "Obrázek „%1“ je poškozený: soubor končí předčasně.";
    QTest::newRow("header lies: 8000 x 8000 in a few bytes")
        << lyingBitmap(8000, 8000) << "lies.bmp"
        << "Obrázek „%1“ je poškozený: soubor končí předčasně.";
    QTest::newRow("huge: 20000 x 20000")
        << lyingBitmap(20000, 20000) << "huge.bmp"
        << "Obrázek „%1“ je příliš velký: 20000 × 20000 pixelů (nejvýše 100 milionů).";
    // Found by fuzzing: the size its header promises overflowed on the way
    // (the sanitizer build of this test fails on it).
    QFile overflowing(QStringLiteral(ZEMLAR_CORE_FIXTURES "/overflowing-header.bmp"));
    QVERIFY(overflowing.open(QIODevice::ReadOnly));
    QTest::newRow("header whose size overflows")
        << overflowing.readAll() << "overflow.bmp"
        << "Obrázek „%1“ nelze načíst: data obrázku jsou poškozená.";
    QTest::newRow("huge, upside down: 12000 x -9000")
        << lyingBitmap(12000, -9000) << "huge2.bmp"
        << "Obrázek „%1“ je příliš velký: 12000 × 9000 pixelů (nejvýše 100 milionů).";
}

void TestLogoPicture::refuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);
    if (!bytes.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    LogoPicture logo;
    QVERIFY(!logo.load(path));
    QVERIFY(logo.isNull());
    const QString expected = message.contains(QStringLiteral("%1"))
                                 ? message.arg(QDir::toNativeSeparators(path))
                                 : message;
    QCOMPARE(logo.errorString(), expected);
}

void TestLogoPicture::refusesWhatIsNoLogoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message"); // %1 the native path
    QTest::newRow("link to /dev/zero, which exists")
        << "zero"
        << "„%1“ není běžný soubor, logo z něj nelze načíst.";
    QTest::newRow("named pipe") << "pipe"
                                << "„%1“ není běžný soubor, logo z něj nelze načíst.";
    QTest::newRow("a folder") << "folder"
                              << "„%1“ je složka, ne soubor s logem.";
    QTest::newRow("a link to nowhere") << "dangling"
                                       << "Soubor s logem „%1“ neexistuje.";
    QTest::newRow("just over the limit")
        << "large"
        << "Soubor s logem „%1“ je příliš velký (65 MB, nejvýše 64 MB).";
    QTest::newRow("3 GB") << "huge"
                          << "Soubor s logem „%1“ je příliš velký (3072 MB, nejvýše 64 MB).";
    if (::geteuid() != 0)
        QTest::newRow("no permission to read")
            << "unreadable"
            << "Soubor s logem „%1“ nelze otevřít: chybí oprávnění ke čtení.";
}

// Refused before anything is read: a device or pipe never ends, a huge
// (sparse) file would fill the memory. Each says in Czech what the file is.
void TestLogoPicture::refusesWhatIsNoLogoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("logo.bmp");
    const QByteArray name = QFile::encodeName(path);
    bool made = false;
    if (kind == u"zero")
        made = QFile::link(QStringLiteral("/dev/zero"), path);
    else if (kind == u"pipe")
        made = ::mkfifo(name.constData(), 0644) == 0;
    else if (kind == u"folder")
        made = QDir().mkdir(path);
    else if (kind == u"dangling")
        made = QFile::link(dir.filePath("nowhere.bmp"), path);
    else if (kind == u"unreadable")
        made =
            sample(4, 4).save(path, "BMP") && QFile::setPermissions(path, QFileDevice::WriteOwner);
    else {
        // Sparse: large on paper, nothing on disk.
        QFile file(path);
        made = file.open(QIODevice::WriteOnly) &&
               file.resize(kind == u"large" ? LogoPicture::maxFileSize + 1
                                            : qint64(3) * 1024 * 1024 * 1024);
    }
    QVERIFY(made);
    LogoPicture logo;
    QVERIFY(!logo.load(path));
    QVERIFY(logo.isNull());
    QCOMPARE(logo.errorString(), message.arg(QDir::toNativeSeparators(path)));
}

void TestLogoPicture::failedLoadKeepsThePicture()
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.bmp");
    QVERIFY(sample(10, 6).save(good, "BMP"));
    LogoPicture logo;
    QVERIFY(logo.load(good));
    QVERIFY(!logo.load(dir.filePath("missing.bmp")));
    QCOMPARE(logo.image().size(), QSize(10, 6));
    QVERIFY(!logo.errorString().isEmpty());
    QVERIFY(logo.load(good));
    QCOMPARE(logo.errorString(), QString());
}

void TestLogoPicture::transparencyLeavesOutTheBitmapsCornerColour()
{
    QTemporaryDir dir;
    // Red left half, white right half: the bottom-left pixel is red.
    QVERIFY(sample(10, 6).save(dir.filePath("logo.bmp"), "BMP"));
    QVERIFY(sample(16, 16).save(dir.filePath("logo.jpg"), "JPG", 100));
    LogoPicture bitmap;
    QVERIFY(bitmap.load(dir.filePath("logo.bmp")));
    const QImage shown = bitmap.pixmap(true).toImage();
    QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
    QCOMPARE(shown.pixel(9, 0), qRgb(255, 255, 255));
    QCOMPARE(qAlpha(bitmap.pixmap(false).toImage().pixel(0, 0)), 255);
    // A bitmap of 256 colours is drawn the same way.
    QVERIFY(sample(10, 6)
                .convertToFormat(QImage::Format_Indexed8)
                .save(dir.filePath("indexed.bmp"), "BMP"));
    LogoPicture indexed;
    QVERIFY(indexed.load(dir.filePath("indexed.bmp")));
    QCOMPARE(indexed.image().format(), QImage::Format_Indexed8);
    const QImage indexedShown = indexed.pixmap(true).toImage();
    QCOMPARE(qAlpha(indexedShown.pixel(0, 5)), 0);
    QCOMPARE(indexedShown.pixel(9, 5), qRgb(255, 255, 255));
    // A JPEG is drawn unchanged either way.
    LogoPicture jpeg;
    QVERIFY(jpeg.load(dir.filePath("logo.jpg")));
    QCOMPARE(jpeg.pixmap(true).toImage().convertToFormat(QImage::Format_RGB32),
             jpeg.pixmap(false).toImage().convertToFormat(QImage::Format_RGB32));
    QCOMPARE(qAlpha(jpeg.pixmap(true).toImage().pixel(0, 0)), 255);
}

// Several windows load the same logo, and a picture is decoded once while its
// file stays the same; a file overwritten under the same name, even at the
// same size, must show its new picture, opaque and transparent, and its new
// transparent colour.
void TestLogoPicture::aFileChangedInPlaceIsReadAgain()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("logo.bmp");
    QVERIFY(sample(10, 6).save(path, "BMP"));
    LogoPicture first;
    LogoPicture second;
    QVERIFY(first.load(path));
    QVERIFY(second.load(path));
    QCOMPARE(second.image().pixel(0, 0), qRgb(200, 0, 0));
    QCOMPARE(qAlpha(first.pixmap(true).toImage().pixel(9, 0)), 255);
    QCOMPARE(first.pixmap(false).toImage().pixel(0, 0), qRgb(200, 0, 0));

    QImage blue(10, 6, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    blue.setPixel(0, 0, qRgb(0, 255, 0));
    QVERIFY(blue.save(path, "BMP"));
    QVERIFY(first.load(path));
    QCOMPARE(first.image().pixel(0, 0), qRgb(0, 255, 0));
    // The corner colour is now blue: the green pixel is drawn, the blue ones left out.
    const QImage shown = first.pixmap(true).toImage();
    QCOMPARE(qAlpha(shown.pixel(0, 0)), 255);
    QCOMPARE(qAlpha(shown.pixel(9, 0)), 0);
    QCOMPARE(first.pixmap(false).toImage().pixel(0, 0), qRgb(0, 255, 0));
    QCOMPARE(second.image().pixel(0, 0), qRgb(200, 0, 0));
}

QTEST_MAIN(TestLogoPicture)
#include "tst_logopicture.moc"
