// The covers controls of the "Desky GP" tab in the assembled program: "Tisk"
// and the printer shift of the A3 covers, from the settings file through the
// arrows, "Původní nastavení" and "Uložit" to the printed page and the next start.
#include "linefile.h"
#include "programstart.h"
#include "reportpreview.h"
#include "tform1.h"
#include "tform3.h"
#include "tform4.h"
#include "tform8.h"
#include "ui_tform1.h"

#include <QtTest>

#include <limits>

namespace {

// Settings keys of section "Posun", in the same order as elements and layout, so index i in all
// three is one element: indices 0 to 13 are the texts, 14 the logo and 15 the logo line.
const QStringList keys{"Text1",  "Text2",  "Text3", "Text4",    "Text5",  "Text6",
                       "Text7",  "Text8",  "Text9", "Text10",   "Text11", "Text12",
                       "Text13", "Text14", "Logo2", "Logo-line"};
// Element names on the printed A3 page; elements[i] is printed at the position stored under
// keys[i].
const QStringList elements{"okres",     "obec",       "kat",          "km",
                           "cgp",       "obj",        "dz",           "QRLabelcgp",
                           "QRMemodz",  "QRLabelkm",  "QRLabelob",    "QRLabelku",
                           "QRLabelkp", "QRLabelobj", "QRImagelogo2", "QRLabel1"};
// Positions in report pixels when section "Posun" holds no usable value for a key.
const QList<int> layout{400, 400, 400, 400, 400, 400, 400, 470,
                        467, 453, 435, 488, 437, 459, 379, 398};

// The layout moved: texts by textMove, the logo and the logo line by logoMove.
QList<int> moved(int textMove, int logoMove)
{
    QList<int> positions = layout;
    for (int i = 0; i < positions.size(); ++i)
        positions[i] += i < 14 ? textMove : logoMove;
    return positions;
}

// Builds the lines that section "Posun" is expected to hold, in keys order; for example, layout
// gives "Text1=400" first and "Logo-line=398" last. positions needs at least as many entries as
// keys.
QStringList posunLines(const QList<int>& positions)
{
    QStringList lines;
    for (int i = 0; i < keys.size(); ++i)
        lines << keys[i] + u'=' + QString::number(positions[i]);
    return lines;
}

} // namespace

// Each slot starts the whole program through ProgramStart and drives it by its widgets, not by
// calling the forms' code.
class TestCoversTab : public QObject
{
    Q_OBJECT
private slots:
    void printerShift_data();
    void printerShift();
    void printNeedsTheCustomer();
    void newEmptiesThePurposeOfTheA3Covers();
    void storingReportsAnUnwritableSettingsFile();
};

