/*
 * Checks JobForm, which carries a job between the main window's fields and the 67 lines of a job
 * file. Each test builds a Window with a scratch folder, scripted dialogs, the main window from
 * JobFixture, and a JobForm given the window's job parts and a restore callback. The callback
 * records the three region combo texts it finds and can be made to throw. apply() turns raw bytes
 * into JobFile::Lines and reports an ApplyResult, and compose() produces the lines back. The
 * checks cover line-to-field mapping, a round trip through a file, applies that stop at a bad
 * copies or date line, and when the region restore runs and what its failure does.
 */
#include "commanderror.h"
#include "jobfixture.h"
#include "jobform.h"
#include "linefile.h"
#include "mainwindowparts.h"
#include "regionlookup.h"
#include "scripteddialogs.h"
#include "testfolder.h"
#include "tform1.h"
#include "ui_tform1.h"

#include <QtTest>

using JobFixture::fieldLine;
using JobFixture::fieldNames;
using Result = JobForm::ApplyResult;

// Registering the enum lets ApplyResult serve as a QTest data column in apply_data.
Q_DECLARE_METATYPE(JobForm::ApplyResult)

namespace {

// A main window with the job operations on it; the region lists are stood in
// for by a record of what the restore saw.
struct Window
{
    // Members initialise top to bottom: form is built from folder and dialogs, and job from form,
    // so this order must be kept. Destruction runs in reverse, so job goes before the window it
    // refers to.
    TestFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form = JobFixture::mainWindow(folder, dialogs);
    QStringList restoresSaw; // ComboBox4, Comboku and Comboob texts at each restore
    // When set, this is called after the texts are recorded, so a test can make the restore throw
    // after it has been seen to run.
    std::function<void()> restoreFailure;
    // The restore step stores "ComboBox4|Comboku|Comboob" as one string each time it runs. A test
    // can then check both how often it ran and which texts were already in place at that moment.
    JobForm job{MainWindowParts::jobWindowOf(*form), [this] {
                    Ui::TForm1& ui = form->controls();
                    restoresSaw << ui.ComboBox4->currentText() + u'|' + ui.Comboku->currentText() +
                                       u'|' + ui.Comboob->currentText();
                    if (restoreFailure)
                        restoreFailure();
                }};

    Ui::TForm1& ui() { return form->controls(); }
    // Bytes are split the way a file read would split them, so rows can feed CRLF, LF-only,
    // CR-only or truncated content.
    Result apply(const QByteArray& bytes)
    {
        return job.apply(JobFile::Lines(LineFile::splitLines(bytes)));
    }
};

// n is a 1-based file line number, so withLine(sample, 22, "abc") replaces index 21 of a copy,
// since the list is taken by value.
QByteArray withLine(QStringList lines, int n, const QString& value)
{
    lines[n - 1] = value;
    return LineFile::joinLines(lines);
}

QByteArray firstLines(int count)
{
    // A truncated job file made of the first count sample lines; lines after it read as empty.
    return LineFile::joinLines(JobFixture::sampleLines().mid(0, count));
}

// The nine restored boxes in the order CheckBox5, 6, 7, 8, 9, 10, 11, 19, 20.
QList<QCheckBox*> yesNoBoxes(Ui::TForm1& ui)
{
    return {ui.CheckBox5,  ui.CheckBox6,  ui.CheckBox7,  ui.CheckBox8, ui.CheckBox9,
            ui.CheckBox10, ui.CheckBox11, ui.CheckBox19, ui.CheckBox20};
}

// "x" for a ticked box and "." for an unticked one.
QString ticks(Ui::TForm1& ui)
{
    // For example ".xx.x.x.." means CheckBox6, 7, 9 and 11 are ticked.
    QString marks;
    for (QCheckBox* box : yesNoBoxes(ui))
        marks += box->isChecked() ? u'x' : u'.';
    return marks;
}

QString captions(Ui::TForm1& ui)
{
    QStringList texts;
    for (QCheckBox* box : yesNoBoxes(ui))
        texts << box->text();
    // Nine empty captions join to eight commas, which is how the 22-line row expects them.
    return texts.join(u',');
}

} // namespace

class TestJobForm : public QObject
{
    Q_OBJECT
private slots:
    void copiesListOfTheFormIsTheFilesList();
    void everyLineBelongsToItsField_data();
    void everyLineBelongsToItsField();
    void writtenAndReadBackRestoresEveryField();
    void apply_data();
    void apply();
    void restoredCombosRunNoLookups();
    void regionRestoreFailureIsNoFailureOfTheApply();
    void regionListsFollowTheRestoredRegion();
};

