// The print flow of the ZPMZ title page and the report forms' common
// set-up: completeness rule, fill, preview window, hand-over of the page.
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "storedsettings.h"
#include "testfolder.h"
#include "tform2.h"
#include "tform3.h"
#include "tform4.h"
#include "tform5.h"
#include "tform8.h"
#include "zpmzsample.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QtTest>

// Tests the ZPMZ title-page print flow and the page set-up shared by the report forms. Most tests
// build a fresh TestFolder, ScriptedDialogs and TForm3 preview window, and give the window a
// report form. printZpmz then either reports the inputs as incomplete through the dialogs or fills
// TForm2 and shows its page in the window's QRPreview1. Expectations go into the scripted dialogs
// before the call that opens a dialog, and VERIFY_DIALOGS checks them afterwards. The two metatype
// declarations let Paper and Orientation serve as data-table columns.
Q_DECLARE_METATYPE(Paper)
Q_DECLARE_METATYPE(Orientation)

class TestPrintFlow : public QObject
{
    Q_OBJECT

private slots:
    void completenessRule_data();
    void completenessRule();
    void incompleteInputsShowTheMessageAndNoPreview();
    void completeInputsFillAndPreview();
    void previewKeepsThePageAsProduced();
    void anotherPrintReplacesTheShownReport();
    void reportFormsHaveTheirSetUp_data();
    void reportFormsHaveTheirSetUp();
    void orientationChosenInSetUpStaysWithTheReport();
};

// Each row names one control, the value written into it, and the names zpmzMissingFields must
// return; an empty field name leaves the sample inputs untouched.
void TestPrintFlow::completenessRule_data()
{
    QTest::addColumn<QString>("field"); // the control emptied or changed
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("missing");

    // With no field named, completenessRule skips the assignment, so the unchanged sample must
    // come out Complete with nothing missing.
    QTest::newRow("all filled") << ""
                                << "" << QStringList{};
    // Every required control on its own.
    for (const char* required :
         {"Editcku1", "Editcku2", "Editcku3",    "Editcku4",        "Editcku5", "Editcku6",
          "Editcz1",  "Editcz2",  "Editcz3",     "Editcz4",         "Editcz5",  "Editzdp",
          "Editcgp",  "Combodz",  "Editrok",     "ComboKM",         "Combozam", "Comboob",
          "Comboku",  "Editkp",   "Editovereni", "Editdatumovereni"})
        QTest::newRow(required) << required << "" << QStringList{QString::fromLatin1(required)};
    // Not required.
    QTest::newRow("ComboBox4 empty") << "ComboBox4"
                                     << "" << QStringList{};
    QTest::newRow("Editzdp2 empty") << "Editzdp2"
                                    << "" << QStringList{};
    QTest::newRow("Editobj empty") << "Editobj"
                                   << "" << QStringList{};
    // A space counts as filled: a short record number is padded with spaces.
    QTest::newRow("record box holds a space") << "Editcz5"
                                              << " " << QStringList{};
    QTest::newRow("GP number of spaces") << "Editcgp"
                                         << "   " << QStringList{};
}

// The test overwrites one control of the sample inputs and checks both the missing list and the
// verdict, which must agree: Incomplete exactly when the list is non-empty.
void TestPrintFlow::completenessRule()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, missing);
    ZpmzInputs in = sampleZpmzInputs();
    // fields and names are parallel arrays: the pointer at index i belongs to the name at index i,
    // so indexOf finds the member to overwrite; a new control goes into both at the same place.
    QString* fields[] = {
        &in.Editcku1,    &in.Editcku2,         &in.Editcku3,  &in.Editcku4, &in.Editcku5,
        &in.Editcku6,    &in.Editcz1,          &in.Editcz2,   &in.Editcz3,  &in.Editcz4,
        &in.Editcz5,     &in.Editzdp,          &in.Editcgp,   &in.Combodz,  &in.Editrok,
        &in.ComboKM,     &in.Combozam,         &in.Comboob,   &in.Comboku,  &in.Editkp,
        &in.Editovereni, &in.Editdatumovereni, &in.ComboBox4, &in.Editzdp2, &in.Editobj};
    const QStringList names{"Editcku1",    "Editcku2",         "Editcku3",  "Editcku4", "Editcku5",
                            "Editcku6",    "Editcz1",          "Editcz2",   "Editcz3",  "Editcz4",
                            "Editcz5",     "Editzdp",          "Editcgp",   "Combodz",  "Editrok",
                            "ComboKM",     "Combozam",         "Comboob",   "Comboku",  "Editkp",
                            "Editovereni", "Editdatumovereni", "ComboBox4", "Editzdp2", "Editobj"};
    if (!field.isEmpty()) {
        // A name absent from the list would make indexOf return -1, so the test stops here first.
        QVERIFY(names.contains(field));
        *fields[names.indexOf(field)] = value;
    }
    // QStringList comparison is order-sensitive, so an emptied required control must be reported
    // as its single name.
    QCOMPARE(zpmzMissingFields(in), missing);
    QCOMPARE(zpmzCompleteness(in),
             missing.isEmpty() ? Completeness::Complete : Completeness::Incomplete);
}

