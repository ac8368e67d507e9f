// The application for confirmation of the GP as a PDF reader sees it: every
// value at its place and size, a cross exactly in each ticked square, the
// bare form when nothing is filled in, and the form drawing itself (its
// texts read back as text, its bars, write-on lines and squares found at
// their coordinates in the rasterised PDF).
#include "applicationpage.h"
#include "applicationsample.h"
#include "pdfexport.h"
#include "pdfprobe.h"
#include "scripteddialogs.h"
#include "tform3.h"
#include "tform5.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Band millimetres to paper millimetres: the band starts at the 10 mm margins.
constexpr double margin = 10.0;
// The resolution of pdftoppm's raster. At 300 dpi one millimetre is about 11.8 pixels, so the 3 x
// 3 window of lightnessAround spans about a quarter of a millimetre.
constexpr double rasterDpi = 300.0;

using Tick = bool ApplicationInputs::*;

// A check square: the label it is found by, the input that ticks it, and where it sits.
struct Square
{
    const char* box;
    // Pointer to the bool member of ApplicationInputs, set through in.*tick so one table drives
    // both the inputs and the checks.
    Tick tick;
    double x, y; // top-left corner, band millimetres
};

// The ten check squares of the form and the boxes that mark them.
const Square squares[] = {
    {"CheckBox21", &ApplicationInputs::CheckBox21, 3.7, 171.9},
    {"CheckBox5", &ApplicationInputs::CheckBox5, 64.5, 209.2},
    {"CheckBox7", &ApplicationInputs::CheckBox7, 115.5, 209.3},
    {"CheckBox6", &ApplicationInputs::CheckBox6, 64.5, 215.1},
    {"CheckBox8", &ApplicationInputs::CheckBox8, 115.5, 215.3},
    {"CheckBox9", &ApplicationInputs::CheckBox9, 8.6, 221.1},
    {"CheckBox10", &ApplicationInputs::CheckBox10, 8.6, 227.1},
    {"CheckBox11", &ApplicationInputs::CheckBox11, 41.5, 243.1},
    {"CheckBox19", &ApplicationInputs::CheckBox19, 99.2, 243.2},
    {"CheckBox20", &ApplicationInputs::CheckBox20, 131.5, 242.9},
};
// All ten squares share this side in millimetres, so each centre lies 2.1 mm right of and below
// its corner.
constexpr double squareSide = 4.2;

// Only the four values taken from the ZPMZ tab, with everything else empty; tests compare this
// against the bare form.
ApplicationInputs zpmzValuesOnly()
{
    ApplicationInputs in;
    in.ComboBox4 = QStringLiteral("Prahu");
    in.Editkp = QStringLiteral("Praha");
    in.Editcgp = QStringLiteral("320-857/2007");
    in.Comboku = QStringLiteral("Nové Město");
    return in;
}

// A page read back from its PDF: the words and the page rasterised by poppler.
struct PrintedPage
{
    // Held by pointer because PdfProbe has no default constructor, and the members m_sample and
    // m_bare must exist before initTestCase fills them.
    std::unique_ptr<PdfProbe> text;
    // Null unless the page was printed with raster set.
    QImage image;

