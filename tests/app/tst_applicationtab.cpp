// The tab "Žádost na potvrzení GP" in the assembled program: "Tisk" previews
// the application from the fields, "Vyprázdnit všechna pole" clears the
// application in its order, "Zaměřovatel" copies the surveyor, and the
// check-box rules follow every tick these commands change.
#include "applicationtab.h"
#include "jobcommands.h"
#include "linefile.h"
#include "pdfprobe.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "settingsfile.h"
#include "testfolder.h"
#include "tform1.h"
#include "tform3.h"
#include "tform5.h"
#include "ui_tform1.h"
#include "zemlar.h"

#include <QtTest>

using Kind = Dialogs::Kind;
using Button = Dialogs::Button;

namespace {

const QString logoMissing = QStringLiteral("Soubor s logem nenalezen!");
// Added to each position probed in the saved PDF, so the offsets below are measured from the
// page's margin.
constexpr double margin = 10.0;

// Builds the program at once in the constructor, unlike ProgramStart. A default, null settings
// array writes no zr.ini, while an empty but non-null one writes an empty file.
struct Start
{
    TestFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<Zemlar> zemlar;

    explicit Start(const QByteArray& settings = {})
    {
        folder.copyShippedData();
        if (!settings.isNull())
            folder.write("zr.ini", settings);
        zemlar = std::make_unique<Zemlar>(folder.programFolder(), dialogs);
    }
    Ui::TForm1& ui() { return zemlar->form1().controls(); }
    // The page that form5's report holds after the last click on BitBtn3; tests read it only after
    // that click.
    const ReportPage& applicationPage() { return zemlar->form5().QuickRep1.page(); }
};

// The 31 text fields Clear empties: sections II and III, then the five others.
QList<QLineEdit*> clearedEdits(Ui::TForm1& ui)
{
    return {ui.Editprijmeni,   ui.Editjmeno,    ui.Edittitulpred,     ui.Edittitulza,
            ui.Editnarozeni,   ui.Editulice,    ui.editpsc,           ui.Editcpce,
            ui.Editorient,     ui.Editcastobce, ui.Editobec,          ui.Editposta,
            ui.Editcislo,      ui.Editkontakt,  ui.Editprijmeni2,     ui.Editjmeno2,
            ui.Edittitulpred2, ui.Edittitulza2, ui.Editnarozeni2,     ui.Editulice2,
            ui.Editcpce2,      ui.Editorient2,  ui.Editcastobce2,     ui.Editobec2,
            ui.editpsc2,       ui.Editposta2,   ui.Editdatum,         ui.Editkolek,
            ui.Editpoplatek,   ui.Editdatum2,   ui.Editjmenoaprijmeni};
}

// Index for index with markNames: the box at i is the tick that mark i follows, so both lists must
// keep the same order and the same count of ten.
QList<QCheckBox*> boxesInMarkOrder(Ui::TForm1& ui)
{
    return {ui.CheckBox21, ui.CheckBox5,  ui.CheckBox7,  ui.CheckBox6,  ui.CheckBox8,
            ui.CheckBox9,  ui.CheckBox10, ui.CheckBox11, ui.CheckBox19, ui.CheckBox20};
}

const QStringList markNames{"QRLabel38", "QRLabel39", "QRLabel40", "QRLabel42", "QRLabel41",
                            "QRLabel43", "QRLabel44", "QRLabel45", "QRLabel46", "QRLabel47"};

} // namespace

class TestApplicationTab : public QObject
{
    Q_OBJECT
private slots:
    void clearEmptiesTheApplication_data();
    void clearEmptiesTheApplication();
    void clearThenCloseLeavesThePersonKeysEmpty();
    void printMarksFollowTheTicks_data();
    void printMarksFollowTheTicks();
    void printNeedsNoFieldAndTakesTheZpmzValues();
    void copiesEntryAfterFourteenPrintsSixteen_data();
    void copiesEntryAfterFourteenPrintsSixteen();
    void savedPdfIsNamedAfterThePlan();
    void signatureOffersOnlyAnEmptyAuthorisationNumber_data();
    void signatureOffersOnlyAnEmptyAuthorisationNumber();
    void surveyorButton_data();
    void surveyorButton();
};

