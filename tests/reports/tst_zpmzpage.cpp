// The ZPMZ title page as a PDF reader sees it: every text at its place and
// size, nothing where an element is disabled or empty, the file PDF/A-1b
// with its fonts embedded and one A4 page.
#include "pdfexport.h"
#include "pdfprobe.h"
#include "scripteddialogs.h"
#include "tform2.h"
#include "tform3.h"
#include "zpmzsample.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// Band millimetres to paper millimetres: the band starts at the 10 mm margins.
constexpr double margin = 10.0;
} // namespace

// Renders the ZPMZ form's page to PDF and reads it back. The sample page is rendered once for the
// placement rows. The other tests refill the same form object and write a new numbered file each
// time.
class TestZpmzPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textsStandAtTheirPlaces_data();
    void textsStandAtTheirPlaces();
    void digitCellsHoldOneCharacterEach_data();
    void digitCellsHoldOneCharacterEach();
    void checkBoxesShrinkTexts_data();
    void checkBoxesShrinkTexts();
    void parcelsLinesKeepApartInsideTheirRow_data();
    void parcelsLinesKeepApartInsideTheirRow();
    void acknowledgementBlock_data();
    void acknowledgementBlock();
    void emptyFieldsPrintNothing_data();
    void emptyFieldsPrintNothing();
    void fillReplacesEarlierValues();
    void isOneA4PageOfPdfA2bWithEmbeddedFonts();

private:
    // Fills TForm2 from the inputs and reads its page back from a PDF.
    std::unique_ptr<PdfProbe> render(const ZpmzInputs& inputs);

    // Holds every PDF that render writes. It is declared first, so it is destroyed last, after the
    // objects that write into it.
    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
    // The form is built on this preview. Because it is declared before m_form, it is destroyed
    // after the form that refers to it.
    std::unique_ptr<TForm3> m_preview;
    std::unique_ptr<TForm2> m_form;
    // The page of sampleZpmzInputs(), written as page1.pdf. textsStandAtTheirPlaces reads this
    // probe, and isOneA4PageOfPdfA2bWithEmbeddedFonts opens that same file by name.
    std::unique_ptr<PdfProbe> m_sample;
    // Counts renders so that each file gets its own name. Later renders write page2.pdf, page3.pdf
    // and so on, and never replace page1.pdf.
    int m_renders = 0;
};

void TestZpmzPage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_preview = std::make_unique<TForm3>(m_dialogs, ProgramFolder(m_dir.path()));
    m_form = std::make_unique<TForm2>(*m_preview);
    // The first render, so ++m_renders turns 0 into 1 and the sample lands in page1.pdf.
    m_sample = render(sampleZpmzInputs());
    QVERIFY2(m_sample->error().isEmpty(), qPrintable(m_sample->error()));
}

std::unique_ptr<PdfProbe> TestZpmzPage::render(const ZpmzInputs& inputs)
{
    // Fills the shared form, so the values of any earlier test are replaced here, not added to.
    // fillReplacesEarlierValues checks that nothing earlier survives.
    m_form->fill(inputs);
    const QString path = m_dir.filePath(QStringLiteral("page%1.pdf").arg(++m_renders));
    // Saves the form's own page straight away, with no print step and so no dialogs. Tests that
    // expect a message call printZpmz separately before calling render.
    const PdfOutcome outcome = savePdf(m_form->QuickRep1.page(), m_form->QuickRep1.title(), path);
    // A failed save only logs the path and reason. The probe for that path is returned either way.
    if (outcome.result != PdfResult::Saved)
        qWarning() << "could not write" << path << outcome.reason;
    return std::make_unique<PdfProbe>(path);
}