// An empty Editcz5 makes the inputs incomplete. The flow must show one information message
// answered with OK, return Incomplete, keep the window hidden and hand no printer to QRPreview1.
void TestPrintFlow::incompleteInputsShowTheMessageAndNoPreview()
{
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm3 window(dialogs, folder.programFolder());
    TForm2 form(window);
    ZpmzInputs in = sampleZpmzInputs();
    in.Editcz5.clear();

    // The expectation is set before printZpmz so the scripted dialogs can answer the message it
    // shows with OK.
    dialogs.expect(Dialogs::Kind::Information,
                   QStringLiteral("Nejsou vyplněny všechny údaje! (číslo zpmz-vložit mezery)"),
                   Dialogs::Button::Ok, {Dialogs::Button::Ok});
    QCOMPARE(printZpmz(in, form, dialogs), ZpmzPrintResult::Incomplete);
    VERIFY_DIALOGS(dialogs);
    QVERIFY(!window.isVisible());
    QVERIFY(!window.QRPreview1().QRPrinter());
    // The report form is left as it was.
    QCOMPARE(form.QuickRep1.page().label(QStringLiteral("QRLabelcgp")).caption, QString());
}

// With complete sample inputs no dialog is expected. The window opens showing a page titled with
// the sample's GP number 320/857/2007 and the ku combo's text in QRLabelku.
void TestPrintFlow::completeInputsFillAndPreview()
{
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm3 window(dialogs, folder.programFolder());
    TForm2 form(window);

    QCOMPARE(printZpmz(sampleZpmzInputs(), form, dialogs), ZpmzPrintResult::Previewed);
    VERIFY_DIALOGS(dialogs);
    QVERIFY(window.isVisible());
    const auto& shown = window.QRPreview1().QRPrinter();
    QVERIFY(shown);
    QCOMPARE(shown->title(), QStringLiteral("ZPMZ 320/857/2007"));
    QCOMPARE(shown->page().label(QStringLiteral("QRLabelku")).caption, QStringLiteral("Munice"));
    // The addresses are compared, so the shown printer must use the very settings object held by
    // TForm2's QuickRep1.
    QCOMPARE(&shown->settings(), form.QuickRep1.printerSettings().get());
    // The logo is a copy taken at this print.
    const auto& logo = shown->page().element<Picture>(QStringLiteral("QRImagelogo"));
    QCOMPARE(logo.image, sampleLogo());
}

// The preview keeps its own page. Refilling the form after the first print leaves the shown
// QRLabelcgp at 320/857/2007, and only a second printZpmz brings in 1/2030.
void TestPrintFlow::previewKeepsThePageAsProduced()
{
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm3 window(dialogs, folder.programFolder());
    TForm2 form(window);
    printZpmz(sampleZpmzInputs(), form, dialogs);

    ZpmzInputs other = sampleZpmzInputs();
    other.Editcgp = QStringLiteral("1/2030");
    form.fill(other);
    QCOMPARE(window.QRPreview1().QRPrinter()->page().label(QStringLiteral("QRLabelcgp")).caption,
             QStringLiteral("320/857/2007"));

    QCOMPARE(printZpmz(other, form, dialogs), ZpmzPrintResult::Previewed);
    QCOMPARE(window.QRPreview1().QRPrinter()->page().label(QStringLiteral("QRLabelcgp")).caption,
             QStringLiteral("1/2030"));
}

// Both forms share one TForm3 window. TForm5's showPreview replaces the ZPMZ page: TForm5's credit
// QRLabel18 appears, TForm2's QRLabelcgp is gone, and the settings object is TForm5's.
void TestPrintFlow::anotherPrintReplacesTheShownReport()
{
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm3 window(dialogs, folder.programFolder());
    TForm2 form2(window);
    TForm5 form5(window);
    printZpmz(sampleZpmzInputs(), form2, dialogs);
    QVERIFY(window.isVisible());

    form5.showPreview();
    QVERIFY(window.isVisible());
    const auto& shown = window.QRPreview1().QRPrinter();
    QVERIFY(shown->page().contains(QStringLiteral("QRLabel18")));
    QVERIFY(!shown->page().contains(QStringLiteral("QRLabelcgp")));
    QCOMPARE(&shown->settings(), form5.QuickRep1.printerSettings().get());
}