void TestApplicationTab::clearEmptiesTheApplication_data()
{
    // Ticks before Clear for CheckBox5, 6, 7, 8, 9, 10, 11, 19, 20, 21, as
    // set one after the other (so the coupling may change CheckBox5 again).
    QTest::addColumn<QList<bool>>("before");
    QTest::addColumn<bool>("saved");
    // Each row lists ticks in the order of the ordered list in the test, not in mark order.
    QTest::newRow("all ticked, job saved")
        << QList<bool>{true, true, true, true, true, true, true, true, true, true} << true;
    QTest::newRow("none ticked") << QList<bool>{false, false, false, false, false,
                                                false, false, false, false, false}
                                 << false;
    QTest::newRow("celý ZPMZ only")
        << QList<bool>{true, false, false, false, false, false, false, false, false, false}
        << false;
    // Ticks CheckBox5, 7, 9 and 21; CheckBox7 unticks CheckBox5, which the test ticks again
    // afterwards.
    QTest::newRow("both electronic choices, address ticked")
        << QList<bool>{true, false, true, false, true, false, true, false, false, true} << true;
}

void TestApplicationTab::clearEmptiesTheApplication()
{
    QFETCH(QList<bool>, before);
    QFETCH(bool, saved);
    Start start;
    auto& ui = start.ui();
    // Fields outside what Clear empties, filled so the test can show that they survive.
    ui.Editcgp->setText("320-857/2007");
    ui.Comboku->setEditText("Nové Město");
    ui.Editkp->setText("Praha");
    ui.Combozam->setEditText("Ing. Jan Novák");
    for (QLineEdit* edit : clearedEdits(ui))
        edit->setText("x");
    ui.Edit1->setText("podepsáno vlastnoručně");
    ui.ComboBox3->setCurrentIndex(16);
    const QList<QCheckBox*> ordered{ui.CheckBox5,  ui.CheckBox6,  ui.CheckBox7,  ui.CheckBox8,
                                    ui.CheckBox9,  ui.CheckBox10, ui.CheckBox11, ui.CheckBox19,
                                    ui.CheckBox20, ui.CheckBox21};
    // Setting ticks one by one lets each tick's coupling act as a user's click would.
    for (int i = 0; i < ordered.size(); ++i)
        ordered[i]->setChecked(before[i]);
    // Where CheckBox7 was ticked after CheckBox5, tick CheckBox5 again: both ticked.
    if (before[0])
        ui.CheckBox5->setChecked(true);
    // Saving first shows that Clear itself makes the job unsaved, not only the edits made before
    // it.
    if (saved) {
        ui.Bitulo->click();
        QVERIFY(start.zemlar->jobs().isSaved());
    }

    // Button5 is the Clear command under test.
    ui.Button5->click();

    for (QLineEdit* edit : clearedEdits(ui))
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
    // Whatever the ticks were, Clear leaves CheckBox6 and CheckBox7 ticked and the rest below
    // unticked, and each caption follows its tick.
    for (QCheckBox* box : {ui.CheckBox6, ui.CheckBox7}) {
        QVERIFY2(box->isChecked(), qPrintable(box->objectName()));
        QCOMPARE(box->text(), QStringLiteral("ANO"));
    }
    for (QCheckBox* box : {ui.CheckBox5, ui.CheckBox8, ui.CheckBox9, ui.CheckBox10, ui.CheckBox11,
                           ui.CheckBox19, ui.CheckBox20}) {
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        QCOMPARE(box->text(), QStringLiteral("NE"));
    }
    // Kept as they were.
    QCOMPARE(ui.CheckBox21->isChecked(), before[9]);
    // CheckBox21 is not reset, and its caption still follows its tick.
    QCOMPARE(ui.CheckBox21->text(), before[9] ? QStringLiteral("ANO") : QStringLiteral("NE"));
    QCOMPARE(ui.ComboBox3->currentIndex(), 16);
    QCOMPARE(ui.Edit1->text(), QStringLiteral("podepsáno vlastnoručně"));
    QCOMPARE(ui.Editcgp->text(), QStringLiteral("320-857/2007"));
    QCOMPARE(ui.Comboku->currentText(), QStringLiteral("Nové Město"));
    QCOMPARE(ui.Editkp->text(), QStringLiteral("Praha"));
    QCOMPARE(ui.Combozam->currentText(), QStringLiteral("Ing. Jan Novák"));
    // Emptied fields are a change of the job that no file holds yet.
    QVERIFY(!start.zemlar->jobs().isSaved());
    VERIFY_DIALOGS(start.dialogs);
}

