// Logos that compress as badly as photographs, read from JPEG and bitmap
// files as the program reads them, on the ZPMZ title page and the A3 and A4
// covers: each saved page stays within the filing's 150 kB and is still
// PDF/A-2b with its text, its logo stored as JPEG and printing close to the
// logo as drawn, the rest of the page exactly as drawn. Line art and small
// logos stay lossless, pixel for pixel.
#include "logopicture.h"
#include "pagerenderer.h"
#include "pdfexport.h"
#include "pdffacts.h"
#include "pdfprobe.h"
#include "pdfsize.h"
#include "pictures.h"
#include "samplesheet.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {

using Document = SampleDocument;

constexpr int checkedDotsPerInch = 150;

QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// Words the checkers read from the text layer, exactly as printed.
QStringList captions(Document document)
{
    if (document == Document::Zpmz)
        return {"ZÁZNAM PODROBNÉHO MĚŘENÍ ZMĚN", "Katastrální úřad pro", "Číslo záznamu"};
    return {"Katastrální území :", "Číslo zakázky :", "Objednatel :", "Účel zakázky :"};
}

// The logo's box on the paper, in pixels of the checked resolution, one
// pixel wider all round for the smoothing at its edges.
QRect logoBox(const ReportPage& page)
{
    const RectMm band = page.setup().bandRect();
    for (const ReportElement& element : page.elements()) {
        const Picture* picture = std::get_if<Picture>(&element);
        if (!picture || picture->image.isNull())
            continue;
        const double perMm = checkedDotsPerInch / 25.4;
        const double left = (band.left + picture->geometry.left).value() * perMm;
        const double top = (band.top + picture->geometry.top).value() * perMm;
        return QRect(QPoint(int(std::floor(left)) - 1, int(std::floor(top)) - 1),
                     QPoint(int(std::ceil(left + picture->geometry.width.value() * perMm)),
                            int(std::ceil(top + picture->geometry.height.value() * perMm))));
    }
    return {};
}

struct Difference
{
    int outside = 0;   // pixels that differ outside the logo's box
    double psnr = 0;   // inside it, in dB
    double coarse = 0; // mean difference inside it, 0 to 255, of 4 x 4 pixel means
};

Difference compare(const QImage& a, const QImage& b, const QRect& box)
{
    Difference d;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double squares = 0;
    qint64 samples = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            if (!box.contains(column, row)) {
                d.outside += p[column] != q[column];
                continue;
            }
            for (const int shift : {16, 8, 0}) {
                const int e = int((p[column] >> shift) & 0xFF) - int((q[column] >> shift) & 0xFF);
                squares += double(e) * e;
                ++samples;
            }
        }
    }
    d.psnr = squares == 0 ? 99 : 10 * std::log10(255.0 * 255 * samples / squares);
    const QSize quarter = box.size() / 4;
    const QImage cx = x.copy(box).scaled(quarter, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage cy = y.copy(box).scaled(quarter, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double coarse = 0;
    for (int row = 0; row < cx.height(); ++row)
        for (int column = 0; column < cx.width(); ++column) {
            const QRgb p = cx.pixel(column, row), q = cy.pixel(column, row);
            coarse += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                      std::abs(qBlue(p) - qBlue(q));
        }
    d.coarse = coarse / (3.0 * cx.width() * cx.height());
    return d;
}

// Rasterises the saved page and the page as Qt draws it, logo lossless at 300 dpi.
Difference compareWithDrawn(const SampleSheet& made, const QString& saved, QString* error)
{
    QTemporaryDir dir;
    const QString drawnPath = dir.filePath(QStringLiteral("drawn.pdf"));
    QFile drawn(drawnPath);
    if (!drawn.open(QIODevice::WriteOnly) ||
        writePdf(made.page, made.title, drawn) != PdfResult::Saved) {
        *error = QStringLiteral("not drawn");
        return {-1};
    }
    drawn.close();
    const QImage before = PdfProbe::rasterise(drawnPath, checkedDotsPerInch, error);
    const QImage after = PdfProbe::rasterise(saved, checkedDotsPerInch, error);
    if (before.isNull() || after.isNull() || before.size() != after.size()) {
        *error += QStringLiteral(" no pages of the same size");
        return {-1};
    }
    return compare(before, after, logoBox(made.page));
}

// A surveyor's logo of lettering and rules, as wide as asked: line art
// whose lossless stream is large.
QImage letteringLogo(int width)
{
    QImage logo(3000, 484, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue(31, 63, 143);
    painter.fillRect(0, 0, 480, 480, blue);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygon({QPoint(80, 400), QPoint(240, 80), QPoint(400, 400)}));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(160);
    painter.setFont(font);
    painter.setPen(blue);
    painter.drawText(QPoint(560, 240), QStringLiteral("GEODÉZIE NOVÁK s.r.o."));
    font.setBold(false);
    font.setPixelSize(80);
    painter.setFont(font);
    painter.drawText(QPoint(568, 380),
                     QStringLiteral("Husova 12, 370 01 České Budějovice, tel. 387 000 000"));
    painter.setPen(QPen(blue, 6));
    painter.drawLine(560, 290, 2960, 290);
    painter.end();
    return logo.scaledToWidth(width, Qt::SmoothTransformation);
}

} // namespace

