#pragma once

#include "applicationinputs.h"

#include <QObject>
#include <functional>

namespace Ui {
class TForm1;
}
class Dialogs;
class TForm5;

// The commands of the tab "Žádost na potvrzení GP": print, clear, the
// surveyor button and the two date buttons. They act on the main window's
// controls directly; the check-box rules follow every tick they change.
class ApplicationTab : public QObject
{
    Q_OBJECT
public:
    ApplicationTab(Ui::TForm1& ui, Dialogs& dialogs, QObject* parent = nullptr);

    // The report may be made only when it is first printed.
    using ReportSource = std::function<TForm5&()>;
    void setReport(ReportSource report) { m_report = std::move(report); }

    // What the application prints, as the controls hold it now.
    ApplicationInputs inputs() const;

    // "Tisk" (BitBtn3): no field is required; fills TForm5 and previews it.
    void print();
    // "Zaměřovatel" (Button1): the surveyor of the ZPMZ tab becomes the
    // person who took the plan over.
    void copySurveyor();
    // "Vyprázdnit všechna pole" (Button5): empties the application's data without asking.
    void clearAll();
    // The date buttons beside "Dne" (Button3) and "Osobně převzal dne" (Button4).
    void dateTheSignature();
    void dateTheTakeOver();
    // A signature offers the number its certificate carries: it goes into
    // Editcislo and the application is previewed again with it.
    void fillAuthorisation(const QString& number);

private:
    Ui::TForm1& ui;
    Dialogs& m_dialogs;
    ReportSource m_report;
};