void TestApplicationTab::clearThenCloseLeavesThePersonKeysEmpty()
{
    QStringList settings{"[ZadostGP]"};
    // Keys are two digits, zero-padded: key 3 writes 03=Údaj 3.
    for (int key = 1; key <= 26; ++key)
        settings << QStringLiteral("%1=Údaj %2").arg(key, 2, 10, QLatin1Char('0')).arg(key);
    Start start(LineFile::joinLines(settings));
    auto& ui = start.ui();
    // Key 01 lands in Editprijmeni and key 26 in Editposta2, so the loaded section reaches both
    // ends of the person fields.
    QCOMPARE(ui.Editprijmeni->text(), QStringLiteral("Údaj 1"));
    QCOMPARE(ui.Editposta2->text(), QStringLiteral("Údaj 26"));

    ui.Button5->click();
    // Clear left unsaved changes, so closing asks; the answer must be queued before close.
    start.dialogs.expect(Dialogs::Kind::Confirmation,
                         QStringLiteral("Zakázka není uložena,uložit?"), Dialogs::Button::No);
    start.zemlar->form1().close();

    SettingsFile written(start.folder.programFolder().settingsFile());
    for (int key = 1; key <= 26; ++key) {
        const QString name = QStringLiteral("%1").arg(key, 2, 10, QLatin1Char('0'));
        // The default tells a missing key from an empty one: each key must be written with an
        // empty value, not dropped.
        QCOMPARE(written.readText(QStringLiteral("ZadostGP"), name, QStringLiteral("missing")),
                 QString());
    }
    VERIFY_DIALOGS(start.dialogs);
}

void TestApplicationTab::printMarksFollowTheTicks_data()
{
    // Clicks on the boxes, in order, starting from the start state (only
    // CheckBox5 ticked); then the marks that print, in mark order
    // (CheckBox21, 5, 7, 6, 8, 9, 10, 11, 19, 20).
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<bool>>("marks");
    // The start state ticks only CheckBox5, so only its mark, the second in mark order, prints.
    QTest::newRow("start state") << QStringList{} << QList<bool>{false, true,  false, false, false,
                                                                 false, false, false, false, false};
    // One click on CheckBox7 ticks it and unticks CheckBox5 through the coupling.
    QTest::newRow("ticking pouze návrh unticks celý ZPMZ")
        << QStringList{"CheckBox7"}
        << QList<bool>{false, false, true, false, false, false, false, false, false, false};
    QTest::newRow("unticking pouze návrh ticks celý ZPMZ")
        << QStringList{"CheckBox7", "CheckBox7"}
        << QList<bool>{false, true, false, false, false, false, false, false, false, false};
    // A direct click on CheckBox5 after CheckBox7 is not undone, so both marks print.
    QTest::newRow("celý ZPMZ ticked again beside pouze návrh: both print")
        << QStringList{"CheckBox7", "CheckBox5"}
        << QList<bool>{false, true, true, false, false, false, false, false, false, false};
    QTest::newRow("every other box")
        << QStringList{"CheckBox21", "CheckBox6",  "CheckBox8",  "CheckBox9",
                       "CheckBox10", "CheckBox11", "CheckBox19", "CheckBox20"}
        << QList<bool>{true, true, false, true, true, true, true, true, true, true};
    // The CheckBox9 click is undone by Clear, while CheckBox21 stays ticked; Clear ticks CheckBox7
    // and CheckBox6, giving marks 1, 3 and 4.
    QTest::newRow("after Clear") << QStringList{"CheckBox21", "CheckBox9", "Button5"}
                                 << QList<bool>{true,  false, true,  true,  false,
                                                false, false, false, false, false};
}

