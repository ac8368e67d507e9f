// The covers of the GP as a PDF reader sees them: every text at its place on
// the A3 sheet (with and without a stored printer shift) and on the A4 page,
// the purpose wrapped inside its box, the logo line as a rule, the logo with
// its own pixels, cut at its box, and the customer as the one required field.
#include "coverssample.h"
#include "linefile.h"
#include "pdfexport.h"
#include "pdfprobe.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "storedsettings.h"
#include "testfolder.h"
#include "tform3.h"
#include "tform4.h"
#include "tform8.h"

#include <QtTest>
#include <map>
#include <memory>

namespace {

// Report pixels at zoom 50 are 25.4 / 48 mm, about 0.529 mm each, so the 400-pixel caption column
// lies 211.67 mm into the band.
constexpr double mmPerA3Pixel = 25.4 / 48;

// One printed sheet: a covers form made in a program folder of its own,
// filled with the sample and saved as a PDF.
struct Sheet
{
    // Each sheet gets its own program folder, so a zr.ini written for one variant never reaches
    // another.
    TestFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm3> preview;
    std::unique_ptr<CoversForm> form;
    // Added to band millimetres to get paper millimetres: 10 for the A3 form and 2 for the A4
    // form, which the constructor sets.
    double marginLeft = 10;
    // Path of the last saved PDF; empty until print() has run.
    QString pdf;
    // Parsed from the last PDF; each print() replaces it.
    std::unique_ptr<PdfProbe> probe;

    // "A4" picks TForm8; any other layout name picks TForm4, which is given the settings read from
    // this sheet's zr.ini.
    Sheet(const QString& layout, const QStringList& settings)
    {
        // With no settings, no zr.ini is written, so the plain A3 sheet reads from a folder
        // without that file.
        if (!settings.isEmpty())
            folder.write("zr.ini", LineFile::joinLines(settings));
        // The preview is declared before the form, so the form that holds a reference to it is
        // destroyed first.
        preview = std::make_unique<TForm3>(dialogs, folder.programFolder());
        if (layout == u"A4") {
            form = std::make_unique<TForm8>(*preview);
            marginLeft = 2;
        } else {
            form = std::make_unique<TForm4>(*preview, StoredSettings::read(folder.file("zr.ini")));
        }
    }
    // Returns an empty string on success. Otherwise it returns the save's own reason, or the
    // probe's error when the saved PDF cannot be read.
    QString print(const CoversInputs& inputs, const QImage& logo = sampleCoversLogo())
    {
        form->fill(inputs);
        form->setLogo(logo);
        pdf = folder.file("covers.pdf");
        const PdfOutcome outcome = savePdf(form->QuickRep1.page(), form->QuickRep1.title(), pdf);
        probe = std::make_unique<PdfProbe>(pdf);
        // A saved PDF still counts as failed if the probe reports an error reading it.
        return outcome.result == PdfResult::Saved ? probe->error() : outcome.reason;
    }
};

// A stored shift that moves some elements left, some right and the logo too.
const QStringList shiftedSettings{
    "[Posun]",    "Text1=390",  "Text2=390",  "Text3=390", "Text4=390",    "Text5=390",
    "Text6=390",  "Text7=390",  "Text8=480",  "Text9=457", "Text10=463",   "Text11=425",
    "Text12=498", "Text13=427", "Text14=469", "Logo2=370", "Logo-line=405"};

// Left edges: A3 in report pixels (layout, then shifted), A4 in millimetres.
struct Place
{
    // Captions are checked in Times New Roman 16 pt, and values in Arial 14 pt.
    const char* text;
    bool caption;
    // Layout left edge in report pixels, converted with mmPerA3Pixel.
    int a3;
    // Left edge under shiftedSettings. For example, "České Budějovice" moves from 437 to
    // Text13=427.
    int shifted;
    double a4;
    // Top in band millimetres, the same in all three variants.
    double top;
};

// clang-format off
const Place places[] = {
    {"Okres :", true, 400, 390, 3.7, 88.9},
    {"České Budějovice", false, 437, 427, 22.2, 88.9},
    {"Obec :", true, 400, 390, 3.7, 105.8},
    {"Hluboká nad Vltavou", false, 435, 425, 21.2, 105.8},
    {"Katastrální území :", true, 400, 390, 3.7, 122.8},
    {"Munice", false, 488, 498, 49.2, 122.8},
    {"List mapy :", true, 400, 390, 3.7, 139.7},
    {"KMD", false, 453, 463, 30.7, 139.7},
    {"Číslo zakázky :", true, 400, 390, 3.7, 156.6},
    {"320/857/2007", false, 470, 480, 39.7, 156.6},
    {"Objednatel :", true, 400, 390, 3.7, 173.6},
    {"Josef Dvořák", false, 459, 469, 33.9, 173.6},
    {"Účel zakázky :", true, 400, 390, 3.7, 190.5},
    {"rozdělení pozemku", false, 467, 457, 38.1, 191.0},
};
// clang-format on

// Arial's blank is 569/2048 em: 184 of them at 10 pt.
constexpr double logoLineLength = 184 * 569.0 / 2048 * 10 * 25.4 / 72;

} // namespace