void TestZpmzPage::textsStandAtTheirPlaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<double>("size");

    const QString times = QStringLiteral("Times New Roman");
    const QString arial = QStringLiteral("Arial");
    // Filled texts, from the sample's fields.
    QTest::newRow("Qrlabelrok") << "2007" << 166.2 << 9.3 << arial << true << 10.0;
    QTest::newRow("QRLabelkraj") << "Jihočeský kraj" << 93.9 << 17.2 << arial << false << 10.0;
    QTest::newRow("QRLabelkp") << "České Budějovice" << 96.8 << 24.3 << arial << false << 10.0;
    QTest::newRow("QRLabelob") << "Hluboká nad Vltavou" << 73.0 << 31.2 << arial << false << 10.0;
    QTest::newRow("QRLabelku") << "Munice" << 89.4 << 37.6 << arial << false << 10.0;
    QTest::newRow("QRLabelcgp") << "320/857/2007" << 3.4 << 47.1 << arial << false << 10.0;
    QTest::newRow("QRLabelkm") << "KMD" << 150.3 << 47.1 << arial << false << 10.0;
    QTest::newRow("QRLabelzam") << "Ing. Jan Novák" << 2.9 << 56.6 << arial << false << 10.0;
    // Set at each print to 210 and 220 report pixels; "zmenšit text" is ticked.
    QTest::newRow("QRLabelzdp") << "1234/5, 1234/6" << 106.4 << 55.5625 << arial << false << 7.0;
    // These tops are the report pixels converted at 25.4/96 mm each: 210 × 25.4 / 96 = 55.5625 and
    // 220 × 25.4 / 96 = 58.2083, which leaves about 2.65 mm between the two lines.
    QTest::newRow("QRLabelzdp2") << "1240/1" << 106.4 << 58.2083 << arial << false << 7.0;
    QTest::newRow("QRLabeldz") << "rozdělení pozemku" << 27.3 << 71.4 << arial << false << 10.0;
    QTest::newRow("QRLabel32") << "Josef Dvořák" << 2.6 << 246.9 << times << false << 10.0;
    QTest::newRow("QRLabel29") << "Hluboká nad Vltavou" << 15.3 << 265.6 << times << false << 10.0;
    QTest::newRow("QRLabel38") << "14.3.2007" << 15.3 << 269.9 << times << false << 10.0;
    // Fixed texts.
    QTest::newRow("QRLabel12") << "ZÁZNAM PODROBNÉHO MĚŘENÍ ZMĚN" << 54.0 << 4.8 << times << true
                               << 12.0;
    QTest::newRow("QRLabel3") << "Rok:" << 157.4 << 9.5 << times << false << 10.0;
    QTest::newRow("QRLabel13") << "Vyhotovitel:" << 1.3 << 15.6 << times << false << 10.0;
    QTest::newRow("QRLabel28") << "Katastrální úřad pro" << 63.0 << 15.9 << times << false << 10.0;
    QTest::newRow("QRLabel30") << "Číslo záznamu" << 159.3 << 16.1 << times << false << 10.0;
    QTest::newRow("QRLabel2") << "Katastrální pracoviště" << 63.0 << 22.8 << times << false << 10.0;
    QTest::newRow("QRLabel27") << "Obec" << 63.0 << 29.9 << times << false << 10.0;
    QTest::newRow("QRLabel26") << "Katastrální území" << 63.0 << 36.8 << times << false << 10.0;
    QTest::newRow("QRLabel14") << "Číslo geometrického plánu (zakázky)" << 1.1 << 43.4 << times
                               << false << 10.0;
    QTest::newRow("QRLabel25") << "Číslo kat.území" << 63.0 << 43.4 << times << false << 10.0;
    QTest::newRow("QRLabel10") << "List katastrální mapy" << 154.5 << 43.4 << times << false
                               << 10.0;
    QTest::newRow("QRLabel16") << "Vyhotovila odborně způsobilá osoba" << 1.3 << 52.1 << times
                               << false << 10.0;
    QTest::newRow("QRLabel24") << "Změnou dotčené parcely č." << 106.4 << 51.9 << times << false
                               << 10.0;
    QTest::newRow("QRLabel31") << "Důvod změny:" << 3.7 << 71.4 << times << true << 10.0;
    QTest::newRow("QRLabel33") << "S průběhem a trvalým označením nových" << 2.6 << 232.6 << times
                               << false << 10.0;
    QTest::newRow("QRLabel34") << "navrhovaných nebo změněných hranic" << 2.6 << 236.8 << times
                               << false << 10.0;
    QTest::newRow("QRLabel35") << "byl v terénu seznámen:" << 2.6 << 240.8 << times << false
                               << 10.0;
    QTest::newRow("QRLabel36") << "Obec:" << 2.6 << 265.6 << times << false << 10.0;
    QTest::newRow("QRLabel37") << "Datum:" << 2.6 << 269.9 << times << false << 10.0;
    // The credit line at the foot of the page is the only text set as small as 5 pt Arial.
    QTest::newRow("QRLabel1 credit line")
        << "Zemlar 3.00" << 164.0 << 277.3 << arial << false << 5.0;
}