void TestApplicationTab::printMarksFollowTheTicks()
{
    QFETCH(QStringList, clicks);
    QFETCH(QList<bool>, marks);
    Start start;
    auto& ui = start.ui();
    for (const QString& name : clicks) {
        // Looked up by object name so a row can name any button on the form, Button5 included.
        auto* button = start.zemlar->form1().findChild<QAbstractButton*>(name);
        QVERIFY2(button, qPrintable(name));
        button->click();
    }
    // BitBtn3 prints, which fills the application page read below.
    ui.BitBtn3->click();
    const QList<QCheckBox*> boxes = boxesInMarkOrder(ui);
    for (int i = 0; i < markNames.size(); ++i) {
        QVERIFY2(start.applicationPage().label(markNames[i]).enabled == marks[i],
                 qPrintable(markNames[i]));
        // The caption mirrors the tick that the mark follows.
        QCOMPARE(boxes[i]->text(), marks[i] ? QStringLiteral("ANO") : QStringLiteral("NE"));
    }
    VERIFY_DIALOGS(start.dialogs);
}

void TestApplicationTab::printNeedsNoFieldAndTakesTheZpmzValues()
{
    Start start;
    auto& ui = start.ui();
    // Clearing first leaves only the four fields set below filled, so the test shows that the
    // print asks for no other field.
    ui.Button5->click();
    ui.ComboBox4->setEditText("Prahu");
    ui.Editkp->setText("Praha");
    ui.Editcgp->setText("320-857/2007");
    ui.Comboku->setEditText("Nové Město");
    ui.BitBtn3->click();
    QVERIFY(start.zemlar->form3().isVisible());
    const ReportPage& page = start.applicationPage();
    QCOMPARE(page.label("QRLabel13").caption, QStringLiteral("Prahu"));
    QCOMPARE(page.label("QRLabel14").caption, QStringLiteral("Praha"));
    QCOMPARE(page.label("QRLabel2").caption, QStringLiteral("320-857/2007"));
    QCOMPARE(page.label("QRLabel1").caption, QStringLiteral("Nové Město"));
    // This caption prints even though no field was filled for it.
    QCOMPARE(page.label("QRLabel48").caption, QStringLiteral("elektronicky podepsáno"));
    // After Clear these labels print empty instead of stopping the print.
    for (const char* empty : {"QRLabel3", "QRLabel36", "QRLabel31", "QRLabel32", "QRLabel35"})
        QVERIFY2(page.label(empty).caption.isEmpty(), empty);
    // The preview window shows exactly this page.
    QVERIFY(start.zemlar->form3().QRPreview1().QRPrinter());
    // The title joins a fixed prefix with Editcgp, e.g. 320-857/2007 gives the title checked here.
    QCOMPARE(start.zemlar->form3().QRPreview1().QRPrinter()->title(),
             QStringLiteral("Zadost GP 320-857/2007"));
    VERIFY_DIALOGS(start.dialogs);
}

void TestApplicationTab::copiesEntryAfterFourteenPrintsSixteen_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("printed");
    // Index 0 is the empty entry; with -1 nothing is chosen; both print nothing.
    QTest::newRow("empty entry") << 0 << "";
    QTest::newRow("nothing chosen") << -1 << "";
    // Index 15 holds 14, and the entry after it, at index 16, holds 16, so the printed copies skip
    // 15.
    QTest::newRow("index 15") << 15 << "14";
    QTest::newRow("index 16, the entry after 14") << 16 << "16";
    QTest::newRow("last") << 50 << "50";
}

void TestApplicationTab::copiesEntryAfterFourteenPrintsSixteen()
{
    QFETCH(int, index);
    QFETCH(QString, printed);
    Start start;
    start.ui().ComboBox3->setCurrentIndex(index);
    start.ui().BitBtn3->click();
    QCOMPARE(start.applicationPage().label("QRLabel32").caption, printed);
    VERIFY_DIALOGS(start.dialogs);
}