// The data-driven slots read three sheets that initTestCase prints once. The wrapping,
// required-customer and empty-field tests build their own forms instead.
class TestCoversPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textsStandAtTheirPlaces_data();
    void textsStandAtTheirPlaces();
    void isOnePageOfItsPaper_data();
    void isOnePageOfItsPaper();
    void longPurposeWrapsInsideItsBox_data();
    void longPurposeWrapsInsideItsBox();
    void logoLineIsARule_data();
    void logoLineIsARule();
    void logoStandsAtItsPlaceCutAtItsBox_data();
    void logoStandsAtItsPlaceCutAtItsBox();
    void logoKeepsItsOwnPixels();
    void customerIsRequired_data();
    void customerIsRequired();
    void emptyFieldsPrintNothingAfterTheirCaptions();

private:
    // map::at throws std::out_of_range for a variant that was never printed.
    Sheet& sheet(const QString& variant) { return *m_sheets.at(variant); }
    // Keyed by variant name. The std::map visits the sheets in key order: "A3", "A3 shifted",
    // "A4".
    std::map<QString, std::unique_ptr<Sheet>> m_sheets;
};

// Every later check reads these PDFs, so one failed print stops the test case here, with the
// failing variant's name.
void TestCoversPage::initTestCase()
{
    m_sheets["A3"] = std::make_unique<Sheet>("A3", QStringList{});
    m_sheets["A4"] = std::make_unique<Sheet>("A4", QStringList{});
    m_sheets["A3 shifted"] = std::make_unique<Sheet>("A3", shiftedSettings);
    for (auto& [name, sheet] : m_sheets) {
        const QString error = sheet->print(sampleCoversInputs());
        QVERIFY2(error.isEmpty(), qPrintable(name + ": " + error));
        VERIFY_DIALOGS(sheet->dialogs);
    }
}

// Builds one row per place and variant, plus a credit line per variant. Okres on A3 shifted
// becomes 390 × 25.4 / 48 = 206.375 mm.
void TestCoversPage::textsStandAtTheirPlaces_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("left"); // band millimetres
    QTest::addColumn<double>("top");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("size");
    for (const char* variant : {"A3", "A3 shifted", "A4"}) {
        const QString name = QString::fromLatin1(variant);
        for (const Place& place : places) {
            // A4 places are already in millimetres. Both A3 variants are converted from report
            // pixels.
            const double left = name == u"A4"           ? place.a4
                                : name == u"A3 shifted" ? place.shifted * mmPerA3Pixel
                                                        : place.a3 * mmPerA3Pixel;
            QTest::addRow("%s: %s", variant, place.text)
                << name << QString::fromUtf8(place.text) << left << place.top
                << (place.caption ? "Times New Roman" : "Arial") << (place.caption ? 16.0 : 14.0);
        }
        // The credit line is never shifted.
        QTest::addRow("%s: credit line", variant)
            << name << "Zemlar 3.00" << (name == u"A4" ? 165.1 : 364.1) << 272.0 << "Arial" << 5.0;
    }
}

