#include "coverstab.h"

#include "commanderror.h"
#include "settingsfile.h"
#include "tform1.h"
#include "tform4.h"
#include "tform8.h"
#include "ui_tform1.h"

CoversTab::CoversTab(TForm1& form, TForm4& a3, TForm8& a4)
    : QObject(&form), m_form(form), m_a3(a3), m_a4(a4)
{
    Ui::TForm1& ui = m_form.controls();
    connect(ui.BitBtn4, &QPushButton::clicked, this, &CoversTab::BitBtn4Click);
    connect(ui.BitBtn5, &QPushButton::clicked, this, &CoversTab::BitBtn5Click);
    connect(ui.BitBtn6, &QPushButton::clicked, this, &CoversTab::BitBtn6Click);
    connect(ui.BitBtn7, &QPushButton::clicked, this, &CoversTab::BitBtn7Click);
    connect(ui.BitBtn8, &QPushButton::clicked, this, &CoversTab::BitBtn8Click);
}

CoversInputs CoversTab::inputs() const
{
    const Ui::TForm1& ui = m_form.controls();
    CoversInputs in;
    in.Editobj = ui.Editobj->text();
    in.Editcgp = ui.Editcgp->text();
    in.ComboKM = ui.ComboKM->currentText();
    in.Comboob = ui.Comboob->currentText();
    in.Comboku = ui.Comboku->currentText();
    in.Editkp = ui.Editkp->text();
    in.Combodz = ui.Combodz->currentText();
    in.CheckBox25 = ui.CheckBox25->isChecked();
    return in;
}

int CoversTab::step() const
{
    // The list offers only "1" to "10".
    return m_form.controls().ComboBox2->currentText().toInt();
}

void CoversTab::BitBtn4Click()
{
    printCovers(inputs(), m_a3, m_a4, m_form.dialogs());
}

void CoversTab::BitBtn5Click()
{
    m_a3.moveShifted(-step(), m_form.controls().CheckBox2->isChecked());
}

void CoversTab::BitBtn6Click()
{
    m_a3.moveShifted(step(), m_form.controls().CheckBox2->isChecked());
}

void CoversTab::BitBtn7Click()
{
    m_a3.putShiftBack();
}

void CoversTab::BitBtn8Click()
{
    runCommand(m_form.dialogs(), [this] {
        SettingsFile settings(m_form.programFolder().settingsFile());
        m_a3.storeShift(settings);
        settings.close();
    });
}