    // Converts band millimetres to pixels by adding the margin and scaling. For example, bandX 0
    // is 10 mm of paper, and 10 × 11.811 floors to pixel 118.
    QColor pixel(double bandX, double bandY) const
    {
        const double perMm = rasterDpi / 25.4;
        return image.pixelColor(qFloor((margin + bandX) * perMm), qFloor((margin + bandY) * perMm));
    }
    // The darkest and the lightest lightness in the 3 x 3 pixels around a point.
    std::pair<int, int> lightnessAround(double bandX, double bandY) const
    {
        const double perMm = rasterDpi / 25.4;
        const int cx = qFloor((margin + bandX) * perMm);
        const int cy = qFloor((margin + bandY) * perMm);
        // Starting at the opposite extremes lets the first pixel set both values.
        int darkest = 255;
        int lightest = 0;
        for (int y = cy - 1; y <= cy + 1; ++y) {
            for (int x = cx - 1; x <= cx + 1; ++x) {
                // HSL lightness from 0 (black) to 255 (white); a point near the image border reads
                // pixels outside it, which QImage reports as invalid.
                const int l = image.pixelColor(x, y).lightness();
                darkest = std::min(darkest, l);
                lightest = std::max(lightest, l);
            }
        }
        return {darkest, lightest};
    }
    bool isInk(double bandX, double bandY) const
    {
        // Ink means at least one pixel in the window is darker than 90, so a thin stroke that
        // passes within a pixel of the point counts.
        return lightnessAround(bandX, bandY).first < 90;
    }
    bool isPaper(double bandX, double bandY) const
    {
        // Paper means the whole window is nearly white: the lightest pixel above 240 and the
        // darkest above 235, so even a faint anti-aliased edge fails.
        return lightnessAround(bandX, bandY).second > 240 &&
               lightnessAround(bandX, bandY).first > 235;
    }
    // Ticks print as the letter X, so each word that is exactly X is a mark; an X inside a longer
    // value does not count.
    QList<PdfWord> marks() const
    {
        QList<PdfWord> found;
        for (const PdfWord& word : text->words()) {
            if (word.text == u"X")
                found << word;
        }
        return found;
    }
};

// Spells a colour out for failure messages.
QString describe(const QColor& colour)
{
    return QStringLiteral("rgb(%1, %2, %3)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue());
}

} // namespace

class TestApplicationPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void valuesStandAtTheirPlaces_data();
    void valuesStandAtTheirPlaces();
    void marksPrintExactlyForTickedBoxes_data();
    void marksPrintExactlyForTickedBoxes();
    void emptyApplicationPrintsTheBareForm();
    void copiesLine_data();
    void copiesLine();
    void longValuesLeaveTheBoxEdgeAlone_data();
    void longValuesLeaveTheBoxEdgeAlone();
    void fillReplacesEarlierValuesAndNamesTheDocument();
    void formTextsAreText_data();
    void formTextsAreText();
    void formBarsAtTheirHeights_data();
    void formBarsAtTheirHeights();
    void writeOnLinesAtTheirCoordinates_data();
    void writeOnLinesAtTheirCoordinates();
    void checkSquaresAtTheirCorners_data();
    void checkSquaresAtTheirCorners();
    void isOneA4PageWithEmbeddedFonts();

private:
    // Fills TForm5 from the inputs and reads its page back from a PDF.
    PrintedPage print(const ApplicationInputs& inputs, bool raster = false);

    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
    // Declared before m_form, so it is destroyed after the form that is given a reference to it.
    std::unique_ptr<TForm3> m_preview;
    std::unique_ptr<TForm5> m_form;
    // The sample inputs read back once and shared by the placement tests.
    PrintedPage m_sample;
    PrintedPage m_bare; // nothing filled in, rasterised
    // Numbers each print so that every one gets its own PDF; the sample is printed first as
    // page1.pdf, which isOneA4PageWithEmbeddedFonts reads.
    int m_prints = 0;
};

void TestApplicationPage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_preview = std::make_unique<TForm3>(m_dialogs, ProgramFolder(m_dir.path()));
    m_form = std::make_unique<TForm5>(*m_preview);
    // The sample must be printed before the bare form so that it gets page1.pdf.
    m_sample = print(sampleApplicationInputs());
    QVERIFY2(m_sample.text->error().isEmpty(), qPrintable(m_sample.text->error()));
    // Rasterised so that the form-drawing tests can read pixels from it.
    m_bare = print(ApplicationInputs{}, true);
    QVERIFY2(!m_bare.image.isNull(), "the bare form could not be rasterised");
}