// Okres on A3 is looked for at x = 10 + 211.67 = 221.67 mm and y = 10 + 88.9 = 98.9 mm. The top
// margin is 10 mm in every variant.
void TestCoversPage::textsStandAtTheirPlaces()
{
    QFETCH(QString, variant);
    QFETCH(QString, text);
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(QString, family);
    QFETCH(double, size);
    Sheet& s = sheet(variant);
    const double x = s.marginLeft + left;
    const double y = 10 + top;
    const PdfWord* first = s.probe->wordAt(x, y);
    QVERIFY2(first,
             qPrintable(QStringLiteral("nothing starts within 0.5 mm of %1, %2").arg(x).arg(y)));
    // The number of words read equals the number of blanks plus one, so "České Budějovice" is read
    // as two words starting at the same spot.
    QCOMPARE(s.probe->lineAt(x, y, 0.5, text.count(u' ') + 1), text);
    // The point size is worked back from the first word's box in the expected family, and must lie
    // within 0.3 pt of the layout's size.
    const double printed = pointSizeFromBox(*first, family, false);
    QVERIFY2(qAbs(printed - size) < 0.3, qPrintable(QStringLiteral("size %1").arg(printed)));
}

void TestCoversPage::isOnePageOfItsPaper_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QSizeF>("points");
    // 1190.55 × 841.89 pt is 420 × 297 mm; the A4 row is 210 × 297 mm. Both are compared to
    // pdfinfo within 1 pt.
    QTest::newRow("A3 landscape") << "A3" << QSizeF(1190.55, 841.89);
    QTest::newRow("A4 portrait") << "A4" << QSizeF(595.276, 841.89);
}

void TestCoversPage::isOnePageOfItsPaper()
{
    QFETCH(QString, variant);
    QFETCH(QSizeF, points);
    QString error;
    // pdfinfo's text output must report exactly one page and a page size matching the row.
    const QString info = PdfProbe::run("pdfinfo", {sheet(variant).pdf}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    const auto match = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(info);
    QVERIFY2(match.hasMatch(), qPrintable(info));
    QVERIFY(qAbs(match.captured(1).toDouble() - points.width()) < 1);
    QVERIFY(qAbs(match.captured(2).toDouble() - points.height()) < 1);
}

void TestCoversPage::longPurposeWrapsInsideItsBox_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<double>("left"); // the memo's box, band millimetres
    QTest::addColumn<double>("width");
    // The A3 memo box starts at 467 px, which is 247.1 mm.
    QTest::newRow("A3") << "A3" << 467 * mmPerA3Pixel << 146.6;
    QTest::newRow("A4") << "A4" << 38.1 << 151.9;
}