void TestCoversTab::printerShift_data()
{
    QTest::addColumn<QStringList>("stored");      // section "Posun" at start; empty: none
    QTest::addColumn<QStringList>("actions");     // on the "Desky GP" tab, in order
    QTest::addColumn<QList<int>>("positions");    // of the 16 elements afterwards, in report pixels
    QTest::addColumn<QStringList>("storedAfter"); // section "Posun" afterwards
    QTest::addColumn<QString>("printed");         // the covers "Tisk" previews
    QTest::addColumn<QString>("cut"); // a field that no longer fits its line when printed

    // Without a section every element stands at its layout position, and nothing is written, so
    // the section stays absent.
    QTest::newRow("no Posun section")
        << QStringList{} << QStringList{} << layout << QStringList{} << "A3"
        << "";
    // Without "logo" (CheckBox2) an arrow moves only the 14 texts. With no "store" nothing reaches
    // the settings file.
    QTest::newRow("step 5 left once without the logo")
        << QStringList{} << QStringList{"step 5", "left"} << moved(-5, 0) << QStringList{} << "A3"
        << "";
    // Three steps of 1 give +3 for all 16 elements. "store" writes every key, and "restart" then
    // reads those values back.
    QTest::newRow("step 1 right three times with the logo, stored, restarted")
        << QStringList{}
        << QStringList{"step 1", "logo", "right", "right", "right", "store", "restart"}
        << moved(3, 3) << posunLines(moved(3, 3)) << "A3"
        << "";
    // Two left steps of 4 with the logo give -8 everywhere. "back" then returns the texts to the
    // layout and Logo2 to 384, but Logo-line keeps its moved 390.
    QTest::newRow("moves, then Původní nastavení")
        << QStringList{} << QStringList{"step 4", "logo", "left", "left", "back"} <<
        [] {
            QList<int> p = layout;
            p[14] = 384;
            p[15] = 398 - 8;
            return p;
        }()
        << QStringList{} << "A3"
        << "";
    // The stored +20 is read at start. "back" resets texts and Logo2 as above, Logo-line stays at
    // 418, and "store" writes exactly that state.
    QTest::newRow("Původní nastavení, stored, restarted") << posunLines(moved(20, 20))
                                                          << QStringList{"back", "store", "restart"}
                                                          <<
        [] {
            QList<int> p = layout;
            p[14] = 384;
            p[15] = 398 + 20;
            return p;
        }() <<
        [] {
            QList<int> p = layout;
            p[14] = 384;
            p[15] = 398 + 20;
            return posunLines(p);
        }() << "A3"
                                                          << "";
    // With CheckBox25 the positions are still read from the settings, but the A4 page uses its own
    // fixed positions, checked below.
    QTest::newRow("tisk na A4 ignores the shift")
        << posunLines(moved(50, -30)) << QStringList{"A4"} << moved(50, -30)
        << posunLines(moved(50, -30)) << "A4"
        << "";
    // A value that is not a plain decimal number is not taken: Text8 keeps 470. The line stays as
    // written because nothing is stored.
    QTest::newRow("Text8 of 0x1D6") << QStringList{"Text8=0x1D6"} << QStringList{} << layout
                                    << QStringList{"Text8=0x1D6"} << "A3"
                                    << "";
    QTest::newRow("Text8 of abc") << QStringList{"Text8=abc"} << QStringList{} << layout
                                  << QStringList{"Text8=abc"} << "A3"
                                  << "";
    // Positions are not held at zero or at the page width: Text1 goes from 3 to -7, and Text12
    // from 5000 to 4990. The far right Text12 is cut when printed, and an information box names
    // the field "Katastrální území".
    QTest::newRow("no bounds: below zero and far right") << QStringList{"Text1=3", "Text12=5000"}
                                                         << QStringList{"step 10", "left"} <<
        [] {
            QList<int> p = moved(-10, 0);
            p[0] = -7;
            p[11] = 4990;
            return p;
        }() << QStringList{"Text1=3", "Text12=5000"} << "A3"
                                                         << "Katastrální území";
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    // Returns p with the listed indices replaced by the given values.
    const auto with = [](QList<int> p, std::initializer_list<std::pair<int, int>> changes) {
        for (const auto& [index, value] : changes)
            p[index] = value;
        return p;
    };
    // The positions stay what zr.ini can hold: an arrow stops at the limit.
    QTest::newRow("right arrow at the upper limit")
        << posunLines(with(layout, {{0, most - 3}, {14, most}, {15, most - 2}}))
        << QStringList{"step 5", "logo", "right", "store"}
        << with(moved(5, 5), {{0, most}, {14, most}, {15, most}})
        << posunLines(with(moved(5, 5), {{0, most}, {14, most}, {15, most}})) << "A3"
        << "";
    // Two left steps of 10 without the logo: Text1 at least+2 stops at least, Text9 at least stays
    // there, the other texts go -20, and the logo and its line stay put.
    QTest::newRow("left arrow at the lower limit")
        << posunLines(with(layout, {{0, least + 2}, {8, least}}))
        << QStringList{"step 10", "left", "left", "store"}
        << with(moved(-20, 0), {{0, least}, {8, least}})
        << posunLines(with(moved(-20, 0), {{0, least}, {8, least}})) << "A3"
        << "";
    // Stored values outside the int range are ignored: those elements use the layout, and their
    // lines are left untouched in the file.
    QTest::newRow("stored beyond the limits: layout positions")
        << QStringList{"Text1=2147483648", "Text2=-2147483649", "Text3=0x100000000"}
        << QStringList{} << layout
        << QStringList{"Text1=2147483648", "Text2=-2147483649", "Text3=0x100000000"} << "A3"
        << "";
    // Negative values survive a store and a restart.
    QTest::newRow("negative positions stored and read back")
        << QStringList{} << QStringList{"step 10", "logo", "left", "store", "restart"}
        << moved(-10, -10) << posunLines(moved(-10, -10)) << "A3"
        << "";
}