PrintedPage TestApplicationPage::print(const ApplicationInputs& inputs, bool raster)
{
    m_form->fill(inputs);
    // Pre-increment, so the first print writes page1.pdf.
    const QString path = m_dir.filePath(QStringLiteral("page%1.pdf").arg(++m_prints));
    const PdfOutcome outcome = savePdf(m_form->QuickRep1.page(), m_form->QuickRep1.title(), path);
    // A failed save only warns; the probe then reports an error or finds no words, and the test's
    // own checks fail.
    if (outcome.result != PdfResult::Saved)
        qWarning() << "could not write" << path << outcome.reason;
    PrintedPage page{std::make_unique<PdfProbe>(path), {}};
    if (raster) {
        const QString prefix = m_dir.filePath(QStringLiteral("raster%1").arg(m_prints));
        QString error;
        // Writes rasterN.png into m_dir beside pageN.pdf, so the file outlives this call.
        PdfProbe::run(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QString::number(rasterDpi), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), path, prefix},
                      &error);
        if (!error.isEmpty())
            qWarning() << error;
        page.image = QImage(prefix + QStringLiteral(".png"));
    }
    return page;
}

void TestApplicationPage::valuesStandAtTheirPlaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("size");

    // From the sample's fields; S9 and S8 are Arial 9 and 8 pt, S10 Arial 10 pt.
    QTest::newRow("QRLabel13 ComboBox4") << "Jihočeský kraj" << 43.4 << 36.5 << 9.0;
    QTest::newRow("QRLabel14 Editkp") << "České Budějovice" << 43.4 << 42.3 << 9.0;
    QTest::newRow("QRLabel2 Editcgp") << "320-857/2007" << 26.7 << 72.0 << 9.0;
    QTest::newRow("QRLabel1 Comboku") << "Munice" << 101.3 << 72.0 << 9.0;
    QTest::newRow("QRLabel3 Editprijmeni") << "Novák" << 1.1 << 91.3 << 9.0;
    QTest::newRow("QRLabel6 Editjmeno") << "Jan" << 66.1 << 91.3 << 9.0;
    QTest::newRow("QRLabel16 Edittitulpred") << "Ing." << 100.5 << 91.3 << 9.0;
    QTest::newRow("QRLabel15 Edittitulza") << "Ph.D." << 118.3 << 91.3 << 9.0;
    QTest::newRow("QRLabel8 Editnarozeni") << "12.4.1965" << 132.8 << 91.3 << 9.0;
    QTest::newRow("QRLabel4 Editulice") << "Lannova" << 1.1 << 101.3 << 9.0;
    QTest::newRow("QRLabel7 Editcpce") << "1123" << 66.1 << 101.3 << 9.0;
    QTest::newRow("QRLabel17 Editorient") << "14a" << 100.5 << 101.3 << 9.0;
    QTest::newRow("QRLabel9 Editcastobce") << "České Budějovice 3" << 118.3 << 101.3 << 8.0;
    QTest::newRow("QRLabel5 Editobec") << "České Budějovice" << 1.1 << 111.4 << 8.0;
    QTest::newRow("QRLabel10 editpsc") << "370 01" << 66.1 << 111.4 << 9.0;
    QTest::newRow("QRLabel11 Editposta") << "Č. Budějovice 1" << 100.8 << 111.4 << 9.0;
    QTest::newRow("QRLabel19 Editcislo") << "2456/98" << 1.1 << 122.5 << 9.0;
    QTest::newRow("QRLabel20 Editkontakt") << "tel. 602 123 456" << 66.1 << 122.5 << 9.0;
    QTest::newRow("QRLabel36 Editprijmeni2") << "Dvořáková" << 1.1 << 146.3 << 9.0;
    QTest::newRow("QRLabel21 Editjmeno2") << "Marie" << 66.1 << 146.3 << 9.0;
    QTest::newRow("QRLabel22 Edittitulpred2") << "Bc." << 100.8 << 146.3 << 10.0;
    QTest::newRow("QRLabel23 Edittitulza2") << "DiS." << 118.3 << 146.3 << 10.0;
    QTest::newRow("QRLabel24 Editnarozeni2") << "3.9.1978" << 132.6 << 146.3 << 10.0;
    QTest::newRow("QRLabel25 Editulice2") << "Žižkova" << 1.1 << 156.1 << 10.0;
    QTest::newRow("QRLabel27 Editcpce2") << "45" << 66.1 << 156.1 << 10.0;
    QTest::newRow("QRLabel28 Editorient2") << "7" << 100.5 << 156.1 << 10.0;
    QTest::newRow("QRLabel12 Editcastobce2") << "Hluboká" << 118.0 << 156.1 << 10.0;
    QTest::newRow("QRLabel26 Editobec2") << "Hluboká nad Vltavou" << 1.1 << 165.4 << 10.0;
    QTest::newRow("QRLabel29 editpsc2") << "373 41" << 66.1 << 165.4 << 10.0;
    QTest::newRow("QRLabel30 Editposta2") << "Hluboká n. Vlt." << 100.5 << 165.6 << 10.0;
    QTest::newRow("QRLabel31 Editdatum") << "14.3.2007" << 19.1 << 187.3 << 10.0;
    QTest::newRow("QRLabel48 Edit1") << "elektronicky podepsáno" << 116.4 << 187.3 << 10.0;
    QTest::newRow("QRLabel32 ComboBox3") << "2" << 79.1 << 202.4 << 10.0;
    QTest::newRow("QRLabel33 Editkolek") << "1000" << 102.4 << 220.1 << 10.0;
    QTest::newRow("QRLabel37 Editpoplatek") << "§ 8 zák. 634/2004 Sb." << 103.7 << 226.5 << 10.0;
    QTest::newRow("QRLabel34 Editdatum2") << "21.3.2007" << 43.1 << 247.7 << 10.0;
    QTest::newRow("QRLabel35 Editjmenoaprijmeni") << "Ing. Jan Novák" << 42.9 << 254.0 << 10.0;
    QTest::newRow("QRLabel18 credit line") << "Zemlar 3.00" << 163.8 << 273.3 << 5.0;
}