void TestJobForm::copiesListOfTheFormIsTheFilesList()
{
    Window window;
    QStringList items;
    for (int i = 0; i < window.ui().ComboBox3->count(); ++i)
        items << window.ui().ComboBox3->itemText(i);
    // The form's copies combo must offer exactly the file's entries, otherwise a stored index
    // would select a different number.
    QCOMPARE(items, JobFile::copiesEntries());
}

void TestJobForm::everyLineBelongsToItsField_data()
{
    QTest::addColumn<int>("line");
    // One row per field, named by its line number and field name, so a failure points at the line.
    for (int n = 1; n <= fieldNames().size(); ++n)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(n).arg(fieldNames().at(n - 1)))) << n;
}

// One line carries a mark that no other line has; only its own field may get it,
// and only its field's mark may come out on that line.
void TestJobForm::everyLineBelongsToItsField()
{
    QFETCH(int, line);
    const QString name = fieldNames().at(line - 1);
    // Plain lines: empty texts, no copies chosen, "NE" boxes, a date.
    QStringList plain;
    // The plain lines hold a value each field accepts: "0" for the copies index, "NE" for every
    // box and a valid date for the date field.
    for (const QString& field : fieldNames()) {
        if (field == QStringLiteral("ComboBox3"))
            plain << QStringLiteral("0");
        else if (field.startsWith(QStringLiteral("CheckBox")))
            plain << QStringLiteral("NE");
        else if (field == QStringLiteral("DateTimePicker1"))
            plain << QStringLiteral("1.1.2014");
        else
            plain << QString();
    }
    // The mark depends on the field kind: a valid index, "ANO" for a box, a leap day for the date,
    // and otherwise a text that no plain line holds.
    QString mark = QStringLiteral("Ř");
    if (name == QStringLiteral("ComboBox3"))
        mark = QStringLiteral("37");
    else if (name.startsWith(QStringLiteral("CheckBox")))
        mark = QStringLiteral("ANO");
    else if (name == QStringLiteral("DateTimePicker1"))
        mark = QStringLiteral("29.2.2008");

    Window window;
    // Reading half: a file with the mark on this line only, after which only this line's field may
    // read back as the mark.
    QCOMPARE(window.apply(withLine(plain, line, mark)), Result::Applied);
    for (int n = 1; n <= fieldNames().size(); ++n) {
        // fieldLine gives the field's value as it would be written on its line.
        const QString value = fieldLine(*window.form, fieldNames().at(n - 1));
        QVERIFY2(n == line ? value == mark : value != mark,
                 qPrintable(QStringLiteral("%1 holds \"%2\"").arg(fieldNames().at(n - 1), value)));
    }

    // Writing half: the window is reset from the plain lines, only this field is set to the mark,
    // and then only this line of the 67 composed ones may hold it.
    QCOMPARE(window.apply(LineFile::joinLines(plain)), Result::Applied);
    JobFixture::setField(*window.form, name, mark);
    const QStringList written = window.job.compose().all();
    QCOMPARE(written.size(), 67);
    for (int n = 1; n <= written.size(); ++n)
        QVERIFY2(n == line ? written.at(n - 1) == mark : written.at(n - 1) != mark,
                 qPrintable(QStringLiteral("line %1 holds \"%2\"").arg(n).arg(written.at(n - 1))));
}

void TestJobForm::writtenAndReadBackRestoresEveryField()
{
    const QStringList sample = JobFixture::sampleLines();
    Window writing;
    JobFixture::setFields(*writing.form, sample);
    const QString path = writing.folder.file("job.zpm");
    writing.job.compose().write(path);

    Window reading;
    // Something in every field first, so nothing passes by being left alone.
    QStringList other;
    for (int n = 1; n <= 67; ++n)
        other << (n == 22 ? QStringLiteral("3") : n == 67 ? QStringLiteral("2.2.2002") : "x");
    QCOMPARE(reading.apply(LineFile::joinLines(other)), Result::Applied);

    // Reads back the file the first window wrote.
    QCOMPARE(reading.job.apply(JobFile::Lines::load(path)), Result::Applied);
    for (int n = 1; n <= 67; ++n)
        QCOMPARE(fieldLine(*reading.form, fieldNames().at(n - 1)), sample.at(n - 1));
    Ui::TForm1& ui = reading.ui();
    // Index 10 shows "9", because index n up to 15 holds n-1.
    QCOMPARE(ui.ComboBox3->currentIndex(), 10);
    QCOMPARE(ui.ComboBox3->currentText(), QStringLiteral("9"));
    QCOMPARE(ticks(ui), ticks(writing.ui()));
    QCOMPARE(ui.Editcgp->text(), QStringLiteral("320-857/2007"));
    VERIFY_DIALOGS(writing.dialogs);
    VERIFY_DIALOGS(reading.dialogs);
}

