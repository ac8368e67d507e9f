// The program's icon: each size the window system or the Info window asks
// for, read from the shipped pictures only when asked.
#include "programicon.h"

#include <QApplication>
#include <QImage>
#include <QtTest>

class TestProgramIcon : public QObject
{
    Q_OBJECT
private slots:
    void givesEverySize_data();
    void givesEverySize();
    void disabledIsFaded();
};

void TestProgramIcon::givesEverySize_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("given");
    QTest::addColumn<QString>("shipped"); // the picture it is exactly, if any
    QTest::newRow("16") << 16 << 16 << ":/zemlar/zemlar-16.png";
    QTest::newRow("64") << 64 << 64 << ":/zemlar/zemlar-64.png";
    QTest::newRow("256") << 256 << 256 << ":/zemlar/zemlar-256.png";
    QTest::newRow("25, as the Info window shows it") << 25 << 25 << "";
    QTest::newRow("never enlarged") << 512 << 256 << ":/zemlar/zemlar-256.png";
}

void TestProgramIcon::givesEverySize()
{
    QFETCH(int, asked);
    QFETCH(int, given);
    QFETCH(QString, shipped);
    const QIcon icon = programIcon();
    QVERIFY(icon.availableSizes().contains(QSize(256, 256)));
    const QImage image = icon.pixmap(QSize(asked, asked)).toImage();
    QCOMPARE(image.size(), QSize(given, given));
    if (!shipped.isEmpty()) {
        const QImage expected(shipped);
        QVERIFY(!expected.isNull());
        QCOMPARE(image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    // Not an empty picture: its middle is drawn.
    QVERIFY(qAlpha(image.pixel(given / 2, given / 2)) > 0);
}

void TestProgramIcon::disabledIsFaded()
{
    const QIcon icon = programIcon();
    const QImage normal = icon.pixmap(QSize(32, 32)).toImage();
    const QImage disabled = icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage();
    QCOMPARE(disabled.size(), normal.size());
    QVERIFY(qAlpha(disabled.pixel(16, 16)) < qAlpha(normal.pixel(16, 16)));
}

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