void TestApplicationPage::valuesStandAtTheirPlaces()
{
    QFETCH(QString, text);
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(double, size);

    // wordAt finds only the first word, and lineAt then reads on. lineAt is limited to the value's
    // own word count so that neighbouring words on the line are not added; for example, a value
    // with two spaces takes three words.
    const PdfWord* first = m_sample.text->wordAt(margin + left, margin + top);
    QVERIFY2(
        first,
        qPrintable(QStringLiteral("nothing starts within 0.5 mm of %1, %2").arg(left).arg(top)));
    QCOMPARE(m_sample.text->lineAt(margin + left, margin + top, 0.5, text.count(u' ') + 1), text);
    // Every value is regular Arial, so its size follows from the box height measured with that
    // same font.
    const double printed = pointSizeFromBox(*first, QStringLiteral("Arial"), false);
    QVERIFY2(qAbs(printed - size) < 0.3, qPrintable(QStringLiteral("size %1").arg(printed)));
}

void TestApplicationPage::marksPrintExactlyForTickedBoxes_data()
{
    QTest::addColumn<QStringList>("ticked");
    // One row for each square ticked alone, then rows for none, for two at once, and for all ten.
    for (const Square& square : squares)
        QTest::newRow(square.box) << QStringList{QString::fromLatin1(square.box)};
    QTest::newRow("none") << QStringList{};
    QTest::newRow("both electronic choices")
        << QStringList{QStringLiteral("CheckBox5"), QStringLiteral("CheckBox7")};
    QStringList all;
    for (const Square& square : squares)
        all << QString::fromLatin1(square.box);
    QTest::newRow("all ten") << all;
}