void TestJobForm::apply_data()
{
    const QStringList sample = JobFixture::sampleLines();
    const QByteArray complete = LineFile::joinLines(sample);
    // joinLines uses CRLF, as the replacements show, so these two copies give the same content
    // with LF-only and CR-only endings.
    QByteArray lfOnly = complete;
    lfOnly.replace("\r\n", "\n");
    QByteArray crOnly = complete;
    crOnly.replace("\r\n", "\r");

    // Before each apply: Editcgp and Editzdp2 hold "před", ComboBox3 index 7
    // ("6"), the covers date 1.1.2014, the third tab is shown, and the boxes
    // are as at start: CheckBox5 ticked with "ANO", the others "NE".
    const QString startCaptions = QStringLiteral("ANO,NE,NE,NE,NE,NE,NE,NE,NE");
    // The captions and ticks the sample's yes/no lines produce once an apply completes.
    const QString sampleCaptions = QStringLiteral("NE,ANO,ANO,NE,ANO,NE,ANO,NE,NE");
    const QString sampleTicks = QStringLiteral(".xx.x.x..");
    const QDate sampleDate(2007, 3, 9);
    const QDate startDate(2014, 1, 1); // the date the window holds before the apply
    const QString region = QStringLiteral("Vysočinu");

    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Result>("result");
    QTest::addColumn<QString>("gpNumber");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QString>("copiesText");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("parcels2");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<QString>("captions");

    // Every row built here must end with the full sample state.
    auto applied = [&](const char* name, const QByteArray& bytes) -> QTestData& {
        return QTest::newRow(name)
               << bytes << Result::Applied << "320-857/2007" << 10 << "9" << region << "  a 127 "
               << sampleDate << sampleTicks << sampleCaptions;
    };
    applied("complete, GP number keeps its slash", complete);
    // Lines after the 67th are ignored, including a second date.
    applied("more than 67 lines", complete + "navíc\r\n1.1.1999\r\n");
    applied("LF only", lfOnly);
    applied("CR only", crOnly);

    QTest::newRow("66 lines: no date, nothing after it")
        << firstLines(66) << Result::DateNotValid << "320-857/2007" << 10 << "9" << region
        << "  a 127 " << startDate << "x........" << sampleCaptions;
    QTest::newRow("22 lines: the rest empty")
        << firstLines(22) << Result::DateNotValid << "320-857/2007" << 10 << "9"
        << ""
        << "" << startDate << "x........"
        << ",,,,,,,,";
    QTest::newRow("21 lines: stops at the copies")
        << firstLines(21) << Result::CopiesNotANumber << "320-857/2007" << 7 << "6"
        << ""
        << "před" << startDate << "x........" << startCaptions;
    // Even an empty file overwrites the GP number with its empty first line before the copies line
    // stops the apply.
    QTest::newRow("empty file") << QByteArray() << Result::CopiesNotANumber << "" << 7 << "6"
                                << ""
                                << "před" << startDate << "x........" << startCaptions;

    struct Copies
    {
        const char* line;
        int index;
        const char* text;
    };
    // Any parsed index is accepted, even one out of range: "51" selects nothing (-1) and still
    // counts as Applied, while "15" shows "14".
    for (const Copies& copies : {Copies{"15", 15, "14"}, Copies{"16", 16, "16"}, Copies{"0", 0, ""},
                                 Copies{"-1", -1, ""}, Copies{"51", -1, ""}}) {
        QTest::addRow("copies line %s", copies.line)
            << withLine(sample, 22, copies.line) << Result::Applied << "320-857/2007"
            << copies.index << copies.text << region << "  a 127 " << sampleDate << sampleTicks
            << sampleCaptions;
    }
    QTest::newRow("copies line abc")
        << withLine(sample, 22, "abc") << Result::CopiesNotANumber << "320-857/2007" << 7 << "6"
        << ""
        << "před" << startDate << "x........" << startCaptions;

    // Lines 23, 24, 25 and 60: CheckBox5, CheckBox6, CheckBox7 and CheckBox8.
    auto yesNo = [&](const char* name, const QString& box5, const QString& box6,
                     const QString& box7, const QString& box8, const char* ticks,
                     const QString& captions) {
        QStringList lines = sample;
        lines[22] = box5;
        lines[23] = box6;
        lines[24] = box7;
        lines[59] = box8;
        QTest::newRow(name) << LineFile::joinLines(lines) << Result::Applied << "320-857/2007" << 10
                            << "9" << region << "  a 127 " << sampleDate << ticks << captions;
    };
    yesNo("ANO for CheckBox5 and CheckBox7: the coupling unticks CheckBox5", "ANO", "NE", "ANO",
          "NE", "..x.x.x..", "NE,NE,ANO,NE,ANO,NE,ANO,NE,NE");
    yesNo("NE for CheckBox5 and CheckBox7", "NE", "NE", "NE", "NE", "....x.x..",
          "NE,NE,NE,NE,ANO,NE,ANO,NE,NE");
    // "ne" and an empty line tick CheckBox6 and CheckBox8, and both show the caption "ANO".
    yesNo("lower-case ne and an empty line tick", "NE", "ne", "ANO", "", ".xxxx.x..",
          "NE,ANO,ANO,ANO,ANO,NE,ANO,NE,NE");
    // CheckBox5 starts ticked; "ne" keeps it ticked, and its caption shows "ne" as the line has
    // it.
    yesNo("a box already ticked keeps an odd caption", "ne", "NE", "NE", "NE", "x...x.x..",
          "ne,NE,NE,NE,ANO,NE,ANO,NE,NE");

    // A region text that names no region is still applied as typed and does not fail the apply.
    QTest::newRow("a region text that names no region")
        << withLine(sample, 26, "Nikde") << Result::Applied << "320-857/2007" << 10 << "9"
        << "Nikde"
        << "  a 127 " << sampleDate << sampleTicks << sampleCaptions;
}