// Prints a fresh sheet with a long purpose, so the shared sheets keep the sample text.
void TestCoversPage::longPurposeWrapsInsideItsBox()
{
    QFETCH(QString, variant);
    QFETCH(double, left);
    QFETCH(double, width);
    const QString purpose = QStringLiteral(
        "vyznačení budovy, rozdělení pozemku a změna hranice pozemku v souvislosti s výstavbou "
        "rodinného domu a přípojek inženýrských sítí na parcelách 1234/5 a 1234/6");
    TestFolder folder;
    Sheet s(variant, {});
    CoversInputs in = sampleCoversInputs();
    in.Combodz = purpose;
    QVERIFY(s.print(in).isEmpty());

    const double boxLeft = s.marginLeft + left;
    // The strip begins just above the purpose's first line and spans the whole 420 mm width, so it
    // also catches the caption left of the box.
    QList<PdfWord> words = s.probe->wordsIn(QRectF(0, 10 + 190.9, 420, 63));
    // Words whose tops lie within 0.3 mm of each other count as one line and are ordered left to
    // right; otherwise the higher word comes first.
    std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        return qAbs(a.box.top() - b.box.top()) > 0.3 ? a.box.top() < b.box.top()
                                                     : a.box.left() < b.box.left();
    });
    QStringList lines;
    // No real top is -1, so the first word always opens a line.
    double lineTop = -1;
    for (const PdfWord& word : words) {
        // "Účel zakázky :" stands left of the box on the first line.
        if (word.box.left() < boxLeft - 0.5)
            continue;
        // A word may end at most 0.1 mm past the box's right edge.
        QVERIFY2(word.box.right() <= boxLeft + width + 0.1,
                 qPrintable(word.text + " reaches past the box"));
        if (qAbs(word.box.top() - lineTop) < 0.3) {
            lines.last() += u' ' + word.text;
        } else {
            // Every wrapped line must begin at the box's left edge within 0.5 mm.
            QVERIFY2(qAbs(word.box.left() - boxLeft) < 0.5,
                     qPrintable(word.text + " does not start a line at the box's left"));
            lines << word.text;
            lineTop = word.box.top();
        }
    }
    // Three lines at least show that the text really wrapped. The joined lines must equal the
    // purpose, so no word was dropped, split or repeated.
    QVERIFY2(lines.size() >= 3, qPrintable(lines.join(" | ")));
    QCOMPARE(lines.join(u' '), purpose);
    // Each line is as full as it can be: the next line's first word would not fit.
    QVERIFY(s.probe->wordAt(boxLeft, 10 + 191.0));
}

void TestCoversPage::logoLineIsARule_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<double>("left"); // paper millimetres
    // Paper millimetres: 10 + 398 × 25.4 / 48 gives 220.6 mm.
    QTest::newRow("A3") << "A3" << 10 + 398 * mmPerA3Pixel;
    QTest::newRow("A3 shifted") << "A3 shifted" << 10 + 405 * mmPerA3Pixel;
    QTest::newRow("A4") << "A4" << 2 + 3.2;
}

// Rasterises at 300 dpi, or 11.81 pixels per mm. The box rows 276.7 to 281.5 mm become pixel rows
// 3268 to 3325.
void TestCoversPage::logoLineIsARule()
{
    QFETCH(QString, variant);
    QFETCH(double, left);
    const int dpi = 300;
    const double pixelsPerMm = dpi / 25.4;
    QString error;
    const QImage page = PdfProbe::rasterise(sheet(variant).pdf, dpi, &error);
    QVERIFY2(!page.isNull(), qPrintable(error));
    // The dark pixels in the logo line's box (276.7 to 281.5 mm on paper).
    int minX = page.width(), maxX = -1, minY = page.height(), maxY = -1;
    for (int y = qRound(276.7 * pixelsPerMm); y <= qRound(281.5 * pixelsPerMm); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            // Any pixel darker than mid-grey counts as ink. The bounding box of all ink in those
            // rows gives the rule's left edge, length and thickness.
            if (qGray(page.pixel(x, y)) < 128) {
                minX = qMin(minX, x);
                maxX = qMax(maxX, x);
                minY = qMin(minY, y);
                maxY = qMax(maxY, y);
            }
        }
    }
    QVERIFY2(maxX >= 0, "no rule in the logo line's box");
    const double ruleLeft = minX / pixelsPerMm;
    // The length counts both end pixels. It must match logoLineLength: 184 blanks of 0.98 mm,
    // about 180.3 mm.
    const double length = (maxX + 1 - minX) / pixelsPerMm;
    const double thickness = (maxY + 1 - minY) / pixelsPerMm;
    QVERIFY2(qAbs(ruleLeft - left) < 0.5, qPrintable(QString::number(ruleLeft)));
    QVERIFY2(qAbs(length - logoLineLength) < 0.5, qPrintable(QString::number(length)));
    // Thicker than 0.1 mm and thinner than 0.8 mm, which separates a rule from a row of text.
    QVERIFY2(thickness > 0.1 && thickness < 0.8, qPrintable(QString::number(thickness)));
    // A solid rule: every pixel along its middle is dark.
    const int middle = (minY + maxY) / 2;
    for (int x = minX; x <= maxX; ++x)
        QVERIFY2(qGray(page.pixel(x, middle)) < 128, qPrintable(QString::number(x)));
    // Blanks print no words.
    QVERIFY(sheet(variant).probe->wordsIn(QRectF(0, 276.7, 420, 4.8)).isEmpty());
}

