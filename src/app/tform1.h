#pragma once

#include "programfolder.h"

#include <QList>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TForm1;
}
class QCheckBox;
class QLineEdit;
class Dialogs;
struct StoredSettings;

// The main window. Its controls are the job and the options; the parts that
// act on them (the tabs, the job commands, the lists, the logos) are made
// and wired by the program (Zemlar), each on the controls it needs. The
// window itself puts the stored settings into its fields when it is made and
// writes them back when it closes.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    TForm1(const ProgramFolder& folder, Dialogs& dialogs, const StoredSettings& settings,
           QWidget* parent = nullptr);
    ~TForm1() override;

    Ui::TForm1& controls() { return *ui; }
    const ProgramFolder& programFolder() const { return m_folder; }
    Dialogs& dialogs() { return m_dialogs; }

    // The title names the job file and marks a job with unsaved changes.
    void showJob(const QString& file, bool saved);
    // Asked before the window closes; false keeps it open (the job's
    // unsaved changes were not given up).
    void setCloseGuard(std::function<bool()> mayClose) { m_mayClose = std::move(mayClose); }

    // The 26 applicant and authorised-person fields, in the order of their
    // settings keys "01" to "26".
    QList<QLineEdit*> personEdits() const;
    // The ten yes/no boxes of the application tab.
    QList<QCheckBox*> applicationChecks() const;

signals:
    // The window is shown for the first time: the region's lists load then.
    void firstShown();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The size the window is made for.
    static constexpr QSize fullSize{1018, 633};

    void scrollContents();
    void place(const QMargins& frame, std::optional<QPoint> remembered);
    void FormCreate(const StoredSettings& settings);
    void FormClose();

    std::unique_ptr<Ui::TForm1> ui;
    ProgramFolder m_folder;
    Dialogs& m_dialogs;
    bool m_shown = false;
    std::function<bool()> m_mayClose;
};
