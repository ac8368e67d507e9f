/*
 * Holds plain pointers to the main window's job controls, job buttons, progress bar and tabs, plus
 * a Dialogs pointer and a ProgramFolder. Job code works through this struct and never touches the
 * window itself. Every pointer starts as nullptr, and the struct deletes none of them. JobForm
 * keeps its own copy, so whoever fills the struct must set every pointer the job code
 * dereferences.
 */
#pragma once

#include "programfolder.h"

// Forward declarations are enough here because the struct stores only pointers to these types.
class Dialogs;
class QLineEdit;
class QComboBox;
class QCheckBox;
class QDateEdit;
class QPushButton;
class QProgressBar;
class QTabWidget;
class QWidget;

// The controls of the main window that a job is made of, the job buttons and
// what they use: the job subsystem works on these, never on the window itself.
// The names are those of the main window's controls.
struct JobWindow
{
    QLineEdit* Editcastobce = nullptr;
    QLineEdit* Editcastobce2 = nullptr;
    QLineEdit* Editcgp = nullptr;
    QLineEdit* Editcislo = nullptr;
    QLineEdit* Editcku1 = nullptr;
    QLineEdit* Editcku2 = nullptr;
    QLineEdit* Editcku3 = nullptr;
    QLineEdit* Editcku4 = nullptr;
    QLineEdit* Editcku5 = nullptr;
    QLineEdit* Editcku6 = nullptr;
    QLineEdit* Editcpce = nullptr;
    QLineEdit* Editcpce2 = nullptr;
    QLineEdit* Editcz1 = nullptr;
    QLineEdit* Editcz2 = nullptr;
    QLineEdit* Editcz3 = nullptr;
    QLineEdit* Editcz4 = nullptr;
    QLineEdit* Editcz5 = nullptr;
    QLineEdit* Editdatum = nullptr;
    QLineEdit* Editdatum2 = nullptr;
    QLineEdit* Editdatumovereni = nullptr;
    QLineEdit* Editjmeno = nullptr;
    QLineEdit* Editjmeno2 = nullptr;
    QLineEdit* Editjmenoaprijmeni = nullptr;
    QLineEdit* Editkolek = nullptr;
    QLineEdit* Editkontakt = nullptr;
    QLineEdit* Editkp = nullptr;
    QLineEdit* Editnarozeni = nullptr;
    QLineEdit* Editnarozeni2 = nullptr;
    QLineEdit* Editobec = nullptr;
    QLineEdit* Editobec2 = nullptr;
    QLineEdit* Editobj = nullptr;
    QLineEdit* Editorient = nullptr;
    QLineEdit* Editorient2 = nullptr;
    QLineEdit* Editovereni = nullptr;
    QLineEdit* Editpoplatek = nullptr;
    QLineEdit* Editposta = nullptr;
    QLineEdit* Editposta2 = nullptr;
    QLineEdit* Editprijmeni = nullptr;
    QLineEdit* Editprijmeni2 = nullptr;
    QLineEdit* editpsc = nullptr;
    QLineEdit* editpsc2 = nullptr;
    QLineEdit* Editrok = nullptr;
    QLineEdit* Edittitulpred = nullptr;
    QLineEdit* Edittitulpred2 = nullptr;
    QLineEdit* Edittitulza = nullptr;
    QLineEdit* Edittitulza2 = nullptr;
    QLineEdit* Editulice = nullptr;
    QLineEdit* Editulice2 = nullptr;
    QLineEdit* Editzdp = nullptr;
    QLineEdit* Editzdp2 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    // Restored with its signals blocked; after the apply it names the region whose lists
    // restoreRegionLists reloads.
    QComboBox* ComboBox4 = nullptr;
    QComboBox* Combodz = nullptr;
    QComboBox* ComboKM = nullptr;
    // Restored with signals blocked together with Comboob, so that setting the text looks up no
    // codes.
    QComboBox* Comboku = nullptr;
    QComboBox* Comboob = nullptr;
    QComboBox* Combozam = nullptr;
    QCheckBox* CheckBox10 = nullptr;
    QCheckBox* CheckBox11 = nullptr;
    QCheckBox* CheckBox19 = nullptr;
    QCheckBox* CheckBox20 = nullptr;
    // The nine job check boxes store their caption in the file; apply derives each tick from it.
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QCheckBox* CheckBox8 = nullptr;
    QCheckBox* CheckBox9 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Bitcis1 = nullptr;
    QPushButton* Bitotev = nullptr;
    QPushButton* Bitsmaz = nullptr;
    QPushButton* Bitulo = nullptr;
    QProgressBar* Gauge1 = nullptr;
    // apply switches this tab widget to TabSheet1 once a job is fully in.
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;

    Dialogs* dialogs = nullptr;
    ProgramFolder folder{QString()};
};
