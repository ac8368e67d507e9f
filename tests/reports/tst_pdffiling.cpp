// What the cadastral office's electronic filing and the checkers around it
// ask of a saved PDF, read from the file itself: PDF 1.7 and PDF/A-2b with
// metadata matching the document information, an output intent, embedded
// fonts and nothing forbidden; the text layer exact; the page not drawn
// again by the conversion; small files even with a huge logo.
#include "pagerenderer.h"
#include "pdfexport.h"
#include "pdffacts.h"
#include "pdfprobe.h"
#include "pdfsize.h"
#include "samplesheet.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Document = SampleDocument;

// A logo far larger than any box: 8000 x 5000 pixels of a drawing with
// lettering, a gradient and fine lines, so lost or smoothed pixels show.
QImage hugeLogo()
{
    QImage image(8000, 5000, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QLinearGradient band(0, 0, 8000, 0);
    band.setColorAt(0, QColor(0, 40, 120));
    band.setColorAt(1, QColor(120, 180, 255));
    painter.fillRect(0, 0, 8000, 700, band);
    painter.fillRect(200, 150, 400, 400, Qt::red);
    painter.setPen(QPen(Qt::white, 6));
    for (int x = 0; x < 8000; x += 40)
        painter.drawLine(x, 0, x, 700);
    painter.setPen(Qt::black);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(300);
    painter.setFont(font);
    painter.drawText(QRect(800, 750, 7000, 400), QStringLiteral("GEODEZIE ŽĎÁR s.r.o."));
    return image;
}

SampleSheet sheet(Document document, const QImage& logo)
{
    return sampleSheet(document, logo);
}

// Words the checkers read from the text layer, exactly as printed.
QStringList captions(Document document)
{
    switch (document) {
    case Document::Zpmz:
        return {"ZÁZNAM PODROBNÉHO MĚŘENÍ ZMĚN", "Katastrální úřad pro", "Číslo záznamu"};
    case Document::CoversA3:
    case Document::CoversA4:
        return {"Katastrální území :", "Číslo zakázky :", "Objednatel :", "Účel zakázky :"};
    case Document::Application:
        return {"Žádost o potvrzení geometrického plánu", "Katastrálnímu úřadu pro",
                "Katastrální pracoviště", "Číslo plánu", "Katastrální území"};
    }
    return {};
}

QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

QString xmpValue(const QString& xmp, const QString& name)
{
    // Attributes (name="value") or elements (<name>...<rdf:li ...>value</rdf:li>).
    const QRegularExpression attribute(QRegularExpression::escape(name) +
                                       QStringLiteral("=\"([^\"]*)\""));
    if (const auto m = attribute.match(xmp); m.hasMatch())
        return m.captured(1);
    const QRegularExpression element(QRegularExpression::escape(u'<' + name) +
                                         QStringLiteral(".*?<rdf:li[^>]*>([^<]*)</rdf:li>"),
                                     QRegularExpression::DotMatchesEverythingOption);
    return element.match(xmp).captured(1);
}

// A PDF date ("D:20261213141129+01'00'" or "...Z") as the moment it names.
QDateTime pdfDate(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^D:(\d{14})(Z|([+-])(\d{2})'(\d{2})'?)$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    QDateTime moment = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMddHHmmss"));
    const int sign = m.captured(3) == u"-" ? -1 : 1;
    const int offset = m.captured(2) == u"Z"
                           ? 0
                           : sign * (m.captured(4).toInt() * 3600 + m.captured(5).toInt() * 60);
    moment.setOffsetFromUtc(offset);
    return moment;
}

double meanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 255;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column)
            sum += std::abs(qRed(p[column]) - qRed(q[column])) +
                   std::abs(qGreen(p[column]) - qGreen(q[column])) +
                   std::abs(qBlue(p[column]) - qBlue(q[column]));
    }
    return sum / (3.0 * x.width() * x.height());
}

} // namespace

Q_DECLARE_METATYPE(SampleDocument)

class TestPdfFiling : public QObject
{
    Q_OBJECT
private slots:
    void savedFileIsWhatTheFilingTakes_data();
    void savedFileIsWhatTheFilingTakes();
    void hugeLogoKeepsTheFileSmall_data();
    void hugeLogoKeepsTheFileSmall();
    void recommendedCoversLogoPrintsWhole_data();
    void recommendedCoversLogoPrintsWhole();
};