Q_DECLARE_METATYPE(SampleDocument)

class TestPhotoLogo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void photoLikeLogoKeepsThePageFilingReady_data();
    void photoLikeLogoKeepsThePageFilingReady();
    void lineArtAndSmallLogosStayLossless_data();
    void lineArtAndSmallLogosStayLossless();

private:
    QString logoFile(const QString& picture, QSize size, const QByteArray& format) const;

    QTemporaryDir m_dir;
    // The logo last read, kept for the rows that follow with the same file.
    QString m_loadedPath;
    QImage m_loaded;
};

QString TestPhotoLogo::logoFile(const QString& picture, QSize size, const QByteArray& format) const
{
    return m_dir.filePath(QStringLiteral("%1-%2x%3.%4")
                              .arg(picture)
                              .arg(size.width())
                              .arg(size.height())
                              .arg(format == "JPEG" ? "jpg" : "bmp"));
}

// The logo files, as a surveyor would have them: JPEG as a camera writes
// it, and bitmaps. A bitmap of 8000 x 5000 pixels is one of 256 colours:
// with 24 bits a pixel it would be 120 MB, beyond what the program reads as
// a logo (LogoPicture::maxFileSize).
void TestPhotoLogo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const QString& picture : {QStringLiteral("fractal"), QStringLiteral("noise")}) {
        for (const QSize size : {QSize(720, 477), QSize(8000, 5000)}) {
            const QImage image = picture == u"fractal" ? fractalPicture(size) : noisePicture(size);
            const bool large = size.width() > 1000;
            QVERIFY(image.save(logoFile(picture, size, "JPEG"), "JPEG", 90));
            const QImage bitmap = large ? image : image.convertToFormat(QImage::Format_RGB32);
            QVERIFY(bitmap.save(logoFile(picture, size, "BMP"), "BMP"));
            for (const QByteArray format : {"JPEG", "BMP"}) {
                const qint64 bytes = QFileInfo(logoFile(picture, size, format)).size();
                QVERIFY2(bytes < LogoPicture::maxFileSize, qPrintable(QString::number(bytes)));
            }
        }
    }
}

void TestPhotoLogo::photoLikeLogoKeepsThePageFilingReady_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<Document>("document");
    const QList<QPair<const char*, Document>> documents{{"ZPMZ title page", Document::Zpmz},
                                                        {"covers A3", Document::CoversA3},
                                                        {"covers A4", Document::CoversA4}};
    for (const char* picture : {"fractal", "noise"})
        for (const QSize size : {QSize(720, 477), QSize(8000, 5000)})
            for (const QByteArray format : {"JPEG", "BMP"})
                for (const auto& [name, document] : documents)
                    QTest::addRow("%s %dx%d %s, %s", picture, size.width(), size.height(),
                                  format.constData(), name)
                        << QString::fromLatin1(picture) << size << format << document;
}