void TestZpmzPage::textsStandAtTheirPlaces()
{
    QFETCH(QString, text);
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(double, size);

    // The margin shifts band positions to paper positions. For example, "Rok:" at band 157.4, 9.5
    // is looked for at paper 167.4, 19.5.
    const PdfWord* first = m_sample->wordAt(margin + left, margin + top);
    QVERIFY2(
        first,
        qPrintable(QStringLiteral("nothing starts within 0.5 mm of %1, %2").arg(left).arg(top)));
    // Only as many words as expected: a filled text may follow on the same line.
    QCOMPARE(m_sample->lineAt(margin + left, margin + top, 0.5, text.count(u' ') + 1), text);
    // The point size is worked out from the word's box height for the given family and weight. A
    // difference under 0.3 pt counts as a match.
    QVERIFY2(qAbs(pointSizeFromBox(*first, family, bold) - size) < 0.3,
             qPrintable(QStringLiteral("size %1").arg(pointSizeFromBox(*first, family, bold))));
}

void TestZpmzPage::digitCellsHoldOneCharacterEach_data()
{
    // Neighbouring cells are closer than the gap at which a PDF reader
    // splits words, so each row fills every other cell and leaves a space
    // (which prints nothing) in the rest.
    QTest::addColumn<QStringList>("record");    // Editcz1..5
    QTest::addColumn<QStringList>("territory"); // Editcku1..6
    // In "odd cells" the record prints 1, 3 and 5 in cells one, three and five, and cells two and
    // four must stay blank.
    QTest::newRow("odd cells") << QStringList{"1", " ", "3", " ", "5"}
                               << QStringList{"6", " ", "9", " ", "3", " "};
    QTest::newRow("even cells") << QStringList{" ", "2", " ", "4", " "}
                                << QStringList{" ", "3", " ", "8", " ", "5"};
}