void TestPdfFiling::savedFileIsWhatTheFilingTakes_data()
{
    QTest::addColumn<Document>("document");
    QTest::newRow("ZPMZ title page") << Document::Zpmz;
    QTest::newRow("covers A3") << Document::CoversA3;
    QTest::newRow("covers A4") << Document::CoversA4;
    QTest::newRow("application") << Document::Application;
}

void TestPdfFiling::savedFileIsWhatTheFilingTakes()
{
    QFETCH(Document, document);
    const SampleSheet made = sheet(document, {});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.pdf"));
    const PdfOutcome outcome = savePdf(made.page, made.title, path);
    QVERIFY2(outcome.result == PdfResult::Saved, qPrintable(outcome.reason));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY2(bytes.startsWith("%PDF-1.7"), bytes.left(8).constData());

    const PdfFacts facts = PdfFacts::of(bytes);
    QVERIFY2(facts.error.isEmpty(), qPrintable(facts.error));
    QVERIFY(!facts.encrypted);
    QVERIFY(facts.hasId);
    QCOMPARE(facts.catalogVersion, QStringLiteral("/1.7"));

    // The metadata declares PDF/A-2b and says what the document information says.
    QVERIFY(!facts.metadata.isEmpty());
    QVERIFY(!facts.metadataFiltered);
    const QString& xmp = facts.metadata;
    QCOMPARE(xmpValue(xmp, "pdfaid:part"), QStringLiteral("2"));
    QCOMPARE(xmpValue(xmp, "pdfaid:conformance"), QStringLiteral("B"));
    QCOMPARE(facts.title, made.title);
    QCOMPARE(xmpValue(xmp, "dc:title"), made.title);
    QCOMPARE(xmpValue(xmp, "xmp:CreatorTool"), facts.creator);
    QCOMPARE(xmpValue(xmp, "pdf:Producer"), facts.producer);
    const QDateTime created = pdfDate(facts.creationDate);
    QVERIFY(created.isValid());
    QCOMPARE(QDateTime::fromString(xmpValue(xmp, "xmp:CreateDate"), Qt::ISODate), created);
    QCOMPARE(QDateTime::fromString(xmpValue(xmp, "xmp:ModifyDate"), Qt::ISODate),
             pdfDate(facts.modificationDate));
    QVERIFY(!xmpValue(xmp, "xmp:CreatorTool").isEmpty());

    // An output intent with its RGB profile.
    QCOMPARE(facts.outputIntents, 1);
    QCOMPARE(facts.intentSubtype, QStringLiteral("/GTS_PDFA1"));
    QCOMPARE(facts.profileComponents, 3);

    // Every font embedded; nothing PDF/A-2b forbids.
    QVERIFY(facts.fontDescriptors > 0);
    QVERIFY2(facts.forbidden.isEmpty(), qPrintable(facts.forbidden.join(QStringLiteral(", "))));

    int exitCode = -1;
    const QString check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &exitCode);
    QVERIFY2(exitCode == 0 && check.contains(QStringLiteral("No syntax or stream encoding errors")),
             qPrintable(check));

    // The text layer holds the captions and values exactly.
    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
            .simplified();
    for (const QString& caption : captions(document))
        QVERIFY2(text.contains(caption), qPrintable(caption + QStringLiteral(" in ") + text));

    // The conversion drew nothing again: the page as Qt drew it renders the same.
    const QString drawnPath = dir.filePath(QStringLiteral("drawn.pdf"));
    QFile drawn(drawnPath);
    QVERIFY(drawn.open(QIODevice::WriteOnly));
    QCOMPARE(writePdf(made.page, made.title, drawn), PdfResult::Saved);
    drawn.close();
    QString error;
    const QImage before = PdfProbe::rasterise(drawnPath, 150, &error);
    const QImage after = PdfProbe::rasterise(path, 150, &error);
    QVERIFY2(!before.isNull() && !after.isNull(), qPrintable(error));
    QVERIFY(before == after);
}