void TestPhotoLogo::photoLikeLogoKeepsThePageFilingReady()
{
    QFETCH(QString, picture);
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    QFETCH(Document, document);
    const QString logoPath = logoFile(picture, size, format);
    if (logoPath != m_loadedPath) {
        m_loaded = {};
        LogoPicture logo;
        QVERIFY2(logo.load(logoPath), qPrintable(logo.errorString()));
        m_loaded = logo.image();
        m_loadedPath = logoPath;
    }
    const SampleSheet made = sampleSheet(document, m_loaded);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.pdf"));
    const PdfOutcome outcome = savePdf(made.page, made.title, path);
    QVERIFY2(outcome.result == PdfResult::Saved, qPrintable(outcome.reason));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY2(bytes.size() <= PdfSize::filingLimit, qPrintable(QString::number(bytes.size())));

    // Still PDF 1.7 / PDF/A-2b, all fonts embedded, nothing forbidden.
    const PdfFacts facts = PdfFacts::of(bytes);
    QVERIFY2(facts.error.isEmpty(), qPrintable(facts.error));
    QVERIFY(bytes.startsWith("%PDF-1.7"));
    QCOMPARE(facts.catalogVersion, QStringLiteral("/1.7"));
    QVERIFY(facts.metadata.contains(QStringLiteral("pdfaid:part=\"2\"")));
    QCOMPARE(facts.outputIntents, 1);
    QCOMPARE(facts.intentSubtype, QStringLiteral("/GTS_PDFA1"));
    QVERIFY(facts.fontDescriptors > 0);
    QVERIFY2(facts.forbidden.isEmpty(), qPrintable(facts.forbidden.join(QStringLiteral(", "))));
    int exitCode = -1;
    const QString check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &exitCode);
    QVERIFY2(exitCode == 0 && check.contains(QStringLiteral("No syntax or stream encoding errors")),
             qPrintable(check));
    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
            .simplified();
    for (const QString& caption : captions(document))
        QVERIFY2(text.contains(caption), qPrintable(caption + QStringLiteral(" in ") + text));

    // The logo is the one picture, stored as JPEG.
    QString error;
    QCOMPARE(PdfProbe::imageEncodings(path, &error), QStringList{QStringLiteral("jpeg")});

    // The page prints as Qt draws it with the logo lossless: exactly outside
    // the logo's box, closely inside it. Noise has no detail JPEG could keep
    // at any quality: only its colours, over a few pixels, are compared.
    const Difference difference = compareWithDrawn(made, path, &error);
    QVERIFY2(difference.outside == 0, qPrintable(error));
    if (picture == u"fractal")
        QVERIFY2(difference.psnr >= 40, qPrintable(QString::number(difference.psnr)));
    QVERIFY2(difference.coarse <= 10, qPrintable(QString::number(difference.coarse)));
}

void TestPhotoLogo::lineArtAndSmallLogosStayLossless_data()
{
    QTest::addColumn<Document>("document");
    QTest::addColumn<QImage>("logo"); // null: the sample's own
    QTest::addColumn<bool>("exact");  // false: too large for a page as drawn
    QTest::newRow("ZPMZ title page, sample logo") << Document::Zpmz << QImage() << true;
    QTest::newRow("covers A3, sample logo") << Document::CoversA3 << QImage() << true;
    QTest::newRow("covers A4, sample logo") << Document::CoversA4 << QImage() << true;
    QTest::newRow("ZPMZ title page, lettering") << Document::Zpmz << letteringLogo(1500) << true;
    QTest::newRow("covers A3, lettering") << Document::CoversA3 << letteringLogo(1500) << true;
    // A small logo costs the page little, even a photograph.
    QTest::newRow("ZPMZ title page, small photograph")
        << Document::Zpmz << QImage(fractalPicture(QSize(100, 66))) << true;
    // 3000 pixels of lettering across the covers take 78 kB losslessly at
    // 300 dpi: drawn at a lower resolution, still lossless.
    QTest::newRow("covers A3, fine lettering")
        << Document::CoversA3 << letteringLogo(3000) << false;
}

void TestPhotoLogo::lineArtAndSmallLogosStayLossless()
{
    QFETCH(Document, document);
    QFETCH(QImage, logo);
    QFETCH(bool, exact);
    const SampleSheet made = sampleSheet(document, logo);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.pdf"));
    QCOMPARE(savePdf(made.page, made.title, path).result, PdfResult::Saved);
    QVERIFY(QFileInfo(path).size() <= PdfSize::filingLimit);
    QString error;
    const QStringList encodings = PdfProbe::imageEncodings(path, &error);
    QVERIFY2(!encodings.isEmpty(), qPrintable(error));
    for (const QString& encoding : encodings)
        QCOMPARE(encoding, QStringLiteral("image"));

    const Difference difference = compareWithDrawn(made, path, &error);
    QVERIFY2(difference.outside == 0, qPrintable(error));
    if (exact)
        QCOMPARE(difference.psnr, 99.0);
    else
        QVERIFY2(difference.coarse <= 2, qPrintable(QString::number(difference.coarse)));
}

QTEST_MAIN(TestPhotoLogo)
#include "tst_photologo.moc"
