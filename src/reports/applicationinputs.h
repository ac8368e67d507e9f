#pragma once

#include "pdfname.h"

#include <QString>

// What the application for confirmation of the geometric plan prints, one
// member per control of the main window, named after it: the texts as the
// controls show them (unchanged, no trimming) and the ten boxes' ticks.
struct ApplicationInputs
{
    // From the ZPMZ tab.
    JobNumbers numbers; // the territory code and the record number, for the file name
    QString ComboBox4;  // region, after "Katastrálnímu úřadu pro"
    QString Editkp;
    QString Editcgp;
    QString Comboku;

    // Section II, the applicant.
    QString Editprijmeni, Editjmeno, Edittitulpred, Edittitulza, Editnarozeni;
    QString Editulice, Editcpce, Editorient, Editcastobce;
    QString Editobec, editpsc, Editposta;
    QString Editcislo, Editkontakt;

    // Section III, the authorised person.
    QString Editprijmeni2, Editjmeno2, Edittitulpred2, Edittitulza2, Editnarozeni2;
    QString Editulice2, Editcpce2, Editorient2, Editcastobce2;
    QString Editobec2, editpsc2, Editposta2;
    bool CheckBox21 = false; // different delivery address

    // Section IV.
    QString Editdatum;
    QString Edit1; // signature line

    // Section V.
    QString ComboBox3;      // number of copies, as the box shows it
    bool CheckBox5 = false; // celý ZPMZ
    bool CheckBox7 = false; // pouze návrh zobrazení změny
    bool CheckBox6 = false; // veřejnou komunikační sítí
    bool CheckBox8 = false; // na záznamovém médiu
    bool CheckBox9 = false; // fee paid in stamps
    QString Editkolek;
    bool CheckBox10 = false; // exempt from the fee
    QString Editpoplatek;

    // Section VI.
    bool CheckBox11 = false; // osobní převzetí
    bool CheckBox19 = false; // zaslat poštou
    bool CheckBox20 = false; // pověření uloženo u KÚ
    QString Editdatum2;
    QString Editjmenoaprijmeni;
};