void TestPdfFiling::hugeLogoKeepsTheFileSmall_data()
{
    QTest::addColumn<Document>("document");
    QTest::addColumn<QRectF>("logoArea"); // on paper, millimetres
    QTest::newRow("ZPMZ title page") << Document::Zpmz << QRectF(15, 30, 53, 23);
    QTest::newRow("covers A3") << Document::CoversA3 << QRectF(211, 13, 196, 32);
    QTest::newRow("covers A4") << Document::CoversA4 << QRectF(4, 13, 196, 32);
}

// The logo's visible part only, at most at 300 dpi: the page stays within the
// filing's 150 kB, and the logo prints as the page does on paper.
void TestPdfFiling::hugeLogoKeepsTheFileSmall()
{
    QFETCH(Document, document);
    QFETCH(QRectF, logoArea);
    const SampleSheet made = sheet(document, hugeLogo());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.pdf"));
    const PdfOutcome outcome = savePdf(made.page, made.title, path);
    QVERIFY2(outcome.result == PdfResult::Saved, qPrintable(outcome.reason));
    const qint64 size = QFileInfo(path).size();
    QVERIFY2(size <= PdfSize::filingLimit, qPrintable(QString::number(size)));

    QString error;
    const QImage saved = PdfProbe::rasterise(path, 300, &error);
    QVERIFY2(!saved.isNull(), qPrintable(error));
    // What the printer gets: the page drawn at 300 dpi with the whole logo.
    const QImage printed = renderPageImage(made.page, 300);
    const auto pixels = [](const QRectF& mm) {
        return QRect(qRound(mm.left() / 25.4 * 300), qRound(mm.top() / 25.4 * 300),
                     qRound(mm.width() / 25.4 * 300), qRound(mm.height() / 25.4 * 300));
    };
    // Compared at a quarter of the resolution: the logo's finest lines (two
    // device pixels wide) fall on other pixels when it is scaled down first,
    // where the printer's drawing samples it. A logo drawn elsewhere, cut
    // otherwise or smeared differs by tens.
    const auto coarse = [&](const QImage& image) {
        const QImage part = image.copy(pixels(logoArea));
        return part.scaled(part.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const double difference = meanDifference(coarse(saved), coarse(printed));
    QVERIFY2(difference < 5, qPrintable(QString::number(difference)));
}

void TestPdfFiling::recommendedCoversLogoPrintsWhole_data()
{
    QTest::addColumn<Document>("document");
    QTest::addColumn<double>("boxLeft"); // the logo box's left edge on paper, millimetres
    QTest::newRow("covers A3") << Document::CoversA3 << 210.6;
    QTest::newRow("covers A4") << Document::CoversA4 << 3.1;
}

// The 750 x 121 pixels the tab advises are 198.4 mm at the page's 96 dpi,
// its box 196.3 mm: the logo is made as wide as the box, its last columns
// (green here) print, in the PDF as on paper.
void TestPdfFiling::recommendedCoversLogoPrintsWhole()
{
    QFETCH(Document, document);
    QFETCH(double, boxLeft);
    QImage logo(750, 121, QImage::Format_RGB32);
    logo.fill(QColor(0, 0, 120));
    QPainter(&logo).fillRect(740, 0, 10, 121, Qt::green);
    const SampleSheet made = sheet(document, logo);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("covers.pdf"));
    QCOMPARE(savePdf(made.page, made.title, path).result, PdfResult::Saved);
    QString error;
    const QImage saved = PdfProbe::rasterise(path, 300, &error);
    QVERIFY2(!saved.isNull(), qPrintable(error));
    const QImage printed = renderPageImage(made.page, 300);
    const double top = 10 + 2.1 + 10; // the margin, the box's top, 10 mm into the logo
    for (const QImage& page : {saved, printed}) {
        const auto at = [&](double x) {
            return page.pixelColor(qRound(x / 25.4 * 300), qRound(top / 25.4 * 300));
        };
        // Green ends at the box's right edge (196.3 mm), not 2.1 mm beyond it.
        QCOMPARE(at(boxLeft + 195.2).green() > 200 && at(boxLeft + 195.2).red() < 60, true);
        QCOMPARE(at(boxLeft + 193.0), QColor(0, 0, 120));
        QCOMPARE(at(boxLeft + 196.8), QColor(Qt::white));
    }
}

QTEST_MAIN(TestPdfFiling)
#include "tst_pdffiling.moc"
