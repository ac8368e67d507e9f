// Values longer than their box on a form: one that fits stays in its size,
// one a character too long is set smaller, one far too long is cut at the
// box and named in a message before the preview; the PDF and the preview
// image show the value inside its box alike.
#include "coverssample.h"
#include "pagerenderer.h"
#include "pdfexport.h"
#include "pdfprobe.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "storedsettings.h"
#include "testfolder.h"
#include "textlayout.h"
#include "tform2.h"
#include "tform3.h"
#include "tform4.h"
#include "tform5.h"
#include "tform8.h"
#include "zpmzsample.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

enum class Length
{
    AtTheLimit,
    OneOver,
    FarOver
};

struct Case
{
    QString document; // "application", "covers A3", "covers A4"
    QString field;    // as the main window names it
    double left;      // where the value starts, paper millimetres
    double right;     // the box's right edge, paper millimetres
    double top;       // the value line's top, paper millimetres
    TextFont font;    // the value's own font
};

// The longest run of a Czech name, repeated, that fits width in font, and
// its length at the limit, a character over, or three times as long.
QString valueOf(Length length, const TextFont& font, double width)
{
    const QString pattern = QStringLiteral("Dvořáková-Novotná ");
    const FontMetricsMm metrics(font);
    QString value;
    while (metrics.advance(value + pattern.at(value.size() % pattern.size())).value() <= width)
        value += pattern.at(value.size() % pattern.size());
    value = value.trimmed();
    switch (length) {
    case Length::AtTheLimit:
        return value;
    case Length::OneOver:
        return value + u'W';
    case Length::FarOver:
        return value + u' ' + value + u' ' + value;
    }
    return value;
}

QString cutMessage(const QString& field)
{
    return QStringLiteral("Text pole „%1“ se nevejde do rámečku formuláře a byl zkrácen.")
        .arg(field);
}

// Ink right of the box on the value's line: a value that ran over its box.
bool inkRightOf(const QImage& page, double right, double top, double height)
{
    const double perMm = 150 / 25.4; // both pages are drawn at 150 dpi
    for (double x = right + 0.6; x < right + 4; x += 0.2) {
        for (double y = top + 0.3; y < top + height - 0.3; y += 0.2) {
            const QColor seen = page.pixelColor(qRound(x * perMm), qRound(y * perMm));
            if (seen.lightness() < 200)
                return true;
        }
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Length)

class TestValueFit : public QObject
{
    Q_OBJECT
private slots:
    void valueStaysInItsBox_data();
    void valueStaysInItsBox();
    void purposeWrapsWithinItsBox_data();
    void purposeWrapsWithinItsBox();
};

void TestValueFit::valueStaysInItsBox_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<Length>("length");

    const Case cases[] = {
        // The applicant's surname: box 0 to 65 mm of the band, Arial 9.
        {"application", "příjmení, žadatel", 11.1, 75.0, 101.3, {"Arial", 9}},
        // The authorised person's street: white under the value, Arial 10.
        {"application", "ulice, zmocněnec", 11.1, 75.0, 166.1, {"Arial", 10}},
        // The customer on the covers: from its caption to the band's edge.
        {"covers A3", "Objednatel", 252.9, 410.1, 183.6, {"Arial", 14}},
        {"covers A4", "Objednatel", 35.9, 199.9, 183.6, {"Arial", 14}},
        // The reason for the change below the ZPMZ header, up to the band's edge.
        {"ZPMZ", "Důvod změny", 37.3, 200.0, 81.4, {"Arial", 10}},
    };
    for (const Case& c : cases) {
        for (const auto& [length, name] : {std::pair{Length::AtTheLimit, "at the limit"},
                                           std::pair{Length::OneOver, "a character over"},
                                           std::pair{Length::FarOver, "far over"}})
            QTest::addRow("%s, %s, %s", qPrintable(c.document), qPrintable(c.field), name)
                << c.document << c.field << c.left << c.right << c.top << c.font.pointSize
                << length;
    }
}