void TestApplicationPage::marksPrintExactlyForTickedBoxes()
{
    QFETCH(QStringList, ticked);
    // Every box ticked first, so each row follows a print that marked everything.
    ApplicationInputs in;
    for (const Square& square : squares)
        in.*square.tick = true;
    // This fill is never saved; only its effect on the next fill matters, which shows whether fill
    // clears ticks it is no longer given.
    m_form->fill(in);
    in = ApplicationInputs{};
    for (const Square& square : squares)
        in.*square.tick = ticked.contains(QString::fromLatin1(square.box));
    // Rasterised, because the cross checks below read pixels.
    const PrintedPage page = print(in, true);

    const QList<PdfWord> marks = page.marks();
    // Comparing the counts catches stray X marks that fall outside every square.
    QCOMPARE(marks.size(), ticked.size());
    for (const Square& square : squares) {
        const QString box = QString::fromLatin1(square.box);
        const QPointF centre(margin + square.x + squareSide / 2,
                             margin + square.y + squareSide / 2);
        int inSquare = 0;
        for (const PdfWord& mark : marks) {
            // A mark belongs to a square when its box centre lies within 0.6 mm of the square's
            // centre. For example, CheckBox21's centre is at (10 + 3.7 + 2.1, 10 + 171.9 + 2.1) =
            // (15.8, 184.0) on paper.
            if (QLineF(mark.box.center(), centre).length() < 0.6)
                ++inSquare;
        }
        QVERIFY2(inSquare == (ticked.contains(box) ? 1 : 0),
                 qPrintable(QStringLiteral("%1: %2 marks in its square").arg(box).arg(inSquare)));
        // The X's strokes cross in the middle of the square; an empty square is white there.
        const double cx = square.x + squareSide / 2;
        const double cy = square.y + squareSide / 2;
        // Band millimetres are passed here, since isInk and isPaper add the margin themselves.
        if (ticked.contains(box))
            QVERIFY2(page.isInk(cx, cy), qPrintable(box + QStringLiteral(" shows no cross")));
        else
            QVERIFY2(page.isPaper(cx, cy), qPrintable(box + QStringLiteral(" is not empty")));
    }
}

void TestApplicationPage::emptyApplicationPrintsTheBareForm()
{
    // Printed without a raster; only the words are compared with m_bare, which was printed from an
    // empty fill.
    const PrintedPage page = print(zpmzValuesOnly());
    // Against the form with nothing at all filled in, only the four values
    // from the ZPMZ tab are new.
    QStringList added;
    for (const PdfWord& word : page.text->words()) {
        // A word counts as already present when the bare form has the same text with its top-left
        // corner within 0.05 mm.
        const bool inBare = std::any_of(
            m_bare.text->words().begin(), m_bare.text->words().end(), [&](const PdfWord& bare) {
                return bare.text == word.text &&
                       QLineF(bare.box.topLeft(), word.box.topLeft()).length() < 0.05;
            });
        if (!inBare)
            added << word.text;
    }
    added.sort();
    // The two-word territory value splits into two words, so five sorted entries are expected.
    QCOMPARE(added, (QStringList{"320-857/2007", "Město", "Nové", "Praha", "Prahu"}));
    QCOMPARE(page.text->lineAt(margin + 43.4, margin + 36.5), QStringLiteral("Prahu"));
    QCOMPARE(page.text->lineAt(margin + 43.4, margin + 42.3), QStringLiteral("Praha"));
    QCOMPARE(page.text->lineAt(margin + 26.7, margin + 72.0), QStringLiteral("320-857/2007"));
    QCOMPARE(page.text->lineAt(margin + 101.3, margin + 72.0), QStringLiteral("Nové Město"));
    QCOMPARE(page.text->lineAt(margin + 163.8, margin + 273.3), QStringLiteral("Zemlar 3.00"));
    QVERIFY(page.marks().isEmpty());
    // The bare form carries the form's texts and nothing of the overlay.
    QVERIFY(m_bare.text->allText().contains(QStringLiteral("Žádost o potvrzení")));
    // Each value label is still on the page after this fill.
    for (const QString& name : applicationValueLabels())
        QVERIFY(m_form->QuickRep1.page().contains(name));
}

void TestApplicationPage::copiesLine_data()
{
    QTest::addColumn<QString>("copies"); // the text ComboBox3 shows
    QTest::newRow("nothing chosen") << "";
    QTest::newRow("0") << "0";
    QTest::newRow("16") << "16";
    QTest::newRow("50") << "50";
}

void TestApplicationPage::copiesLine()
{
    QFETCH(QString, copies);
    ApplicationInputs in = zpmzValuesOnly();
    in.ComboBox3 = copies;
    const PrintedPage page = print(in);
    // A 33 x 5 mm strip over the copies write-on line, from 65.3 to 98.3 across and 202 to 207
    // down, so anything printed on it is caught, not only something at the expected start.
    const QList<PdfWord> onLine = page.text->wordsIn(QRectF(margin + 65.3, margin + 202.0, 33, 5));
    if (copies.isEmpty()) {
        // On failure shows the first stray word; value(0) gives an empty text when there is none.
        QVERIFY2(onLine.isEmpty(), qPrintable(onLine.value(0).text));
        return;
    }
    // Exactly one word, so a value such as 16 prints whole at its place.
    QCOMPARE(onLine.size(), 1);
    QCOMPARE(page.text->lineAt(margin + 79.1, margin + 202.4), copies);
}

