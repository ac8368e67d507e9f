/*
 * Drives the ZPMZ tab of the main window: the constructor builds the tab's focus chain and
 * connects its two buttons. Printing reads every control afresh through inputs(), adds the logo
 * the window shows, and hands that snapshot with the report form and the dialogs to printZpmz. The
 * tab holds references to the main window's widgets, the report form, the logos and the dialogs,
 * so all of them must outlive it.
 */
#include "zpmztab.h"

#include "czechdate.h"
#include "focuschain.h"
#include "logos.h"
#include "tform2.h"
#include "ui_tform1.h"
#include "yearsuffix.h"

ZpmzTab::ZpmzTab(Ui::TForm1& form, TForm2& report, const Logos& logos, Dialogs& dialogs,
                 QObject* parent)
    : QObject(parent), ui(form), m_report(report), m_logos(logos), m_dialogs(dialogs)
{
    setUpFocusChain();
    connect(ui.BitTisk1, &QPushButton::clicked, this, &ZpmzTab::print);
    connect(ui.Button2, &QPushButton::clicked, this, &ZpmzTab::dateTheVerification);
}

void ZpmzTab::setUpFocusChain()
{
    // Parented to this object, so the chain lives and dies with the tab.
    m_focusChain = new FocusChain(this);
    using T = FocusChain::Trigger;
    FocusChain& chain = *m_focusChain;
    chain.add(ui.Comboku, T::Enter, ui.Editcz1);
    chain.add(ui.Editcz1, T::AnyKey, ui.Editcz2);
    chain.add(ui.Editcz2, T::AnyKey, ui.Editcz3);
    chain.add(ui.Editcz3, T::AnyKey, ui.Editcz4);
    chain.add(ui.Editcz4, T::AnyKey, ui.Editcz5);
    chain.add(ui.Editcz5, T::AnyKey, ui.Editcgp);
    // The year suffix is added as Editcgp is left: with the box ticked and Editrok holding "2014",
    // "123" becomes "123/2014".
    chain.add(ui.Editcgp, T::Enter, ui.Combozam, [this] { appendYearSuffix(ui.Editcgp); });
    // Either job-kind combo leads on to the verification number, and both the date field and its
    // date button lead on to Tisk.
    chain.add(ui.Combozam, T::Enter, ui.Editovereni);
    chain.add(ui.Combodz, T::Enter, ui.Editovereni);
    chain.add(ui.Editovereni, T::Enter, ui.Editdatumovereni,
              [this] { appendYearSuffix(ui.Editovereni); });
    chain.add(ui.Editdatumovereni, T::Enter, ui.BitTisk1);
    chain.add(ui.Button2, T::Enter, ui.BitTisk1);
    chain.add(ui.Editzdp, T::Enter, ui.Editzdp2);
    chain.add(ui.Editzdp2, T::Enter, ui.ComboKM);
    // The six territory code boxes fill like the record number boxes, so that
    // a code is typed in one go (and picks its territory).
    chain.add(ui.Editcku1, T::AnyKey, ui.Editcku2);
    chain.add(ui.Editcku2, T::AnyKey, ui.Editcku3);
    chain.add(ui.Editcku3, T::AnyKey, ui.Editcku4);
    chain.add(ui.Editcku4, T::AnyKey, ui.Editcku5);
    chain.add(ui.Editcku5, T::AnyKey, ui.Editcku6);
}

void ZpmzTab::appendYearSuffix(QLineEdit* field)
{
    // Unticked, the field is left exactly as typed.
    if (ui.CheckBox1->isChecked())
        field->setText(withYearSuffix(field->text(), ui.Editrok->text()));
}

ZpmzInputs ZpmzTab::inputs() const
{
    ZpmzInputs in;
    in.Editrok = ui.Editrok->text();
    in.Editcz1 = ui.Editcz1->text();
    in.Editcz2 = ui.Editcz2->text();
    in.Editcz3 = ui.Editcz3->text();
    in.Editcz4 = ui.Editcz4->text();
    in.Editcz5 = ui.Editcz5->text();
    // Combo boxes give the text they show at this moment.
    in.ComboBox4 = ui.ComboBox4->currentText();
    in.Editkp = ui.Editkp->text();
    in.Comboob = ui.Comboob->currentText();
    in.Comboku = ui.Comboku->currentText();
    in.Editcku1 = ui.Editcku1->text();
    in.Editcku2 = ui.Editcku2->text();
    in.Editcku3 = ui.Editcku3->text();
    in.Editcku4 = ui.Editcku4->text();
    in.Editcku5 = ui.Editcku5->text();
    in.Editcku6 = ui.Editcku6->text();
    in.ComboKM = ui.ComboKM->currentText();
    in.Editcgp = ui.Editcgp->text();
    in.Combozam = ui.Combozam->currentText();
    in.Editzdp = ui.Editzdp->text();
    in.Editzdp2 = ui.Editzdp2->text();
    in.Combodz = ui.Combodz->currentText();
    in.Editovereni = ui.Editovereni->text();
    in.Editdatumovereni = ui.Editdatumovereni->text();
    in.Editobj = ui.Editobj->text();
    in.DateTimePicker1 = ui.DateTimePicker1->date();
    in.CheckBox23 = ui.CheckBox23->isChecked();
    in.CheckBox24 = ui.CheckBox24->isChecked();
    in.CheckBox13 = ui.CheckBox13->isChecked();
    in.CheckBox18 = ui.CheckBox18->isChecked();
    in.CheckBox17 = ui.CheckBox17->isChecked();
    // The page prints the picture the window shows at this moment.
    in.Imagelogo = m_logos.zpmzLogo().image();
    return in;
}

void ZpmzTab::print()
{
    // inputs() is read at the click, so edits made since an earlier print are included.
    printZpmz(inputs(), m_report, m_dialogs);
}

void ZpmzTab::dateTheVerification()
{
    // Overwrites whatever the field held; the date has no leading zeros.
    ui.Editdatumovereni->setText(CzechDate::format(QDate::currentDate()));
}
