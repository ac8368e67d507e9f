/*
 * Test helpers for the job tests: they load the sample job file from the fixture folder, split it
 * into lines, and move those lines onto and off the main window's named widgets. Line i of a job
 * belongs to the widget named at position i of fieldNames(), and setFields and fieldLine convert
 * between the line text and each widget kind. mainWindow builds the window over a TestFolder
 * holding the shipped data and attaches a RegionLookup as its child, which regionLookup later
 * finds, so it must be called before the other helpers are used on that form.
 */
#include "jobfixture.h"

#include "czechdate.h"
#include "linefile.h"
#include "mainwindowparts.h"
#include "regionlookup.h"
#include "scripteddialogs.h"
#include "storedsettings.h"
#include "testfolder.h"
#include "tform1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>

namespace JobFixture {

// Position i is the object name of the widget that takes line i of a job; the list is a
// function-local static, built once on the first call.
const QStringList& fieldNames()
{
    // Written out from the line table of the job file, not taken from the code.
    static const QStringList names{"Editcku1",
                                   "Editcku2",
                                   "Editcku3",
                                   "Editcku4",
                                   "Editcku5",
                                   "Editcku6",
                                   "Editcz1",
                                   "Editcz2",
                                   "Editcz3",
                                   "Editcz4",
                                   "Editcz5",
                                   "Editzdp",
                                   "Editcgp",
                                   "Combodz",
                                   "Editrok",
                                   "ComboKM",
                                   "Combozam",
                                   "Comboob",
                                   "Comboku",
                                   "Editkp",
                                   "Editobj",
                                   "ComboBox3",
                                   "CheckBox5",
                                   "CheckBox6",
                                   "CheckBox7",
                                   "ComboBox4",
                                   "Editovereni",
                                   "Editdatumovereni",
                                   "Editprijmeni",
                                   "Editjmeno",
                                   "Edittitulpred",
                                   "Edittitulza",
                                   "Editnarozeni",
                                   "Editulice",
                                   "Editcpce",
                                   "Editorient",
                                   "Editcastobce",
                                   "Editobec",
                                   "editpsc",
                                   "Editposta",
                                   "Editcislo",
                                   "Editkontakt",
                                   "Editprijmeni2",
                                   "Editjmeno2",
                                   "Edittitulpred2",
                                   "Edittitulza2",
                                   "Editnarozeni2",
                                   "Editulice2",
                                   "Editcpce2",
                                   "Editorient2",
                                   "Editcastobce2",
                                   "Editobec2",
                                   "editpsc2",
                                   "Editposta2",
                                   "Editdatum",
                                   "Editkolek",
                                   "Editpoplatek",
                                   "Editdatum2",
                                   "Editjmenoaprijmeni",
                                   "CheckBox8",
                                   "CheckBox9",
                                   "CheckBox10",
                                   "CheckBox11",
                                   "CheckBox19",
                                   "CheckBox20",
                                   "Editzdp2",
                                   "DateTimePicker1"};
    return names;
}

QByteArray sampleBytes()
{
    // ZEMLAR_JOB_FIXTURES is a string-literal macro joined to the file name; a missing fixture
    // stops the whole run through qFatal instead of yielding empty data.
    QFile file(QStringLiteral(ZEMLAR_JOB_FIXTURES "/320-857-2007.zpm"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("job fixture missing: %s", qPrintable(file.fileName()));
    return file.readAll();
}

QStringList sampleLines()
{
    return LineFile::splitLines(sampleBytes());
}

namespace {

QWidget* field(TForm1& form, const QString& name)
{
    // The name is looked up among all descendants of the form, and a name that matches nothing
    // stops the run rather than being skipped.
    auto* widget = form.findChild<QWidget*>(name);
    if (!widget)
        qFatal("no field %s on the main window", qPrintable(name));
    return widget;
}

} // namespace

void setField(TForm1& form, const QString& name, const QString& line)
{
    QWidget* widget = field(form, name);
    // Widgets are dispatched by type: a check box is checked only for exactly ANO, and a fixed
    // combo takes the line as an item index, so 2 selects the third item and non-numeric text
    // gives index 0; any other widget is taken to be an editable combo.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(line);
    else if (auto* box = qobject_cast<QCheckBox*>(widget))
        box->setChecked(line == QStringLiteral("ANO"));
    else if (auto* date = qobject_cast<QDateEdit*>(widget))
        date->setDate(CzechDate::parse(line));
    else if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !combo->isEditable())
        combo->setCurrentIndex(line.toInt());
    else
        static_cast<QComboBox*>(widget)->setEditText(line);
}

void setFields(TForm1& form, const QStringList& lines)
{
    // lines.value(i) gives an empty string past the end, so a short list blanks the remaining
    // fields, and lines beyond the names are ignored.
    for (int i = 0; i < fieldNames().size(); ++i)
        setField(form, fieldNames().at(i), lines.value(i));
}

QString fieldLine(TForm1& form, const QString& name)
{
    QWidget* widget = field(form, name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* box = qobject_cast<QCheckBox*>(widget))
        return box->text();
    if (auto* date = qobject_cast<QDateEdit*>(widget))
        return CzechDate::format(date->date());
    // By this point any widget that is not a line edit, check box or date edit is taken to be a
    // QComboBox; a fixed combo reports its index as a decimal number, matching how setField reads
    // it.
    auto* combo = static_cast<QComboBox*>(widget);
    return combo->isEditable() ? combo->currentText() : QString::number(combo->currentIndex());
}

std::unique_ptr<TForm1> mainWindow(const TestFolder& folder, ScriptedDialogs& dialogs)
{
    // The shipped data is copied before the window is built, because the window gets the program
    // folder and the settings read from the folder's zr.ini.
    folder.copyShippedData();
    auto form = std::make_unique<TForm1>(folder.programFolder(), dialogs,
                                         StoredSettings::read(folder.file("zr.ini")));
    MainWindowParts::installFieldRules(*form);
    // The region fields as the program sets them up: editable, the regions listed.
    new RegionLookup(folder.programFolder(), dialogs,
                     MainWindowParts::regionWidgetsOf(form->controls()), form.get());
    return form;
}

RegionLookup& regionLookup(TForm1& form)
{
    // The findChild result is dereferenced without a check, so this may only be called on a form
    // built by mainWindow.
    return *form.findChild<RegionLookup*>();
}

} // namespace JobFixture
