/*
 * Connects the page's five buttons to printing, copying Combozam's text into Editjmenoaprijmeni,
 * clearing the entry fields and writing today's date. inputs() reads every field of the page into
 * one ApplicationInputs value. print() passes that value to printApplication, together with the
 * report that m_report gives, and does nothing while m_report is unset. fillAuthorisation sets
 * Editcislo first and then prints, so the printout holds the new number.
 */
#include "applicationtab.h"

#include "czechdate.h"
#include "tform5.h"
#include "ui_tform1.h"

// Each button is connected to one slot with this object as the receiver, so the connections end
// when the tab is destroyed.
ApplicationTab::ApplicationTab(Ui::TForm1& form, Dialogs& dialogs, QObject* parent)
    : QObject(parent), ui(form), m_dialogs(dialogs)
{
    connect(ui.BitBtn3, &QPushButton::clicked, this, &ApplicationTab::print);
    connect(ui.Button1, &QPushButton::clicked, this, &ApplicationTab::copySurveyor);
    connect(ui.Button5, &QPushButton::clicked, this, &ApplicationTab::clearAll);
    connect(ui.Button3, &QPushButton::clicked, this, &ApplicationTab::dateTheSignature);
    connect(ui.Button4, &QPushButton::clicked, this, &ApplicationTab::dateTheTakeOver);
}

ApplicationInputs ApplicationTab::inputs() const
{
    ApplicationInputs in;
    // The nested braces give two lists: the six Editcku texts, then the five Editcz texts, in name
    // order.
    in.numbers = {{ui.Editcku1->text(), ui.Editcku2->text(), ui.Editcku3->text(),
                   ui.Editcku4->text(), ui.Editcku5->text(), ui.Editcku6->text()},
                  {ui.Editcz1->text(), ui.Editcz2->text(), ui.Editcz3->text(), ui.Editcz4->text(),
                   ui.Editcz5->text()}};
    in.ComboBox4 = ui.ComboBox4->currentText();
    in.Editkp = ui.Editkp->text();
    in.Editcgp = ui.Editcgp->text();
    in.Comboku = ui.Comboku->currentText();

    in.Editprijmeni = ui.Editprijmeni->text();
    in.Editjmeno = ui.Editjmeno->text();
    in.Edittitulpred = ui.Edittitulpred->text();
    in.Edittitulza = ui.Edittitulza->text();
    in.Editnarozeni = ui.Editnarozeni->text();
    in.Editulice = ui.Editulice->text();
    in.Editcpce = ui.Editcpce->text();
    in.Editorient = ui.Editorient->text();
    in.Editcastobce = ui.Editcastobce->text();
    in.Editobec = ui.Editobec->text();
    in.editpsc = ui.editpsc->text();
    in.Editposta = ui.Editposta->text();
    in.Editcislo = ui.Editcislo->text();
    in.Editkontakt = ui.Editkontakt->text();

    in.Editprijmeni2 = ui.Editprijmeni2->text();
    in.Editjmeno2 = ui.Editjmeno2->text();
    in.Edittitulpred2 = ui.Edittitulpred2->text();
    in.Edittitulza2 = ui.Edittitulza2->text();
    in.Editnarozeni2 = ui.Editnarozeni2->text();
    in.Editulice2 = ui.Editulice2->text();
    in.Editcpce2 = ui.Editcpce2->text();
    in.Editorient2 = ui.Editorient2->text();
    in.Editcastobce2 = ui.Editcastobce2->text();
    in.Editobec2 = ui.Editobec2->text();
    in.editpsc2 = ui.editpsc2->text();
    in.Editposta2 = ui.Editposta2->text();
    in.CheckBox21 = ui.CheckBox21->isChecked();

    in.Editdatum = ui.Editdatum->text();
    in.Edit1 = ui.Edit1->text();

    in.ComboBox3 = ui.ComboBox3->currentText();
    in.CheckBox5 = ui.CheckBox5->isChecked();
    in.CheckBox7 = ui.CheckBox7->isChecked();
    in.CheckBox6 = ui.CheckBox6->isChecked();
    in.CheckBox8 = ui.CheckBox8->isChecked();
    in.CheckBox9 = ui.CheckBox9->isChecked();
    in.Editkolek = ui.Editkolek->text();
    in.CheckBox10 = ui.CheckBox10->isChecked();
    in.Editpoplatek = ui.Editpoplatek->text();

    in.CheckBox11 = ui.CheckBox11->isChecked();
    in.CheckBox19 = ui.CheckBox19->isChecked();
    in.CheckBox20 = ui.CheckBox20->isChecked();
    in.Editdatum2 = ui.Editdatum2->text();
    in.Editjmenoaprijmeni = ui.Editjmenoaprijmeni->text();
    return in;
}

void ApplicationTab::print()
{
    // m_report is called again at each print, so every printout uses the report as it is at that
    // moment.
    if (m_report)
        printApplication(inputs(), m_report(), m_dialogs);
}

void ApplicationTab::copySurveyor()
{
    ui.Editjmenoaprijmeni->setText(ui.Combozam->currentText());
}

void ApplicationTab::clearAll()
{
    // Only line edits and check boxes are reset. ComboBox3, ComboBox4, Comboku and Combozam keep
    // their current choice.
    for (QLineEdit* edit :
         {ui.Editprijmeni, ui.Editjmeno, ui.Edittitulpred, ui.Edittitulza, ui.Editnarozeni,
          ui.Editulice, ui.editpsc, ui.Editcpce, ui.Editorient, ui.Editcastobce, ui.Editobec,
          ui.Editposta, ui.Editcislo, ui.Editkontakt})
        edit->clear();
    for (QLineEdit* edit : {ui.Editprijmeni2, ui.Editjmeno2, ui.Edittitulpred2, ui.Edittitulza2,
                            ui.Editnarozeni2, ui.Editulice2, ui.Editcpce2, ui.Editorient2,
                            ui.Editcastobce2, ui.Editobec2, ui.editpsc2, ui.Editposta2})
        edit->clear();
    for (QLineEdit* edit :
         {ui.Editdatum, ui.Editkolek, ui.Editpoplatek, ui.Editdatum2, ui.Editjmenoaprijmeni})
        edit->clear();
    // In this order: each change runs the check-box rules, so ticking
    // CheckBox7 last of the three leaves CheckBox5 unticked whatever it was.
    ui.CheckBox5->setChecked(false);
    ui.CheckBox6->setChecked(true);
    ui.CheckBox7->setChecked(true);
    for (QCheckBox* box :
         {ui.CheckBox8, ui.CheckBox9, ui.CheckBox10, ui.CheckBox11, ui.CheckBox19, ui.CheckBox20})
        box->setChecked(false);
}

void ApplicationTab::dateTheSignature()
{
    // The date comes from the system clock when the button is clicked, in CzechDate's format. It
    // replaces any text already in the field.
    ui.Editdatum->setText(CzechDate::format(QDate::currentDate()));
}

void ApplicationTab::dateTheTakeOver()
{
    // This works like dateTheSignature, but fills Editdatum2.
    ui.Editdatum2->setText(CzechDate::format(QDate::currentDate()));
}

void ApplicationTab::fillAuthorisation(const QString& number)
{
    // The number is written before print() reads the fields, so the printed application carries
    // it. If m_report is unset, the number is only written.
    ui.Editcislo->setText(number);
    print();
}