void TestZpmzPage::digitCellsHoldOneCharacterEach()
{
    QFETCH(QStringList, record);
    QFETCH(QStringList, territory);
    ZpmzInputs in = sampleZpmzInputs();
    QString* recordBoxes[] = {&in.Editcz1, &in.Editcz2, &in.Editcz3, &in.Editcz4, &in.Editcz5};
    QString* territoryBoxes[] = {&in.Editcku1, &in.Editcku2, &in.Editcku3,
                                 &in.Editcku4, &in.Editcku5, &in.Editcku6};
    // Writing through pointers lets one loop fill the five record fields and another fill the six
    // territory fields, in cell order.
    for (int i = 0; i < 5; ++i)
        *recordBoxes[i] = record[i];
    for (int i = 0; i < 6; ++i)
        *territoryBoxes[i] = territory[i];
    const auto pdf = render(in);

    const double recordLefts[] = {150.0, 158.5, 167.0, 174.9, 182.8};
    const double territoryLefts[] = {108.0, 114.8, 121.7, 129.1, 136.3, 143.4};
    // A failed QVERIFY here returns only from the lambda, not from the test. That is why the loops
    // below check currentTestFailed after each call.
    const auto check = [&](const QString& expected, double left, double top, double size) {
        const PdfWord* word = pdf->wordAt(margin + left, margin + top);
        // A cell that holds only a space must have no word starting near its place; otherwise the
        // message names what was printed.
        if (expected.trimmed().isEmpty()) {
            QVERIFY2(
                !word,
                qPrintable(
                    QStringLiteral("a space printed \"%1\"").arg(word ? word->text : QString())));
            return;
        }
        QVERIFY2(word, qPrintable(QStringLiteral("no \"%1\" at %2").arg(expected).arg(left)));
        QCOMPARE(word->text, expected);
        QVERIFY(qAbs(pointSizeFromBox(*word, QStringLiteral("Arial"), false) - size) < 0.3);
    };
    for (int i = 0; i < 5; ++i) {
        // Record digits stand on the row at band 24.3 mm in 24 pt Arial. The territory digits
        // below are at 44.5 mm in 12 pt.
        check(record[i], recordLefts[i], 24.3, 24);
        // Stops at the first failed cell, so later cells don't add checks on a page already known
        // to be wrong.
        if (QTest::currentTestFailed())
            return;
    }
    for (int i = 0; i < 6; ++i) {
        check(territory[i], territoryLefts[i], 44.5, 12);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestZpmzPage::checkBoxesShrinkTexts_data()
{
    QTest::addColumn<bool>("parcels");  // CheckBox13
    QTest::addColumn<bool>("map");      // CheckBox18
    QTest::addColumn<bool>("surveyor"); // CheckBox17
    QTest::addColumn<double>("parcelsSize");
    QTest::addColumn<double>("mapSize");
    QTest::addColumn<double>("surveyorSize");
    // Unticked, the sample's two parcels lines share their row in 6.5 pt,
    // the largest size whose lines (2.56 mm of Arial) fit the 2.6 mm
    // between them.
    QTest::newRow("none ticked") << false << false << false << 6.5 << 10.0 << 10.0;
    // Ticking CheckBox13 sets the parcels lines in 7 pt. Unticked, two lines share the row in 6.5
    // pt.
    QTest::newRow("parcels") << true << false << false << 7.0 << 10.0 << 10.0;
    // Map text shrinks to 7 pt and surveyor text to 6 pt when their boxes are ticked. Parcels keep
    // the 6.5 pt that the two-line row needs.
    QTest::newRow("map and surveyor") << false << true << true << 6.5 << 7.0 << 6.0;
    QTest::newRow("all") << true << true << true << 7.0 << 7.0 << 6.0;
}

void TestZpmzPage::checkBoxesShrinkTexts()
{
    QFETCH(bool, parcels);
    QFETCH(bool, map);
    QFETCH(bool, surveyor);
    QFETCH(double, parcelsSize);
    QFETCH(double, mapSize);
    QFETCH(double, surveyorSize);
    // Ticking and then unticking must restore 10 pt: print once with all
    // ticked first, so every row follows a print that shrank everything.
    ZpmzInputs in = sampleZpmzInputs();
    // All three boxes are ticked for the first fill, so each row then tests whether unticking
    // restores the size.
    in.CheckBox13 = in.CheckBox18 = in.CheckBox17 = true;
    // This fill writes no file, so m_renders does not change; only the render below produces a
    // PDF.
    m_form->fill(in);
    in.CheckBox13 = parcels;
    in.CheckBox18 = map;
    in.CheckBox17 = surveyor;
    const auto pdf = render(in);

    const QString arial = QStringLiteral("Arial");
    const struct
    {
        const char* what;
        double left;
        double top;
        double size;
    } expected[] = {
        // The parcels lines keep their two positions whatever their size.
        {"QRLabelzdp", 106.4, 55.5625, parcelsSize},
        {"QRLabelzdp2", 106.4, 58.2083, parcelsSize},
        {"QRLabelkm", 150.3, 47.1, mapSize},
        {"QRLabelzam", 2.9, 56.6, surveyorSize},
    };
    for (const auto& e : expected) {
        // Each word is looked for at its fixed band position, shifted by the margin, whatever size
        // it was set in.
        const PdfWord* word = pdf->wordAt(margin + e.left, margin + e.top);
        QVERIFY2(word, e.what);
        const double size = pointSizeFromBox(*word, arial, false);
        QVERIFY2(qAbs(size - e.size) < 0.3,
                 qPrintable(QStringLiteral("%1: %2 pt").arg(e.what).arg(size)));
    }
}

void TestZpmzPage::parcelsLinesKeepApartInsideTheirRow_data()
{
    QTest::addColumn<QString>("first");   // Editzdp
    QTest::addColumn<QString>("second");  // Editzdp2
    QTest::addColumn<bool>("smaller");    // CheckBox13 "zmenšit text"
    QTest::addColumn<QString>("message"); // before the preview; empty: none
    const QString both = QStringLiteral(
        "Pole „Změnou dotčené parcely č.“ a „Změnou dotčené parcely č., druhý řádek“ jsou "
        "vytištěna menším písmem (6,5 b.), aby se jejich řádky nepřekrývaly a vešly do rámečku "
        "formuláře.");
    // Both lines filled and CheckBox13 unticked: the message about the smaller 6,5 b. size must
    // appear before the preview.
    QTest::newRow("both lines") << "1234/5, 1234/6, 1235"
                                << "1240/1" << false << both;
    QTest::newRow("both lines, long") << "1234/5, 1234/6, 1235/1, 1235/2, 1236"
                                      << "1240/1, 1240/2, 1241, 1242/1" << false << both;
    // With an empty second line nothing needs shrinking, so no dialog may appear at all.
    QTest::newRow("first line only") << "1234/5, 1234/6"
                                     << "" << false << "";
    // The first line is required: without it the page is not printed.
}

void TestZpmzPage::parcelsLinesKeepApartInsideTheirRow()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, smaller);
    QFETCH(QString, message);
    ZpmzInputs in = sampleZpmzInputs();
    in.Editzdp = first;
    in.Editzdp2 = second;
    in.CheckBox13 = smaller;
    ScriptedDialogs dialogs;
    if (!message.isEmpty())
        dialogs.expect(Dialogs::Kind::Information, message, Dialogs::Button::Ok);
    // printZpmz runs with its own scripted dialogs, so the expected message is checked here and
    // not through m_dialogs.
    QCOMPARE(printZpmz(in, *m_form, dialogs), ZpmzPrintResult::Previewed);
    VERIFY_DIALOGS(dialogs);
    // The printed page is not read back from the preview. The same inputs are rendered again to
    // get a file to check.
    const auto pdf = render(in);

    // The row: from below its caption down to the inner edge of the grid's
    // 0.7 mm bottom frame, which ends at 61.7 mm.
    const double rowBottom = margin + 61.7 - 0.7;
    QList<PdfWord> lines;
    for (const auto& [text, top] : {std::pair{first, 55.5625}, std::pair{second, 58.2083}}) {
        if (text.isEmpty())
            continue;
        // Both parcels lines start at band 106.4 mm, each at its own fixed top.
        const PdfWord* word = pdf->wordAt(margin + 106.4, margin + top);
        QVERIFY2(word, qPrintable(text));
        // Reading only as many words as the text has keeps anything further along the line out of
        // the comparison.
        QCOMPARE(pdf->lineAt(margin + 106.4, margin + top, 0.5, text.count(u' ') + 1), text);
        lines << *word;
    }
    // Allows 0.02 mm of rounding in the word boxes reported from the PDF.
    const double tolerance = 0.02;
    for (const PdfWord& line : lines) {
        QVERIFY2(
            line.box.bottom() <= rowBottom + tolerance,
            qPrintable(QStringLiteral("%1 ends at %2 mm").arg(line.text).arg(line.box.bottom())));
        // Never smaller than the smallest size a value is set in.
        QVERIFY(pointSizeFromBox(line, QStringLiteral("Arial"), false) > 6.0 - 0.3);
    }
    // The first line's box must end before the second line's box begins, so the two never overlap.
    if (lines.size() == 2)
        QVERIFY2(lines[0].box.bottom() <= lines[1].box.top() + tolerance,
                 qPrintable(QStringLiteral("the first line ends at %1 mm, the second starts at %2")
                                .arg(lines[0].box.bottom())
                                .arg(lines[1].box.top())));
    // The largest size that fits: half a point more would not.
    if (lines.size() == 2 && !message.isEmpty()) {
        const double size = pointSizeFromBox(lines[0], QStringLiteral("Arial"), false);
        // This scales the box height to half a point larger. For example, a 2.56 mm line at 6.5 pt
        // becomes about 2.76 mm at 7 pt, which is more than the roughly 2.65 mm between the line
        // tops, so 7 pt would overlap.
        const double larger = (lines[0].box.height() / size) * (size + 0.5);
        QVERIFY(lines[0].box.top() + larger > lines[1].box.top());
    }
}

