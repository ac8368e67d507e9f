#pragma once

#include "zpmzinputs.h"

#include <QObject>

namespace Ui {
class TForm1;
}
class Dialogs;
class FocusChain;
class Logos;
class QLineEdit;
class TForm2;

// The commands of the "ZPMZ" tab: "Tisk" prints the ZPMZ title page with the
// logo the window shows; Enter and typed characters move along the tab's
// fields (the focus chain), adding the year suffix to the GP and
// verification numbers; "Vložit aktuální datum" dates the verification.
class ZpmzTab : public QObject
{
    Q_OBJECT
public:
    ZpmzTab(Ui::TForm1& ui, TForm2& report, const Logos& logos, Dialogs& dialogs,
            QObject* parent = nullptr);

    // What the ZPMZ title page prints, as the controls hold it now.
    ZpmzInputs inputs() const;

    // "Tisk" (BitTisk1): checks the required fields, fills TForm2 and previews it.
    void print();
    // "Vložit aktuální datum" (Button2): today's date as the verification's.
    void dateTheVerification();

private:
    void setUpFocusChain();
    // With "doplňovat rok za lomítkem" ticked: the field's text, "/" and the year.
    void appendYearSuffix(QLineEdit* field);

    Ui::TForm1& ui;
    TForm2& m_report;
    const Logos& m_logos;
    Dialogs& m_dialogs;
    FocusChain* m_focusChain = nullptr;
};
