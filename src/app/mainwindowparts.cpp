/*
 * Gathers pointers to the main window's generated widgets into the small structs that each part of
 * the program is given, and installs the behaviour shared by the window's fields. The functions
 * ending in "Of" only copy pointers out of Ui::TForm1, so their structs are valid only while the
 * form lives and can be built only after its setup. installFieldRules sets validators, the
 * ApplicationChecks coupling and the inner fields' accessible names. stepOnlyFocusedCombos then
 * gives each combo that has none yet a ComboStep.
 */
#include "mainwindowparts.h"

#include "applicationchecks.h"
#include "combostep.h"
#include "singlelinefields.h"
#include "tform1.h"
#include "ui_tform1.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

namespace MainWindowParts {

// The controls come through form.controls(); beside the widget pointers the window also gets a
// pointer to the form's dialogs and the form's program folder.
JobWindow jobWindowOf(TForm1& form)
{
    const Ui::TForm1* ui = &form.controls();
    JobWindow window;
    window.Editcastobce = ui->Editcastobce;
    window.Editcastobce2 = ui->Editcastobce2;
    window.Editcgp = ui->Editcgp;
    window.Editcislo = ui->Editcislo;
    window.Editcku1 = ui->Editcku1;
    window.Editcku2 = ui->Editcku2;
    window.Editcku3 = ui->Editcku3;
    window.Editcku4 = ui->Editcku4;
    window.Editcku5 = ui->Editcku5;
    window.Editcku6 = ui->Editcku6;
    window.Editcpce = ui->Editcpce;
    window.Editcpce2 = ui->Editcpce2;
    window.Editcz1 = ui->Editcz1;
    window.Editcz2 = ui->Editcz2;
    window.Editcz3 = ui->Editcz3;
    window.Editcz4 = ui->Editcz4;
    window.Editcz5 = ui->Editcz5;
    window.Editdatum = ui->Editdatum;
    window.Editdatum2 = ui->Editdatum2;
    window.Editdatumovereni = ui->Editdatumovereni;
    window.Editjmeno = ui->Editjmeno;
    window.Editjmeno2 = ui->Editjmeno2;
    window.Editjmenoaprijmeni = ui->Editjmenoaprijmeni;
    window.Editkolek = ui->Editkolek;
    window.Editkontakt = ui->Editkontakt;
    window.Editkp = ui->Editkp;
    window.Editnarozeni = ui->Editnarozeni;
    window.Editnarozeni2 = ui->Editnarozeni2;
    window.Editobec = ui->Editobec;
    window.Editobec2 = ui->Editobec2;
    window.Editobj = ui->Editobj;
    window.Editorient = ui->Editorient;
    window.Editorient2 = ui->Editorient2;
    window.Editovereni = ui->Editovereni;
    window.Editpoplatek = ui->Editpoplatek;
    window.Editposta = ui->Editposta;
    window.Editposta2 = ui->Editposta2;
    window.Editprijmeni = ui->Editprijmeni;
    window.Editprijmeni2 = ui->Editprijmeni2;
    window.editpsc = ui->editpsc;
    window.editpsc2 = ui->editpsc2;
    window.Editrok = ui->Editrok;
    window.Edittitulpred = ui->Edittitulpred;
    window.Edittitulpred2 = ui->Edittitulpred2;
    window.Edittitulza = ui->Edittitulza;
    window.Edittitulza2 = ui->Edittitulza2;
    window.Editulice = ui->Editulice;
    window.Editulice2 = ui->Editulice2;
    window.Editzdp = ui->Editzdp;
    window.Editzdp2 = ui->Editzdp2;
    window.ComboBox2 = ui->ComboBox2;
    window.ComboBox3 = ui->ComboBox3;
    window.ComboBox4 = ui->ComboBox4;
    window.Combodz = ui->Combodz;
    window.ComboKM = ui->ComboKM;
    window.Comboku = ui->Comboku;
    window.Comboob = ui->Comboob;
    window.Combozam = ui->Combozam;
    window.CheckBox10 = ui->CheckBox10;
    window.CheckBox11 = ui->CheckBox11;
    window.CheckBox19 = ui->CheckBox19;
    window.CheckBox20 = ui->CheckBox20;
    window.CheckBox5 = ui->CheckBox5;
    window.CheckBox6 = ui->CheckBox6;
    window.CheckBox7 = ui->CheckBox7;
    window.CheckBox8 = ui->CheckBox8;
    window.CheckBox9 = ui->CheckBox9;
    window.DateTimePicker1 = ui->DateTimePicker1;
    window.BitBtn1 = ui->BitBtn1;
    window.Bitcis1 = ui->Bitcis1;
    window.Bitotev = ui->Bitotev;
    window.Bitsmaz = ui->Bitsmaz;
    window.Bitulo = ui->Bitulo;
    window.Gauge1 = ui->Gauge1;
    window.PageControl1 = ui->PageControl1;
    window.TabSheet1 = ui->TabSheet1;
    window.dialogs = &form.dialogs();
    window.folder = form.programFolder();
    return window;
}

// The values go to RegionWidgets in the order listed, so this order must follow the one its
// declaration expects: ComboBox4, ComboBox1, Comboku, Comboob, the six Editcku boxes, Editkp,
// ComboKM.
RegionWidgets regionWidgetsOf(Ui::TForm1& ui)
{
    return {ui.ComboBox4,
            ui.ComboBox1,
            ui.Comboku,
            ui.Comboob,
            {ui.Editcku1, ui.Editcku2, ui.Editcku3, ui.Editcku4, ui.Editcku5, ui.Editcku6},
            ui.Editkp,
            ui.ComboKM};
}

// Positional like the one above: the eight widgets must stay in the order LogoWidgets declares.
LogoWidgets logoWidgetsOf(Ui::TForm1& ui)
{
    return {ui.Imagelogo, ui.Image2,   ui.Bitlog1,   ui.BitBtn2,
            ui.BitBtn18,  ui.BitBtn19, ui.CheckBox3, ui.CheckBox4};
}

// Each member is assigned by name, so reordering CoversWidgets' declaration cannot pair a widget
// with the wrong member.
CoversWidgets coversWidgetsOf(Ui::TForm1& ui)
{
    CoversWidgets widgets;
    widgets.Editobj = ui.Editobj;
    widgets.Editcku = {ui.Editcku1, ui.Editcku2, ui.Editcku3,
                       ui.Editcku4, ui.Editcku5, ui.Editcku6};
    widgets.Editcz = {ui.Editcz1, ui.Editcz2, ui.Editcz3, ui.Editcz4, ui.Editcz5};
    widgets.Editcgp = ui.Editcgp;
    widgets.ComboKM = ui.ComboKM;
    widgets.Comboob = ui.Comboob;
    widgets.Comboku = ui.Comboku;
    widgets.Editkp = ui.Editkp;
    widgets.Combodz = ui.Combodz;
    widgets.CheckBox25 = ui.CheckBox25;
    widgets.ComboBox2 = ui.ComboBox2;
    widgets.CheckBox2 = ui.CheckBox2;
    widgets.BitBtn4 = ui.BitBtn4;
    widgets.BitBtn5 = ui.BitBtn5;
    widgets.BitBtn6 = ui.BitBtn6;
    widgets.BitBtn7 = ui.BitBtn7;
    widgets.BitBtn8 = ui.BitBtn8;
    widgets.Button6 = ui.Button6;
    widgets.DateTimePicker1 = ui.DateTimePicker1;
    return widgets;
}

void installFieldRules(TForm1& form)
{
    Ui::TForm1& ui = form.controls();
    SingleLineFields::install(&form);
    // The record-number boxes take one typed character each; a reopened job
    // may hold more and keeps it whole.
    for (QLineEdit* box : {ui.Editcku1, ui.Editcku2, ui.Editcku3, ui.Editcku4, ui.Editcku5,
                           ui.Editcku6, ui.Editcz1, ui.Editcz2, ui.Editcz3, ui.Editcz4, ui.Editcz5})
        box->setValidator(new TypedLengthLimit(1, box));

    // Parented to the form, which deletes it; no pointer to it is kept here.
    new ApplicationChecks(form.applicationChecks(), ui.CheckBox7, ui.CheckBox5, &form);
    // "celý ZPMZ" starts ticked, as its caption says and the coupling with
    // the unticked "pouze návrh zobrazení změny" demands.
    ui.CheckBox5->setChecked(true);
    nameInnerFields(form);
}

void nameInnerFields(QWidget& window)
{
    // A screen reader reads the text field that has the focus; inside an
    // editable list or a date picker that field is the owner's own.
    for (QComboBox* combo : window.findChildren<QComboBox*>()) {
        // Only an editable combo has a lineEdit(); for any other it is null and nothing is set.
        if (QLineEdit* edit = combo->lineEdit())
            edit->setAccessibleName(combo->accessibleName());
    }
    // QDateEdit derives from QAbstractSpinBox, so this loop reaches the date pickers as well as
    // the spin boxes.
    for (QAbstractSpinBox* box : window.findChildren<QAbstractSpinBox*>()) {
        // The search goes by type over direct children only, so a line edit nested deeper inside
        // the box is not taken; a box without one is skipped.
        if (auto* edit = box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
            edit->setAccessibleName(box->accessibleName());
    }
}

void stepOnlyFocusedCombos(TForm1& form)
{
    for (QComboBox* combo : form.findChildren<QComboBox*>()) {
        // A ComboStep created with the combo as its parent shows up among its direct children,
        // which marks the combo as done. Those the region lookup already set up are skipped, and
        // calling this a second time adds no second ComboStep to any combo.
        if (!combo->findChild<ComboStep*>(QString(), Qt::FindDirectChildrenOnly))
            new ComboStep(combo);
    }
}

} // namespace MainWindowParts
