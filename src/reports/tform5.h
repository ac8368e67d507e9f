#pragma once

#include "applicationinputs.h"
#include "reportform.h"

#include <functional>

class Dialogs;

// Report form of the application for confirmation of the geometric plan, A4 portrait.
class TForm5 : public ReportForm
{
    Q_OBJECT

public:
    explicit TForm5(TForm3& previewWindow, QObject* parent = nullptr);
    explicit TForm5(QObject* parent = nullptr);
    static PageSetup pageSetup();

    // Writes all 37 values and all ten marks from the main window's fields;
    // returns the fields whose values were cut at their boxes.
    QStringList fill(const ApplicationInputs& inputs);

    // How the main window fills in the authorisation number ("číslo položky
    // ze seznamu osob s úředním oprávněním") when a signature offers it.
    void setAuthorisationFiller(std::function<void(const QString& number)> filler)
    {
        m_authorisationFiller = std::move(filler);
    }

private:
    std::function<void(const QString&)> m_authorisationFiller;
};

// "Tisk" on the application tab: nothing is required, so it always fills
// TForm5, tells which values were cut at their boxes, shows the preview
// window and previews.
void printApplication(const ApplicationInputs& inputs, TForm5& form, Dialogs& dialogs);