void TestJobForm::apply()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Result, result);
    QFETCH(QString, gpNumber);
    QFETCH(int, copies);
    QFETCH(QString, copiesText);
    QFETCH(QString, region);
    QFETCH(QString, parcels2);
    QFETCH(QDate, date);
    QFETCH(QString, ticks);
    QFETCH(QString, captions);

    Window window;
    Ui::TForm1& ui = window.ui();
    // The start state differs from the sample in each checked field, so a field the apply does not
    // touch is caught.
    ui.Editcgp->setText(QStringLiteral("před"));
    ui.DateTimePicker1->setDate(QDate(2014, 1, 1));
    ui.Editzdp2->setText(QStringLiteral("před"));
    ui.ComboBox3->setCurrentIndex(7);
    ui.PageControl1->setCurrentWidget(ui.TabSheet3);

    QCOMPARE(window.apply(bytes), result);
    QCOMPARE(ui.Editcgp->text(), gpNumber);
    QCOMPARE(ui.ComboBox3->currentIndex(), copies);
    QCOMPARE(ui.ComboBox3->currentText(), copiesText);
    QCOMPARE(ui.ComboBox4->currentText(), region);
    QCOMPARE(ui.Editzdp2->text(), parcels2);
    QCOMPARE(ui.DateTimePicker1->date(), date);
    QCOMPARE(::ticks(ui), ticks);
    QCOMPARE(::captions(ui), captions);

    // The region lists, the ticks and the tab follow only a complete apply,
    // and the lists are restored after every text is back.
    const bool applied = result == Result::Applied;
    // The restore runs exactly once on a complete apply and never otherwise. Its recorded
    // ComboBox4 text equals the restored region, which shows it ran after the texts were set.
    QCOMPARE(window.restoresSaw, applied ? QStringList{region + u'|' + ui.Comboku->currentText() +
                                                       u'|' + ui.Comboob->currentText()}
                                         : QStringList{});
    // Only a complete apply switches to the first tab; a stopped one leaves the third tab shown.
    QCOMPARE(ui.PageControl1->currentWidget(), applied ? ui.TabSheet1 : ui.TabSheet3);
    if (applied)
        QCOMPARE(ui.Comboku->currentText(), JobFixture::sampleLines().at(18));
    VERIFY_DIALOGS(window.dialogs);
}