void TestZpmzPage::acknowledgementBlock_data()
{
    // The first three columns are form inputs. The last is the expected text of each printed line,
    // top to bottom, with the words of a line joined by spaces.
    QTest::addColumn<bool>("block");        // CheckBox24
    QTest::addColumn<bool>("date");         // CheckBox23
    QTest::addColumn<QString>("customer");  // Editobj
    QTest::addColumn<QStringList>("lines"); // what prints below the grid's reason line
    QTest::newRow("block and date") << true << true << "Josef Dvořák"
                                    << QStringList{"S průběhem a trvalým označením nových",
                                                   "navrhovaných nebo změněných hranic",
                                                   "byl v terénu seznámen:",
                                                   "Josef Dvořák",
                                                   "Obec: Hluboká nad Vltavou",
                                                   "Datum: 14.3.2007",
                                                   "Zemlar 3.00"};
    QTest::newRow("block without date") << true << false << "Josef Dvořák"
                                        << QStringList{"S průběhem a trvalým označením nových",
                                                       "navrhovaných nebo změněných hranic",
                                                       "byl v terénu seznámen:",
                                                       "Josef Dvořák",
                                                       "Obec: Hluboká nad Vltavou",
                                                       "Datum:",
                                                       "Zemlar 3.00"};
    QTest::newRow("block without customer") << true << true << ""
                                            << QStringList{"S průběhem a trvalým označením nových",
                                                           "navrhovaných nebo změněných hranic",
                                                           "byl v terénu seznámen:",
                                                           "Obec: Hluboká nad Vltavou",
                                                           "Datum: 14.3.2007",
                                                           "Zemlar 3.00"};
    QTest::newRow("no block, date ticked")
        << false << true << "Josef Dvořák" << QStringList{"Zemlar 3.00"};
    QTest::newRow("no block, no date")
        << false << false << "Josef Dvořák" << QStringList{"Zemlar 3.00"};
}

