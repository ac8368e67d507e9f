#pragma once

#include "coversform.h"
#include "programfolder.h"

#include <QObject>
#include <array>

class Dialogs;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TForm4;
class TForm8;

// The main window's controls the covers tab works on.
struct CoversWidgets
{
    // What the covers print.
    QLineEdit* Editobj = nullptr; // customer, required
    // The job's numbers, which name a saved PDF.
    std::array<QLineEdit*, 6> Editcku{};
    std::array<QLineEdit*, 5> Editcz{};
    QLineEdit* Editcgp = nullptr;
    QComboBox* ComboKM = nullptr;
    QComboBox* Comboob = nullptr;
    QComboBox* Comboku = nullptr;
    QLineEdit* Editkp = nullptr;
    QComboBox* Combodz = nullptr;
    QCheckBox* CheckBox25 = nullptr; // "tisk na A4"
    // The printer shift of the A3 covers.
    QComboBox* ComboBox2 = nullptr; // the step, "1" to "10"
    QCheckBox* CheckBox2 = nullptr; // "- posouvat i logo"
    QPushButton* BitBtn4 = nullptr; // "Tisk"
    QPushButton* BitBtn5 = nullptr; // left arrow
    QPushButton* BitBtn6 = nullptr; // right arrow
    QPushButton* BitBtn7 = nullptr; // "Původní nastavení"
    QPushButton* BitBtn8 = nullptr; // "Uložit"
    // The date of the ZPMZ page's acknowledgement block, on this tab.
    QPushButton* Button6 = nullptr; // "Aktualní datum"
    QDateEdit* DateTimePicker1 = nullptr;
};

// The commands of the "Desky GP" tab: "Tisk" and the printer shift of the A3
// covers (the arrows, the step, "posouvat i logo", "Původní nastavení" and
// "Uložit"), and today's date for the ZPMZ page's acknowledgement.
class CoversTab : public QObject
{
    Q_OBJECT
public:
    CoversTab(const CoversWidgets& widgets, TForm4& a3, TForm8& a4, ProgramFolder folder,
              Dialogs& dialogs, QObject* parent = nullptr);

    // What the covers print, as the controls hold it now.
    CoversInputs inputs() const;

    void print();        // "Tisk" (BitBtn4): the A3 covers, or the A4 ones
    void moveLeft();     // left arrow (BitBtn5)
    void moveRight();    // right arrow (BitBtn6)
    void putShiftBack(); // "Původní nastavení" (BitBtn7)
    void storeShift();   // "Uložit" (BitBtn8): the positions into zr.ini
    void setToday();     // "Aktualní datum" (Button6)

private:
    int step() const;

    CoversWidgets m_widgets;
    TForm4& m_a3;
    TForm8& m_a4;
    ProgramFolder m_folder;
    Dialogs& m_dialogs;
};