void TestApplicationPage::longValuesLeaveTheBoxEdgeAlone_data()
{
    // A long title no longer runs over the box edge at x 116.8: neither the
    // S9 value of section II nor the S10 value of section III, whose white
    // ground used to blank the edge out, reaches it.
    QTest::addColumn<bool>("sectionThree");
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("probeY");
    // Probed between the baseline and the foot of the text's box, where a
    // title without descenders leaves only what lies under it.
    QTest::newRow("S9 section II") << false << "MUDr. et MUDr." << 94.5;
    QTest::newRow("S10 section III") << true << "MUDr. et MUDr." << 149.9;
    QTest::newRow("S10 empty") << true << "" << 149.9;
}

void TestApplicationPage::longValuesLeaveTheBoxEdgeAlone()
{
    QFETCH(bool, sectionThree);
    QFETCH(QString, title);
    QFETCH(double, probeY);
    ApplicationInputs in;
    (sectionThree ? in.Edittitulpred2 : in.Edittitulpred) = title;
    const PrintedPage page = print(in, true);
    // Ink at x 116.8 under the title shows the box edge is still drawn there; the empty row checks
    // the edge when nothing covers it.
    QVERIFY(page.isInk(116.8, probeY));
}

void TestApplicationPage::fillReplacesEarlierValuesAndNamesTheDocument()
{
    // Filled with the full sample first, so the next print shows whether any of it survives.
    m_form->fill(sampleApplicationInputs());
    ApplicationInputs in = zpmzValuesOnly();
    in.Editcgp = QStringLiteral("12/2021");
    const PrintedPage page = print(in);
    // Words that only the sample had; none of them may appear after refilling.
    for (const char* earlier : {"Novák", "Dvořáková", "1000", "elektronicky", "14.3.2007"})
        QVERIFY2(!page.text->allText().contains(QString::fromUtf8(earlier)), earlier);
    QVERIFY(page.marks().isEmpty());
    // The title is built from the plan number alone; in the file name below, the slash becomes a
    // hyphen and spaces become underscores.
    QCOMPARE(m_form->QuickRep1.title(), QStringLiteral("Zadost GP 12/2021"));
    // No territory code or record number: the title, plain.
    QCOMPARE(m_form->QuickRep1.fileName(), QStringLiteral("Zadost_GP_12-2021.pdf"));
}

void TestApplicationPage::formTextsAreText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    // Read from the bare form, where only the form's own texts can stand.
    QTest::newRow("title") << "Žádost o potvrzení geometrického plánu" << 47.6 << 3.9;
    QTest::newRow("file mark") << "Spisová značka" << 0.0 << 23.5;
    QTest::newRow("office note") << "vyplní katastrální úřad" << 59.0 << 27.5;
    QTest::newRow("addressed to") << "Žádost se podává:" << 0.0 << 31.0;
    QTest::newRow("office") << "Katastrálnímu úřadu pro" << 0.0 << 36.5;
    QTest::newRow("workplace") << "Katastrální pracoviště" << 0.0 << 42.3;
    QTest::newRow("request") << "Žádám o potvrzení geometrického plánu:" << 0.0 << 53.6;
    QTest::newRow("I.") << "Údaje o geometrickém plánu" << 8.0 << 63.1;
    QTest::newRow("II.") << "Údaje o žadateli o potvrzení geometrického plánu (ověřovateli)" << 8.0
                         << 80.5;
    QTest::newRow("III.") << "Žadatel (ověřovatel) uděluje plnou moc k projednání případných vad "
                             "a k převzetí geometrického plánu:"
                          << 8.0 << 136.5;
    QTest::newRow("IV.") << "Podpis žadatele o potvrzení geometrického plánu" << 8.0 << 178.6;
    QTest::newRow("V.") << "Přílohy žádosti, správní poplatek" << 8.0 << 195.9;
    QTest::newRow("VI.") << "Převzetí geometrického plánu" << 8.0 << 235.5;
    QTest::newRow("box caption") << "datum narození/ICO *)" << 132.0 << 142.9;
    QTest::newRow("delivery address")
        << "Odlišná doručovací adresa je uvedena na zadní straně žádosti nebo ve zvláštní příloze"
        << 9.5 << 172.2;
    QTest::newRow("fee") << "Správní poplatek za přijetí žádosti v hodnotě" << 14.0 << 221.4;
    QTest::newRow("strike out") << "*) Nehodící se škrtněte" << 0.0 << 262.6;
    // Calibri's twin Carlito reports a smaller ascent than the fonts that
    // stood in for it before: its words' tops lie half a millimetre lower.
    QTest::newRow("form code") << "ČÚZK 6.85 - 2011" << 10.4 << 269.8;
}