void TestCoversTab::printerShift()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, actions);
    QFETCH(QList<int>, positions);
    QFETCH(QStringList, storedAfter);
    QFETCH(QString, printed);
    QFETCH(QString, cut);

    // The "[Posun]" header is added only when the row stores lines, so an empty row starts with no
    // section at all.
    ProgramStart start(stored.isEmpty() ? QStringList{} : QStringList{"[Posun]"} + stored);
    start.expectNoLogos();
    start.run();
    // Actions run in table order against the live widgets, and an unknown word fails the test, so
    // a typo in the data table cannot pass silently.
    for (const QString& action : actions) {
        auto& ui = start.ui();
        if (action.startsWith("step ")) {
            ui.ComboBox2->setCurrentText(action.mid(5));
            // Confirms the combo took the step. A step missing from its list would otherwise leave
            // the previous step in force without notice.
            QCOMPARE(ui.ComboBox2->currentText(), action.mid(5));
        } else if (action == u"left") {
            ui.BitBtn5->click();
        } else if (action == u"right") {
            ui.BitBtn6->click();
        } else if (action == u"logo") {
            ui.CheckBox2->setChecked(true);
        } else if (action == u"back") {
            ui.BitBtn7->click();
        } else if (action == u"store") {
            ui.BitBtn8->click();
        } else if (action == u"restart") {
            // Runs the program again on the same folder, so the positions checked below come from
            // what "store" wrote.
            start.expectNoLogos();
            start.run();
        } else if (action == u"A4") {
            ui.CheckBox25->setChecked(true);
        } else {
            QFAIL(qPrintable("unknown action " + action));
        }
    }
    // form4 is the A3 covers report, and shiftPosition gives the position it holds for a settings
    // key.
    TForm4& a3 = start.zemlar->form4();
    QList<int> actual;
    for (const QString& key : keys)
        actual << a3.shiftPosition(key);
    QCOMPARE(actual, positions);
    QCOMPARE(start.section("Posun"), storedAfter);

    // The printed page puts every element where its position says.
    start.ui().Editobj->setText("Josef Dvořák");
    start.ui().Comboku->setEditText("Kolín");
    // A value shifted past the band's edge is cut there, and the user is told.
    if (!cut.isEmpty())
        start.dialogs.expect(Dialogs::Kind::Information,
                             QStringLiteral("Text pole „%1“ se nevejde do rámečku formuláře a "
                                            "byl zkrácen.")
                                 .arg(cut),
                             Dialogs::Button::Ok);
    start.ui().BitBtn4->click();
    VERIFY_DIALOGS(start.dialogs);
    ReportPage page = start.zemlar->form3().QRPreview1().QRPrinter()->page();
    // The page is A4 exactly when CheckBox25 was set.
    QCOMPARE(page.setup().paper, printed == u"A4" ? Paper::A4 : Paper::A3);
    if (printed == u"A4") {
        // The A4 covers stand at their own positions.
        QCOMPARE(page.geometryOf("okres").left.value(), 3.7);
        QCOMPARE(page.geometryOf("QRImagelogo2").left.value(), 1.1);
        QCOMPARE(page.geometryOf("QRLabel1").left.value(), 3.2);
        return;
    }
    for (int i = 0; i < elements.size(); ++i) {
        // Each report pixel is 25.4/48 of the page's unit, so 400 gives about 211.67.
        const double expected = positions[i] * 25.4 / 48;
        // The tolerance scales with the value because positions near the int limits give results
        // above a billion, where a fixed absolute tolerance would be too tight.
        QVERIFY2(qAbs(page.geometryOf(elements[i]).left.value() - expected) <
                     1e-9 * qMax(1.0, qAbs(expected)),
                 qPrintable(elements[i]));
    }
}