void TestValueFit::valueStaysInItsBox()
{
    QFETCH(QString, document);
    QFETCH(QString, field);
    QFETCH(double, left);
    QFETCH(double, right);
    QFETCH(double, top);
    QFETCH(double, pointSize);
    QFETCH(Length, length);
    const TextFont font{QStringLiteral("Arial"), pointSize};
    // The room the value has: the box less the room kept before its edge.
    const double inset = document.startsWith(u"covers") ? 1.0 : 0.5;
    const QString value = valueOf(length, font, right - inset - left);

    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm3 preview(dialogs, folder.programFolder());
    std::unique_ptr<ReportForm> form;
    if (document == u"ZPMZ") {
        auto zpmz = std::make_unique<TForm2>(preview);
        ZpmzInputs in = sampleZpmzInputs();
        in.Combodz = value;
        if (length == Length::FarOver)
            dialogs.expect(Dialogs::Kind::Information, cutMessage(field), Dialogs::Button::Ok);
        QCOMPARE(printZpmz(in, *zpmz, dialogs), ZpmzPrintResult::Previewed);
        form = std::move(zpmz);
    } else if (document == u"application") {
        auto application = std::make_unique<TForm5>(preview);
        // Nothing in the boxes beside it, where a value running over would show.
        ApplicationInputs in;
        (field == u"příjmení, žadatel" ? in.Editprijmeni : in.Editulice2) = value;
        if (length == Length::FarOver)
            dialogs.expect(Dialogs::Kind::Information, cutMessage(field), Dialogs::Button::Ok);
        printApplication(in, *application, dialogs);
        form = std::move(application);
    } else {
        auto a3 = std::make_unique<TForm4>(preview, StoredSettings());
        auto a4 = std::make_unique<TForm8>(preview);
        CoversInputs in = sampleCoversInputs();
        in.Editobj = value;
        in.CheckBox25 = document == u"covers A4";
        if (length == Length::FarOver)
            dialogs.expect(Dialogs::Kind::Information, cutMessage(field), Dialogs::Button::Ok);
        QCOMPARE(printCovers(in, *a3, *a4, dialogs), CoversPrintResult::Previewed);
        if (in.CheckBox25)
            form = std::move(a4);
        else
            form = std::move(a3);
    }
    VERIFY_DIALOGS(dialogs);

    // The preview shows what the PDF holds: the same page.
    const ReportPage page = preview.QRPreview1().QRPrinter()->page();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    QCOMPARE(savePdf(page, form->QuickRep1.title(), path).result, PdfResult::Saved);
    const PdfProbe pdf(path);
    QVERIFY2(pdf.error().isEmpty(), qPrintable(pdf.error()));

    // The value's words, on its one line inside the box.
    QList<PdfWord> words;
    for (const PdfWord& word : pdf.wordsIn(QRectF(left - 0.5, top - 0.5, 400, 12))) {
        if (word.box.left() >= left - 0.5 && std::abs(word.box.top() - top) < 1.5 &&
            value.contains(word.text))
            words << word;
    }
    QVERIFY(!words.isEmpty());
    QStringList texts;
    for (const PdfWord& word : words) {
        texts << word.text;
        QVERIFY2(word.box.right() <= right + 0.2, qPrintable(word.text));
    }
    const QString shown = texts.join(u' ');
    const double size = pointSizeFromBox(words.first(), QStringLiteral("Arial"), false);
    switch (length) {
    case Length::AtTheLimit:
        QCOMPARE(shown, value);
        QVERIFY2(std::abs(size - pointSize) < 0.3, qPrintable(QString::number(size)));
        break;
    case Length::OneOver:
        QCOMPARE(shown, value);
        QVERIFY2(size < pointSize - 0.3 && size > 6 - 0.3, qPrintable(QString::number(size)));
        break;
    case Length::FarOver:
        QVERIFY2(value.startsWith(shown) && shown.size() < value.size(), qPrintable(shown));
        QVERIFY2(std::abs(size - 6) < 0.3, qPrintable(QString::number(size)));
        break;
    }
    // No line of it below the first: nothing runs into the next row.
    const double height = FontMetricsMm(font).height().value();
    for (const PdfWord& word : pdf.wordsIn(QRectF(left, top + height + 0.5, right - left, 8)))
        QVERIFY2(!value.contains(word.text) || word.text.size() < 3, qPrintable(word.text));

    // Neither the PDF nor the preview shows ink past the box on the value's line.
    QString error;
    const QImage saved = PdfProbe::rasterise(path, 150, &error);
    QVERIFY2(!saved.isNull(), qPrintable(error));
    const QImage shownImage = renderPageImage(page, 150);
    QVERIFY(!inkRightOf(saved, right, top, height));
    QVERIFY(!inkRightOf(shownImage, right, top, height));
}

void TestValueFit::purposeWrapsWithinItsBox_data()
{
    QTest::addColumn<bool>("a4");
    QTest::addColumn<int>("words"); // "Rozdělení pozemku" so many times
    QTest::addColumn<bool>("cut");
    QTest::newRow("A3, a few lines") << false << 8 << false;
    QTest::newRow("A3, far too long") << false << 400 << true;
    QTest::newRow("A4, far too long") << true << 400 << true;
}

// The purpose wraps in its box (146.6 x 63.5 mm on A3): a text that needs
// more lines than the box holds is set smaller, then cut to its lines.
void TestValueFit::purposeWrapsWithinItsBox()
{
    QFETCH(bool, a4);
    QFETCH(int, words);
    QFETCH(bool, cut);
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm3 preview(dialogs, folder.programFolder());
    TForm4 a3(preview, StoredSettings());
    TForm8 a4form(preview);
    CoversInputs in = sampleCoversInputs();
    QStringList purpose;
    for (int i = 0; i < words; ++i)
        purpose << QStringLiteral("Rozdělení pozemku");
    in.Combodz = purpose.join(u' ');
    in.CheckBox25 = a4;
    if (cut)
        dialogs.expect(Dialogs::Kind::Information, cutMessage(QStringLiteral("Důvod změny")),
                       Dialogs::Button::Ok);
    printCovers(in, a3, a4form, dialogs);
    VERIFY_DIALOGS(dialogs);

    const ReportPage page = preview.QRPreview1().QRPrinter()->page();
    const RectMm box = page.geometryOf(QStringLiteral("QRMemodz"));
    const double marginLeft = a4 ? 2 : 10;
    const QRectF paperBox(box.left.value() + marginLeft, box.top.value() + 10, box.width.value(),
                          box.height.value());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("covers.pdf"));
    QCOMPARE(savePdf(page, QStringLiteral("Desky"), path).result, PdfResult::Saved);
    const PdfProbe pdf(path);
    int found = 0;
    for (const PdfWord& word : pdf.words()) {
        if (!word.text.startsWith(QStringLiteral("Rozděl")) && word.text != u"pozemku")
            continue;
        ++found;
        QVERIFY2(paperBox.adjusted(-0.2, -0.2, 0.2, 0.2).contains(word.box), qPrintable(word.text));
    }
    QVERIFY(found > 0);
    if (cut)
        QVERIFY(found < 2 * words);
    else
        QCOMPARE(found, 2 * words);
}

QTEST_MAIN(TestValueFit)
#include "tst_valuefit.moc"