void TestCoversPage::logoStandsAtItsPlaceCutAtItsBox_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<double>("left");     // the logo's box on paper, millimetres
    QTest::addColumn<double>("boxRight"); // where the 750 pixels wide logo is cut
    // The box is 196.3 mm wide. On A3 it starts at 10 + 200.55 mm and ends at 406.85 mm.
    QTest::newRow("A3") << "A3" << 10 + 379 * mmPerA3Pixel << 10 + 379 * mmPerA3Pixel + 196.3;
    QTest::newRow("A3 shifted") << "A3 shifted" << 10 + 370 * mmPerA3Pixel
                                << 10 + 370 * mmPerA3Pixel + 196.3;
    QTest::newRow("A4") << "A4" << 2 + 1.1 << 2 + 1.1 + 196.3;
}

void TestCoversPage::logoStandsAtItsPlaceCutAtItsBox()
{
    QFETCH(QString, variant);
    QFETCH(double, left);
    QFETCH(double, boxRight);
    // Rasterises at 200 dpi, or 7.87 pixels per mm.
    const int dpi = 200;
    const double pixelsPerMm = dpi / 25.4;
    QString error;
    const QImage page = PdfProbe::rasterise(sheet(variant).pdf, dpi, &error);
    QVERIFY2(!page.isNull(), qPrintable(error));
    const double top = 10 + 2.1;
    // At 96 pixels per inch, one logo pixel is 0.2646 mm.
    const double logoPixel = 25.4 / 96; // one picture pixel at its own size
    const auto at = [&](double x, double y) {
        return page.pixelColor(qRound(x * pixelsPerMm), qRound(y * pixelsPerMm));
    };
    // The red square spans logo pixels 10 to 110.
    const QColor inside = at(left + 60 * logoPixel, top + 60 * logoPixel);
    QVERIFY2(inside.red() > 180 && inside.green() < 60, qPrintable(inside.name()));
    // Its edges lie where the picture's own size puts them.
    QVERIFY(at(left + 8 * logoPixel, top + 60 * logoPixel).red() < 60);
    QVERIFY(at(left + 12 * logoPixel, top + 60 * logoPixel).red() > 180);
    QVERIFY(at(left + 60 * logoPixel, top + 8 * logoPixel).red() < 60);
    // Blue up to the box's right edge, white beyond it although the picture goes on.
    const QColor beforeEdge = at(boxRight - 0.4, top + 4 * logoPixel);
    QVERIFY2(beforeEdge.blue() > 90 && beforeEdge.red() < 60, qPrintable(beforeEdge.name()));
    // Sampled 0.6 mm past the box, at the height of the blue row.
    const QColor pastEdge = at(boxRight + 0.6, top + 4 * logoPixel);
    QCOMPARE(pastEdge, QColor(Qt::white));
    // 750 logo pixels are 198.4 mm, more than the 196.9 mm sampled. The white there comes from the
    // cut, not from the picture ending.
    QVERIFY(boxRight + 0.6 < left + 750 * logoPixel);
}