// Printing is refused while Editobj is empty. Once it is filled, the preview shows the typed
// values, and its title carries the number.
void TestCoversTab::printNeedsTheCustomer()
{
    ProgramStart start;
    start.expectNoLogos();
    start.run();
    auto& ui = start.ui();
    ui.Editcgp->setText("320/857/2007");
    ui.Comboku->setEditText("Munice");
    ui.Combodz->setEditText("rozdělení pozemku");
    start.dialogs.expect(Dialogs::Kind::Information,
                         "Nejsou vyplněny všechny údaje! (číslo zpmz-vložit mezery)",
                         Dialogs::Button::Ok, {Dialogs::Button::Ok});
    ui.BitBtn4->click();
    // The refused print opens no preview.
    QVERIFY(!start.zemlar->form3().isVisible());

    ui.Editobj->setText("Josef Dvořák");
    ui.BitBtn4->click();
    QVERIFY(start.zemlar->form3().isVisible());
    const ReportPage& page = start.zemlar->form3().QRPreview1().QRPrinter()->page();
    QCOMPARE(page.label("QRLabelcgp").caption, QStringLiteral("320/857/2007"));
    QCOMPARE(page.label("QRLabelku").caption, QStringLiteral("Munice"));
    QCOMPARE(page.element<TextMemo>("QRMemodz").lines, QStringList{"rozdělení pozemku"});
    QCOMPARE(start.zemlar->form3().QRPreview1().QRPrinter()->title(),
             QStringLiteral("Desky GP 320/857/2007"));
    VERIFY_DIALOGS(start.dialogs);
}

// After a print fills QRMemodz on the A3 report, "Nový" (Bitcis1), with the save question answered
// No, empties both that memo and Editobj.
void TestCoversTab::newEmptiesThePurposeOfTheA3Covers()
{
    ProgramStart start;
    start.expectNoLogos();
    start.run();
    auto& ui = start.ui();
    ui.Editobj->setText("Josef Dvořák");
    ui.Combodz->setEditText("rozdělení pozemku");
    ui.BitBtn4->click();
    QCOMPARE(start.zemlar->form4().QuickRep1.page().element<TextMemo>("QRMemodz").lines,
             QStringList{"rozdělení pozemku"});
    // Unsaved: "Nový" asks first.
    start.dialogs.expect(Dialogs::Kind::Confirmation, "Zakázka není uložena,uložit?",
                         Dialogs::Button::No);
    ui.Bitcis1->click();
    QCOMPARE(start.zemlar->form4().QuickRep1.page().element<TextMemo>("QRMemodz").lines,
             QStringList{});
    QCOMPARE(ui.Editobj->text(), QString());
    VERIFY_DIALOGS(start.dialogs);
}

// When the settings cannot be written, "Uložit" (BitBtn8) shows the system's error with the native
// path, and the position held in memory stays 400.
void TestCoversTab::storingReportsAnUnwritableSettingsFile()
{
    ProgramStart start;
    start.expectNoLogos();
    start.run();
    // A directory under the settings file's name makes the write fail with "Not a regular file".
    QDir(start.folder.path()).mkdir("zr.ini");
    start.dialogs.expect(Dialogs::Kind::Error,
                         QStringLiteral("Unable to write to %1. Not a regular file.")
                             .arg(QDir::toNativeSeparators(start.folder.file("zr.ini"))),
                         Dialogs::Button::Ok);
    start.ui().BitBtn8->click();
    VERIFY_DIALOGS(start.dialogs);
    QCOMPARE(start.zemlar->form4().shiftPosition("Text1"), 400);
}

QTEST_MAIN(TestCoversTab)
#include "tst_coverstab.moc"