void TestApplicationPage::formTextsAreText()
{
    QFETCH(QString, text);
    QFETCH(double, left);
    QFETCH(double, top);
    // The start must lie within 0.5 mm, and maxWords stops the line at the text's own words.
    QCOMPARE(m_bare.text->lineAt(margin + left, margin + top, 0.5, text.count(u' ') + 1), text);
}

void TestApplicationPage::formBarsAtTheirHeights_data()
{
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("paperBelow"); // false where a box edge follows at once
    // Expected bar colours; each channel may differ by up to 12 from them.
    const QColor dark(51, 51, 153);
    const QColor light(153, 204, 255);
    // The title bar starts 0.8 mm above the band, inside the top margin.
    QTest::newRow("title") << -0.8 << 14.2 << dark << true;
    QTest::newRow("I.") << 61.7 << 68.4 << light << true;
    QTest::newRow("II.") << 79.1 << 85.8 << light << true;
    // Section III's bar meets a box edge directly, so the paper-below check is skipped for it.
    QTest::newRow("III.") << 134.8 << 142.1 << light << false;
    QTest::newRow("IV.") << 177.1 << 184.1 << light << true;
    QTest::newRow("V.") << 194.2 << 201.5 << light << true;
    QTest::newRow("VI.") << 233.8 << 241.1 << light << true;
}

void TestApplicationPage::formBarsAtTheirHeights()
{
    QFETCH(double, top);
    QFETCH(double, bottom);
    QFETCH(QColor, colour);
    QFETCH(bool, paperBelow);
    // Across the whole width, right of the headings.
    for (double x : {-0.2, 186.0, 189.5}) {
        // Checked 0.3 mm inside the top and bottom, and at the middle.
        for (double y : {top + 0.3, (top + bottom) / 2, bottom - 0.3}) {
            const QColor found = m_bare.pixel(x, y);
            QVERIFY2(qAbs(found.red() - colour.red()) <= 12 &&
                         qAbs(found.green() - colour.green()) <= 12 &&
                         qAbs(found.blue() - colour.blue()) <= 12,
                     qPrintable(QStringLiteral("%1 at %2, %3").arg(describe(found)).arg(x).arg(y)));
        }
    }
    // White 0.5 mm above the bar, and below it where paperBelow allows, pins both of its ends.
    QVERIFY2(m_bare.isPaper(186.0, top - 0.5), "the bar starts too high");
    if (paperBelow)
        QVERIFY2(m_bare.isPaper(186.0, bottom + 0.5), "the bar ends too low");
    QVERIFY2(m_bare.isPaper(190.4, (top + bottom) / 2), "the bar runs past the band");
}