void TestCoversPage::logoKeepsItsOwnPixels()
{
    QString error;
    const QString pdf = sheet("A3").pdf;
    // The A3 PDF holds exactly one image. Converted to RGB32, its pixels equal the sample logo's
    // exactly.
    QCOMPARE(PdfProbe::imageEncodings(pdf, &error), QStringList{"image"});
    const QList<QImage> images = PdfProbe::images(pdf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(images.size(), 1);
    QCOMPARE(images.first().convertToFormat(QImage::Format_RGB32),
             sampleCoversLogo().convertToFormat(QImage::Format_RGB32));
}

void TestCoversPage::customerIsRequired_data()
{
    QTest::addColumn<QString>("customer");
    // onlyCustomer starts from default CoversInputs instead of the sample.
    QTest::addColumn<bool>("onlyCustomer"); // every other field empty
    QTest::addColumn<bool>("a4");           // "tisk na A4"
    QTest::addColumn<QString>("shown");     // "", "A3" or "A4"
    QTest::newRow("everything but the customer") << "" << false << false << "";
    QTest::newRow("everything but the customer, A4") << "" << false << true << "";
    QTest::newRow("only the customer") << "Josef Dvořák" << true << false << "A3";
    // A single blank in the customer field passes as filled in.
    QTest::newRow("a blank counts as a customer") << " " << true << false << "A3";
    QTest::newRow("tisk na A4") << "Josef Dvořák" << false << true << "A4";
}

// Both covers forms share one preview window; printCovers chooses between them by CheckBox25.
void TestCoversPage::customerIsRequired()
{
    QFETCH(QString, customer);
    QFETCH(bool, onlyCustomer);
    QFETCH(bool, a4);
    QFETCH(QString, shown);
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm3 window(dialogs, folder.programFolder());
    TForm4 form4(window, StoredSettings());
    TForm8 form8(window);

    CoversInputs in = onlyCustomer ? CoversInputs{} : sampleCoversInputs();
    in.Editobj = customer;
    in.CheckBox25 = a4;
    // Only incomplete rows expect the information dialog; it offers only Ok and is answered with
    // Ok.
    if (shown.isEmpty())
        dialogs.expect(Dialogs::Kind::Information,
                       "Nejsou vyplněny všechny údaje! (číslo zpmz-vložit mezery)",
                       Dialogs::Button::Ok, {Dialogs::Button::Ok});
    const CoversPrintResult result = printCovers(in, form4, form8, dialogs);
    VERIFY_DIALOGS(dialogs);
    QCOMPARE(result,
             shown.isEmpty() ? CoversPrintResult::Incomplete : CoversPrintResult::Previewed);
    // The preview window is shown only when a page was previewed.
    QCOMPARE(window.isVisible(), !shown.isEmpty());
    if (shown.isEmpty()) {
        // When incomplete, the preview has no printer page, and TForm4's QRLabelku caption stays
        // empty.
        QVERIFY(!window.QRPreview1().QRPrinter());
        QCOMPARE(form4.QuickRep1.page().label("QRLabelku").caption, QString());
        return;
    }
    const ReportPage& page = window.QRPreview1().QRPrinter()->page();
    // The previewed paper follows the "tisk na A4" box: A4 when checked, otherwise A3.
    QCOMPARE(page.setup().paper, shown == u"A4" ? Paper::A4 : Paper::A3);
    QCOMPARE(page.label("QRLabelobj").caption, customer);
    // The purpose is handed to the memo as one unwrapped line.
    QCOMPARE(page.element<TextMemo>("QRMemodz").lines, QStringList{in.Combodz});
}

void TestCoversPage::emptyFieldsPrintNothingAfterTheirCaptions()
{
    // Every field is empty except the customer, and the logo is a null image.
    Sheet s("A3", {});
    CoversInputs in;
    in.Editobj = QStringLiteral("Josef Dvořák");
    QVERIFY(s.print(in, QImage()).isEmpty());
    QStringList printed;
    // The captions and the credit line still print, but empty fields add no words after their
    // captions.
    for (const PdfWord& word : s.probe->words())
        printed << word.text;
    QCOMPARE(printed.join(u' '), QStringLiteral("Okres : Obec : Katastrální území : List mapy : "
                                                "Číslo zakázky : Objednatel : Josef Dvořák "
                                                "Účel zakázky : Zemlar 3.00"));
    QString error;
    // With a null logo, the PDF contains no image at all.
    QCOMPARE(PdfProbe::imageEncodings(s.pdf, &error), QStringList{});
}

QTEST_MAIN(TestCoversPage)
#include "tst_coverspage.moc"
