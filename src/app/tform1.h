#pragma once

#include "jobwindow.h"
#include "logopicture.h"
#include "programfolder.h"

#include <QList>
#include <QMainWindow>
#include <functional>
#include <memory>

namespace Ui {
class TForm1;
}
class QCheckBox;
class QLineEdit;
class ApplicationChecks;
class ApplicationTab;
class Logos;
class Dialogs;
class FocusChain;
class PickLists;
class RegionLookup;
class TForm2;
class TForm5;
struct ZpmzInputs;

// The main window. Its controls are the job and the options: the other
// subsystems read and write them through controls() by the names of the form.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    TForm1(const ProgramFolder& folder, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TForm1() override;

    Ui::TForm1& controls() { return *ui; }
    const ProgramFolder& programFolder() const { return m_folder; }
    Dialogs& dialogs() { return m_dialogs; }
    // The controls the job subsystem works on.
    JobWindow jobWindow();

    // The 26 applicant and authorised-person fields, in the order of their
    // settings keys "01" to "26".
    QList<QLineEdit*> personEdits() const;
    // The ten yes/no boxes of the application tab.
    QList<QCheckBox*> applicationChecks() const;

    // The windows the main window's buttons open, created after it.
    void setInfoWindow(QDialog* info) { m_info = info; }
    void setZpmzReport(TForm2* report) { m_zpmzReport = report; }
    void setApplicationReport(std::function<TForm5&()> report);
    // The commands of the application tab.
    ApplicationTab& applicationTab() { return *m_applicationTab; }

    // What the ZPMZ title page prints, as the controls hold it now.
    ZpmzInputs zpmzInputs() const;

    RegionLookup& regionLookup() { return *m_regionLookup; }
    PickLists& pickLists() { return *m_pickLists; }

    Logos& logos() { return *m_logos; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void setUpFocusChain();
    void appendYearSuffix(QLineEdit* field);
    void BitBtn10Click();
    void BitTisk1Click();

    std::unique_ptr<Ui::TForm1> ui;
    ProgramFolder m_folder;
    Dialogs& m_dialogs;
    FocusChain* m_focusChain = nullptr;
    ApplicationChecks* m_checks = nullptr;
    ApplicationTab* m_applicationTab = nullptr;
    RegionLookup* m_regionLookup = nullptr;
    PickLists* m_pickLists = nullptr;
    Logos* m_logos = nullptr;
    QDialog* m_info = nullptr;
    TForm2* m_zpmzReport = nullptr;
    bool m_shown = false;
};
