#pragma once

#include "applicationinputs.h"

#include <QObject>
#include <functional>

namespace Ui {
class TForm1;
}
class TForm5;

// The commands of the tab "Žádost na potvrzení GP": print, clear and the
// surveyor button. They act on the main window's controls directly; the
// check-box rules follow every tick they change.
class ApplicationTab : public QObject
{
    Q_OBJECT
public:
    explicit ApplicationTab(Ui::TForm1& ui, QObject* parent = nullptr);

    // The report may be made only when it is first printed.
    using ReportSource = std::function<TForm5&()>;
    void setReport(ReportSource report) { m_report = std::move(report); }

    // What the application prints, as the controls hold it now.
    ApplicationInputs inputs() const;

    // "Tisk": no field is required; fills TForm5 and previews it.
    void BitBtn3Click();
    // "Zaměřovatel": the surveyor of the ZPMZ tab becomes the person who took the plan over.
    void Button1Click();
    // "Vyprázdnit všechna pole": empties the application's data without asking.
    void Button5Click();

private:
    Ui::TForm1& ui;
    ReportSource m_report;
};
