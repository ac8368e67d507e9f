#pragma once

#include "coversform.h"

#include <QObject>

class TForm1;
class TForm4;
class TForm8;

// The covers controls of the "Desky GP" tab: "Tisk" and the printer shift
// of the A3 covers (the arrows, the step, "posouvat i logo", "Původní
// nastavení" and "Uložit").
class CoversTab : public QObject
{
    Q_OBJECT
public:
    CoversTab(TForm1& form, TForm4& a3, TForm8& a4);

    // What the covers print, as the controls hold it now.
    CoversInputs inputs() const;

    void BitBtn4Click(); // "Tisk"
    void BitBtn5Click(); // left arrow
    void BitBtn6Click(); // right arrow
    void BitBtn7Click(); // "Původní nastavení"
    void BitBtn8Click(); // "Uložit"

private:
    int step() const;

    TForm1& m_form;
    TForm4& m_a3;
    TForm8& m_a4;
};
