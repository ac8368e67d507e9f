/*
 * Checks WindowPlacement::place through table rows: each row gives the available screen areas, the
 * frame margins and an optional remembered frame position, and expects a frame position and a
 * client size. The test always asks for a 1018 x 633 client with a 16-pixel scroll bar, so the
 * rows show how that size is cut to fit a screen and where the frame lands.
 */
#include "windowplacement.h"

#include <QtTest>

using WindowPlacement::Placement;

class TestWindowPlacement : public QObject
{
    Q_OBJECT
private slots:
    void place_data();
    void place();
};

void TestWindowPlacement::place_data()
{
    QTest::addColumn<QList<QRect>>("screens"); // available areas, primary first
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QPoint>("remembered"); // (-1, -1): none
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("client");

    const QMargins titleBar(0, 37, 0, 0);
    const QSize full(1018, 633);
    const QPoint none(-1, -1);
    const QRect fullHd(0, 0, 1920, 1040);
    // With the 37-pixel title bar the frame is 1018 x 670: x = (1920 - 1018) / 2 = 451 and y =
    // (1040 - 670) / 2 = 185.
    QTest::newRow("a large screen: full size, centred")
        << QList<QRect>{fullHd} << titleBar << none << QPoint(451, 185) << full;
    // 1366 x 768 at 125 %: 1093 x 614, less a top bar of 32.
    QTest::newRow("1366 x 768 at 125 %: as high as the screen allows")
        << QList<QRect>{QRect(0, 32, 1093, 582)} << titleBar << none << QPoint(30, 32)
        << QSize(1034, 545);
    QTest::newRow("smaller both ways") << QList<QRect>{QRect(0, 0, 800, 600)} << titleBar << none
                                       << QPoint(0, 0) << QSize(800, 563);
    // Cut to 900 wide, the client gains a 16-pixel horizontal scroll bar in height: 633 + 16 =
    // 649, which makes a 686-pixel frame, so y = (1000 - 686) / 2 = 157.
    QTest::newRow("narrower only: higher by a scroll bar")
        << QList<QRect>{QRect(0, 0, 900, 1000)} << titleBar << none << QPoint(0, 157)
        << QSize(900, 649);
    QTest::newRow("remembered, and the window fits there")
        << QList<QRect>{fullHd} << titleBar << QPoint(40, 60) << QPoint(40, 60) << full;
    // 1500 + 1018 = 2518, which runs past the 1920-pixel width.
    QTest::newRow("remembered partly off the screen: centred")
        << QList<QRect>{fullHd} << titleBar << QPoint(1500, 60) << QPoint(451, 185) << full;
    QTest::newRow("remembered on a screen no longer there: centred")
        << QList<QRect>{fullHd} << titleBar << QPoint(2500, 100) << QPoint(451, 185) << full;
    QTest::newRow("remembered on the second screen")
        << QList<QRect>{fullHd, QRect(1920, 0, 1280, 1024)} << titleBar << QPoint(2000, 100)
        << QPoint(2000, 100) << full;
    QTest::newRow("remembered on a small screen, still fitting")
        << QList<QRect>{QRect(0, 32, 1093, 582)} << titleBar << QPoint(0, 32) << QPoint(0, 32)
        << QSize(1034, 545);
    // The 37-pixel title bar alone is taller than the 30-pixel area, so the client keeps one pixel
    // of height and the frame sits at the area's corner.
    QTest::newRow("a screen smaller than the frame: the title bar stays in reach")
        << QList<QRect>{QRect(0, 0, 300, 30)} << titleBar << none << QPoint(0, 0) << QSize(300, 1);
}

void TestWindowPlacement::place()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QMargins, frame);
    QFETCH(QPoint, remembered);
    QFETCH(QPoint, position);
    QFETCH(QSize, client);
    const int scrollBar = 16;
    const Placement placement = WindowPlacement::place(
        QSize(1018, 633), frame, screens,
        remembered == QPoint(-1, -1) ? std::nullopt : std::optional<QPoint>(remembered), scrollBar);
    QCOMPARE(placement.framePosition, position);
    QCOMPARE(placement.clientSize, client);
    // The 1366 row is wider than asked, 1034 = 1018 + 16 for a vertical scroll bar, yet it counts
    // as shrunk because of its height.
    QCOMPARE(placement.shrunk, client.width() < 1018 || client.height() < 633);
}

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