void TestJobForm::restoredCombosRunNoLookups()
{
    Window window;
    Ui::TForm1& ui = window.ui();
    ui.Comboku->addItems({"Bohdalov", "Nové Veselí"});
    int textSignals = 0;
    for (QComboBox* combo : {ui.Comboku, ui.Comboob, ui.ComboBox4}) {
        // Any text or index change signal from the three region combos is counted. Zero means the
        // restore set their texts without notifying anything connected to them.
        connect(combo, &QComboBox::editTextChanged, this, [&] { ++textSignals; });
        connect(combo, &QComboBox::currentTextChanged, this, [&] { ++textSignals; });
        connect(combo, &QComboBox::currentIndexChanged, this, [&] { ++textSignals; });
    }
    QCOMPARE(window.apply(JobFixture::sampleBytes()), Result::Applied);
    QCOMPARE(textSignals, 0);
    // The two items added before stay, and the current text comes from the file even though it
    // matches an existing item.
    QCOMPARE(ui.Comboku->count(), 2);
    QCOMPARE(ui.Comboku->currentText(), QStringLiteral("Nové Veselí"));
    // The territory number boxes keep the lines of the file.
    const QStringList sample = JobFixture::sampleLines();
    QCOMPARE(ui.Editcku1->text() + ui.Editcku2->text() + ui.Editcku3->text() + ui.Editcku4->text() +
                 ui.Editcku5->text() + ui.Editcku6->text(),
             sample.mid(0, 6).join(QString()));
}

void TestJobForm::regionRestoreFailureIsNoFailureOfTheApply()
{
    Window window;
    window.restoreFailure = [] {
        // The restore throws after it has been recorded.
        throw CommandError(QStringLiteral("Cannot open file \"cisla/x.txt\". No such file"));
    };
    Ui::TForm1& ui = window.ui();
    ui.PageControl1->setCurrentWidget(ui.TabSheet2);
    // The thrown CommandError does not change the result, and the ticks and the first tab still
    // follow the complete apply.
    QCOMPARE(window.apply(JobFixture::sampleBytes()), Result::Applied);
    QCOMPARE(window.restoresSaw.size(), 1);
    QCOMPARE(ticks(ui), QStringLiteral(".xx.x.x.."));
    QCOMPARE(ui.PageControl1->currentWidget(), ui.TabSheet1);
    VERIFY_DIALOGS(window.dialogs);
}

// With the program's own region lookup behind the restore step.
void TestJobForm::regionListsFollowTheRestoredRegion()
{
    TestFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form = JobFixture::mainWindow(folder, dialogs);
    // Here the restore step is the window's own region lookup instead of a recorder.
    JobForm job(MainWindowParts::jobWindowOf(*form),
                [&] { JobFixture::regionLookup(*form).restoreForJob(); });
    Ui::TForm1& ui = form->controls();
    const QStringList sample = JobFixture::sampleLines();
    auto territories = [&] {
        QStringList items;
        for (int i = 0; i < ui.Comboku->count(); ++i)
            items << ui.Comboku->itemText(i);
        return items;
    };

    // No region chosen yet: a text that names none leaves the lists empty.
    QCOMPARE(job.apply(JobFile::Lines(LineFile::splitLines(withLine(sample, 26, "Nikde")))),
             Result::Applied);
    QCOMPARE(ui.Comboku->count(), 0);

    // The sample region fills the territory list, and the check below expects it to contain "Nové
    // Veselí".
    QCOMPARE(job.apply(JobFile::Lines(sample)), Result::Applied);
    const QStringList vysocina = territories();
    QVERIFY(vysocina.contains(QStringLiteral("Nové Veselí")));
    // The restored texts and the territory number stay as the file has them.
    QCOMPARE(ui.Comboku->currentText(), sample.at(18));
    QCOMPARE(ui.Comboob->currentText(), sample.at(17));
    QCOMPARE(ui.Editcku1->text() + ui.Editcku2->text() + ui.Editcku3->text() + ui.Editcku4->text() +
                 ui.Editcku5->text() + ui.Editcku6->text(),
             sample.mid(0, 6).join(QString()));

    // A region text that names none keeps the lists of the region last used.
    QCOMPARE(job.apply(JobFile::Lines(LineFile::splitLines(withLine(sample, 26, "Nikde")))),
             Result::Applied);
    QCOMPARE(ui.ComboBox4->currentText(), QStringLiteral("Nikde"));
    QCOMPARE(territories(), vysocina);
    VERIFY_DIALOGS(dialogs);
}

QTEST_MAIN(TestJobForm)
#include "tst_jobform.moc"