// One row per report form gives its paper, orientation, margins, band size, zoom, and the credit
// label with its top-left position. For TForm2 on A4 (210 × 297 mm), 10 + 190.0 + 10 fills the
// width and 10 + 283.9 = 293.9 stays under 297.
void TestPrintFlow::reportFormsHaveTheirSetUp_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<Paper>("paper");
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<QList<double>>("margins"); // top, bottom, left, right
    QTest::addColumn<QSizeF>("band");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QPointF>("creditAt");

    QTest::newRow("TForm2") << 2 << Paper::A4 << Orientation::Portrait
                            << QList<double>{10, 10, 10, 10} << QSizeF(190.0, 283.9) << 100
                            << "QRLabel1" << QPointF(164.0, 277.3);
    QTest::newRow("TForm4") << 4 << Paper::A3 << Orientation::Landscape
                            << QList<double>{10, 10, 10, 10} << QSizeF(400.1, 276.8) << 50
                            << "QRLabel2" << QPointF(364.1, 272.0);
    QTest::newRow("TForm5") << 5 << Paper::A4 << Orientation::Portrait
                            << QList<double>{10, 10, 10, 10} << QSizeF(190.0, 278.1) << 100
                            << "QRLabel18" << QPointF(163.8, 273.3);
    QTest::newRow("TForm8") << 8 << Paper::A4 << Orientation::Portrait
                            << QList<double>{10, 10, 2, 10} << QSizeF(197.9, 276.8) << 50
                            << "QRLabel2" << QPointF(165.1, 272.0);
}

// The test builds the form chosen by the row and checks QuickRep1's page set-up against the row.
// It then checks the credit label: its position, the caption "Zemlar 3.00" in Arial size 5, opaque
// and auto-sized.
void TestPrintFlow::reportFormsHaveTheirSetUp()
{
    QFETCH(int, form);
    QFETCH(Paper, paper);
    QFETCH(Orientation, orientation);
    QFETCH(QList<double>, margins);
    QFETCH(QSizeF, band);
    QFETCH(int, zoom);
    QFETCH(QString, credit);
    QFETCH(QPointF, creditAt);

    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm3 window(dialogs, folder.programFolder());
    std::unique_ptr<ReportForm> reportForm;
    // Any number other than 2, 4 or 5 builds a TForm8; the table uses only 8 there. Only TForm4
    // takes a StoredSettings, here default-constructed.
    switch (form) {
    case 2:
        reportForm = std::make_unique<TForm2>(window);
        break;
    case 4:
        reportForm = std::make_unique<TForm4>(window, StoredSettings());
        break;
    case 5:
        reportForm = std::make_unique<TForm5>(window);
        break;
    default:
        reportForm = std::make_unique<TForm8>(window);
        break;
    }
    const ReportPage& page = reportForm->QuickRep1.page();
    const PageSetup& setup = page.setup();
    QCOMPARE(setup.paper, paper);
    QCOMPARE(setup.orientation, orientation);
    // The four margins are listed in the column's order (top, bottom, left, right) so one list
    // comparison covers them.
    QCOMPARE((QList<double>{setup.margins.top.value(), setup.margins.bottom.value(),
                            setup.margins.left.value(), setup.margins.right.value()}),
             margins);
    QCOMPARE(QSizeF(setup.band.width.value(), setup.band.height.value()), band);
    QCOMPARE(setup.zoom, zoom);

    const TextLabel& label = page.label(credit);
    QCOMPARE(QPointF(label.geometry.left.value(), label.geometry.top.value()), creditAt);
    QCOMPARE(label.caption, QStringLiteral("Zemlar 3.00"));
    QCOMPARE(label.font, (TextFont{QStringLiteral("Arial"), 5}));
    QVERIFY(!label.transparent);
    QVERIFY(label.autoSize);

    // The band fits on the paper: each page prints as one page.
    const RectMm bandOnPaper = setup.bandRect();
    // For TForm4 on A3 landscape (420 mm wide), a 10 mm margin plus the 400.1 mm band reaches
    // 410.1, inside the paper.
    QVERIFY(bandOnPaper.right() <= setup.paperSize().width);
    QVERIFY(bandOnPaper.bottom() <= setup.paperSize().height);
}

// Landscape chosen in printer set-up must land in TForm2's own printer settings, so a later print
// shows the page in landscape though the form starts out portrait.
void TestPrintFlow::orientationChosenInSetUpStaysWithTheReport()
{
    TestFolder folder;
    ScriptedDialogs dialogs;
    TForm3 window(dialogs, folder.programFolder());
    TForm2 form(window);
    printZpmz(sampleZpmzInputs(), form, dialogs);

    // The scripted modal acts as the user: it sets landscape on the print dialog's printer,
    // accepts, and returns the result, which accept() has made QDialog::Accepted.
    dialogs.expectModal([](QDialog& dialog) {
        // What the orientation control of the printer properties does.
        static_cast<QPrintDialog&>(dialog).printer()->setPageOrientation(QPageLayout::Landscape);
        dialog.accept();
        return dialog.result();
    });
    window.setUpPrinter();
    VERIFY_DIALOGS(dialogs);
    QCOMPARE(form.QuickRep1.printerSettings()->orientation(), Orientation::Landscape);
    // A second print is needed because the preview keeps the page it was given; only a new page
    // picks up the changed orientation.
    printZpmz(sampleZpmzInputs(), form, dialogs);
    QCOMPARE(window.QRPreview1().QRPrinter()->page().setup().orientation, Orientation::Landscape);
}

// QTEST_MAIN creates the application and runs the private slots in order, feeding each _data
// slot's rows to the test of the same name.
QTEST_MAIN(TestPrintFlow)
#include "tst_printflow.moc"