void TestApplicationTab::savedPdfIsNamedAfterThePlan()
{
    Start start;
    auto& ui = start.ui();
    ui.Editcgp->setText("320/857/2007");
    // The territory code and the record number (a box left blank) name the file.
    const QList<QLineEdit*> code{ui.Editcku1, ui.Editcku2, ui.Editcku3,
                                 ui.Editcku4, ui.Editcku5, ui.Editcku6};
    for (int i = 0; i < code.size(); ++i)
        code[i]->setText(QString(QStringLiteral("727598")[i]));
    // Editcz1 is left blank; the file name carries the record number as 00452, so the blank box
    // counts as 0 before 0, 4, 5, 2.
    ui.Editcz2->setText("0");
    ui.Editcz3->setText("4");
    ui.Editcz4->setText("5");
    ui.Editcz5->setText("2");
    ui.ComboBox3->setCurrentIndex(16);
    ui.BitBtn3->click();
    const QString path = start.folder.file("zadost.pdf");
    // The save box is answered with this path, whatever name the program offers.
    start.dialogs.expectSaveFile(path);
    start.zemlar->form3().savePdf();
    VERIFY_DIALOGS(start.dialogs);
    // Exactly one file box is shown, and the name it offers is built from the code and the record
    // number, not from the chosen path.
    QCOMPARE(start.dialogs.fileRequests.size(), 1);
    QCOMPARE(start.dialogs.fileRequests.first().fileName,
             QStringLiteral("727598_ZPMZ_00452_zadost.pdf"));
    const PdfProbe pdf(path);
    QVERIFY2(pdf.error().isEmpty(), qPrintable(pdf.error()));
    // The copies chosen at index 16 print as 16 in the PDF at the same place as on the preview.
    QCOMPARE(pdf.lineAt(margin + 79.1, margin + 202.4), QStringLiteral("16"));
    // The plan number keeps its slashes in the printed text, although it cannot name a file.
    QCOMPARE(pdf.lineAt(margin + 26.7, margin + 72.0), QStringLiteral("320/857/2007"));
}

void TestApplicationTab::surveyorButton_data()
{
    QTest::addColumn<QString>("surveyor");
    QTest::newRow("surveyor") << "Ing. Jan Novák";
    QTest::newRow("empty surveyor empties the field") << "";
}

void TestApplicationTab::surveyorButton()
{
    QFETCH(QString, surveyor);
    Start start;
    auto& ui = start.ui();
    ui.Editjmenoaprijmeni->setText("Josef Dvořák");
    ui.Combozam->setEditText(surveyor);
    // Button1 copies Combozam's text into Editjmenoaprijmeni, overwriting what was there even when
    // that text is empty.
    ui.Button1->click();
    QCOMPARE(ui.Editjmenoaprijmeni->text(), surveyor);
    VERIFY_DIALOGS(start.dialogs);
}

void TestApplicationTab::signatureOffersOnlyAnEmptyAuthorisationNumber_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("offered");
    QTest::newRow("empty") << "" << true;
    // A field of only blanks counts as empty, so the number is still offered.
    QTest::newRow("blanks only") << "  " << true;
    QTest::newRow("filled") << "2456/98" << false;
}

void TestApplicationTab::signatureOffersOnlyAnEmptyAuthorisationNumber()
{
    QFETCH(QString, field);
    QFETCH(bool, offered);
    Start start;
    start.ui().Editcislo->setText(field);
    start.ui().BitBtn3->click();
    // The printer behind the preview carries the signing reason and purpose handed to the
    // signature step.
    const auto printer = start.zemlar->form3().QRPreview1().QRPrinter();
    QVERIFY(printer);
    QCOMPARE(printer->signingReason(), QStringLiteral("Žádost o potvrzení GP"));
    QCOMPARE(bool(printer->signingPurpose().fillAuthorisation), offered);
    if (offered) {
        // Filling it puts the number into the field and previews the page again.
        printer->signingPurpose().fillAuthorisation(QStringLiteral("2345"));
        QCOMPARE(start.ui().Editcislo->text(), QStringLiteral("2345"));
        const auto again = start.zemlar->form3().QRPreview1().QRPrinter();
        QVERIFY(again && again != printer);
        QCOMPARE(again->page().label("QRLabel19").caption, QStringLiteral("2345"));
        // With the field now filled, the new preview no longer offers the number.
        QVERIFY(!again->signingPurpose().fillAuthorisation);
    }
    VERIFY_DIALOGS(start.dialogs);
}

QTEST_MAIN(TestApplicationTab)
#include "tst_applicationtab.moc"