void TestApplicationPage::writeOnLinesAtTheirCoordinates_data()
{
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("y");
    QTest::newRow("Spisová značka") << 26.0 << 116.2 << 27.0;
    QTest::newRow("Katastrálnímu úřadu pro") << 41.8 << 116.2 << 41.9;
    QTest::newRow("Katastrální pracoviště") << 41.8 << 116.2 << 47.1;
    QTest::newRow("Číslo plánu") << 26.0 << 64.4 << 76.9;
    QTest::newRow("Katastrální území") << 99.5 << 189.7 << 76.9;
    QTest::newRow("Dne") << 18.3 << 99.5 << 192.1;
    QTest::newRow("Podpis IV.") << 116.2 << 189.7 << 192.1;
    QTest::newRow("stejnopisů") << 65.3 << 98.8 << 207.6;
    QTest::newRow("správní poplatek") << 98.5 << 116.2 << 225.6;
    QTest::newRow("osvobozeno podle") << 99.5 << 189.7 << 231.7;
    QTest::newRow("převzal dne") << 41.8 << 98.8 << 253.3;
    QTest::newRow("Jméno a příjmení") << 41.8 << 98.8 << 259.4;
    QTest::newRow("Podpis VI.") << 116.2 << 189.7 << 259.4;
}

void TestApplicationPage::writeOnLinesAtTheirCoordinates()
{
    QFETCH(double, x1);
    QFETCH(double, x2);
    QFETCH(double, y);
    // Three points along the line: 0.3 mm in from each end and the middle.
    for (double x : {x1 + 0.3, (x1 + x2) / 2, x2 - 0.3})
        QVERIFY2(m_bare.isInk(x, y), qPrintable(QStringLiteral("no line at %1").arg(x)));
    // Thin, and no longer than its ends.
    QVERIFY2(m_bare.isPaper((x1 + x2) / 2, y - 0.6), "line too high or thick");
    // White 0.6 mm off the line on both sides limits the stroke to less than 1.2 mm.
    QVERIFY2(m_bare.isPaper((x1 + x2) / 2, y + 0.6), "line too low or thick");
    // Lines that reach the band's right side at 189.7 meet the box edge there, so only shorter
    // lines are checked past their end.
    if (x2 < 189)
        QVERIFY2(m_bare.isPaper(x2 + 0.5, y), "line runs past its end");
}

void TestApplicationPage::checkSquaresAtTheirCorners_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    for (const Square& square : squares)
        QTest::newRow(square.box) << square.x << square.y;
}

void TestApplicationPage::checkSquaresAtTheirCorners()
{
    QFETCH(double, x);
    QFETCH(double, y);
    const double s = squareSide;
    const double edge = 0.12; // inside the 0.25 mm stroke
    // Each side is probed 0.12 mm in from the edge at its middle and must be ink; the centre and
    // points 0.4 mm outside must be paper.
    QVERIFY2(m_bare.isInk(x + edge, y + s / 2), "left edge");
    QVERIFY2(m_bare.isInk(x + s - edge, y + s / 2), "right edge");
    QVERIFY2(m_bare.isInk(x + s / 2, y + edge), "top edge");
    QVERIFY2(m_bare.isInk(x + s / 2, y + s - edge), "bottom edge");
    QVERIFY2(m_bare.isPaper(x + s / 2, y + s / 2), "centre");
    QVERIFY2(m_bare.isPaper(x - 0.4, y + s / 2), "left of the square");
    QVERIFY2(m_bare.isPaper(x + s / 2, y - 0.4), "above the square");
    QVERIFY2(m_bare.isPaper(x + s / 2, y + s + 0.4), "below the square");
}

void TestApplicationPage::isOneA4PageWithEmbeddedFonts()
{
    // page1.pdf is the sample printed first in initTestCase.
    const QString path = m_dir.filePath(QStringLiteral("page1.pdf"));
    QString error;
    const QString info = PdfProbe::run(QStringLiteral("pdfinfo"), {path}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The \n ends the number, so a count such as 12 cannot match.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    const QString fonts = PdfProbe::run(QStringLiteral("pdffonts"), {path}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // pdffonts prints a header and a dashed rule before its rows.
    const QStringList rows = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!rows.isEmpty());
    for (const QString& row : rows) {
        // Columns are counted from the end because font names and types can contain spaces. The
        // fifth from last is emb: in a row ending CID TrueType Identity-H yes yes yes 12 0, it is
        // the first yes.
        const QStringList columns = row.simplified().split(u' ');
        QVERIFY2(columns.size() >= 7, qPrintable(row));
        QCOMPARE(columns.at(columns.size() - 5), QStringLiteral("yes"));
    }
}

QTEST_MAIN(TestApplicationPage)
#include "tst_applicationpage.moc"