void TestZpmzPage::acknowledgementBlock()
{
    QFETCH(bool, block);
    QFETCH(bool, date);
    QFETCH(QString, customer);
    QFETCH(QStringList, lines);
    ZpmzInputs in = sampleZpmzInputs();
    in.CheckBox24 = block;
    in.CheckBox23 = date;
    in.Editobj = customer;
    const auto pdf = render(in);

    // Everything in the lower part of the page, read line by line from the top.
    QList<PdfWord> words = pdf->wordsIn(QRectF(0, margin + 100, 210, 197));
    // Words whose tops differ by more than 0.05 mm are ordered by top. Words level within that are
    // ordered left to right.
    std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        return qAbs(a.box.top() - b.box.top()) > 0.05 ? a.box.top() < b.box.top()
                                                      : a.box.left() < b.box.left();
    });
    QStringList printed;
    double lineTop = -1;
    for (const PdfWord& word : words) {
        // A word within 0.3 mm of the current line's first top joins that line. This is how
        // "Obec:" and its value, both at 265.6, read as one line.
        if (qAbs(word.box.top() - lineTop) < 0.3 && !printed.isEmpty()) {
            printed.last() += u' ' + word.text;
        } else {
            printed << word.text;
            lineTop = word.box.top();
        }
    }
    // The whole list is compared, so a missing line, an extra line or a wrong order all fail. With
    // no block, only the credit line remains.
    QCOMPARE(printed, lines);
}

void TestZpmzPage::emptyFieldsPrintNothing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("left"); // where its label stands
    QTest::addColumn<double>("top");
    // Clearing the second parcels line must leave its place at 58.2083 mm empty.
    QTest::newRow("Editzdp2") << "Editzdp2" << 106.4 << 58.2083;
    // Clearing ComboBox4 must leave nothing where the region value would stand.
    QTest::newRow("ComboBox4") << "ComboBox4" << 93.9 << 17.2;
}

void TestZpmzPage::emptyFieldsPrintNothing()
{
    QFETCH(QString, field);
    QFETCH(double, left);
    QFETCH(double, top);
    ZpmzInputs in = sampleZpmzInputs();
    if (field == u"Editzdp2")
        in.Editzdp2.clear();
    else
        in.ComboBox4.clear();
    const auto pdf = render(in);

    QVERIFY(pdf->error().isEmpty());
    // Looks for any word starting within 2 mm of the label's place, a wider reach than the
    // default.
    const PdfWord* word = pdf->wordAt(margin + left, margin + top, 2.0);
    QVERIFY2(!word, qPrintable(word ? word->text : QString()));
    // The rest of the page is still there.
    QCOMPARE(pdf->lineAt(margin + 63.0, margin + 15.9), QStringLiteral("Katastrální úřad pro"));
    // The first parcels line still prints, so only the cleared field went missing.
    QCOMPARE(pdf->lineAt(margin + 106.4, margin + 55.5625), QStringLiteral("1234/5, 1234/6"));
}

void TestZpmzPage::fillReplacesEarlierValues()
{
    ZpmzInputs in = sampleZpmzInputs();
    in.Editcgp = QStringLiteral("999/1/2020");
    m_form->fill(in);
    in.Editcgp = QStringLiteral("12/2021");
    in.Editzdp2.clear();
    const auto pdf = render(in);
    // The record number row shows only the new value.
    QCOMPARE(pdf->lineAt(margin + 3.4, margin + 47.1), QStringLiteral("12/2021"));
    // The value from the earlier fill does not appear anywhere on the page.
    QVERIFY(!pdf->allText().contains(QStringLiteral("999/1/2020")));
    // The second parcels line came from the sample in the earlier fill. Once cleared, it must be
    // gone, not kept.
    QVERIFY(!pdf->allText().contains(QStringLiteral("1240/1")));
    // The report title is derived from Editcgp, so it must follow the new value as well.
    QCOMPARE(m_form->QuickRep1.title(), QStringLiteral("ZPMZ 12/2021"));
}

void TestZpmzPage::isOneA4PageOfPdfA2bWithEmbeddedFonts()
{
    // This is the file written by initTestCase, since that first render used the number 1.
    const QString path = m_dir.filePath(QStringLiteral("page1.pdf"));
    QString error;
    const QString info =
        PdfProbe::run(QStringLiteral("pdfinfo"), {path}, &error) +
        PdfProbe::run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Requiring a newline right after the digits accepts a page count of exactly 1, not 10 or 12.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    // The -meta output carries the conformance claim: part 2, level B.
    QVERIFY2(info.contains(QStringLiteral("pdfaid:part=\"2\"")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("pdfaid:conformance=\"B\"")), qPrintable(info));

    const QString fonts = PdfProbe::run(QStringLiteral("pdffonts"), {path}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Skips the two header rows of the font list: the column titles and the dashed line.
    const QStringList rows = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);
    QStringList families;
    for (const QString& row : rows) {
        const QStringList columns = row.simplified().split(u' ');
        // Counted from the end, the object id takes two columns (number and generation). That puts
        // "emb" fifth from last, whatever spaces the type column holds.
        QVERIFY2(columns.size() >= 7, qPrintable(row));
        // name, type (two words), encoding, emb, sub, uni, object id
        QCOMPARE(columns.at(columns.size() - 5), QStringLiteral("yes"));
        // The first column is the font name as stored in the file.
        families << columns.first();
    }
    families.sort();
    // After sorting, the names must equal exactly these four, so a missing font or any extra one
    // fails the test.
    QCOMPARE(families, (QStringList{"LiberationSans", "LiberationSans-Bold", "LiberationSerif",
                                    "LiberationSerif-Bold"}));
}

QTEST_MAIN(TestZpmzPage)
#include "tst_zpmzpage.moc"
