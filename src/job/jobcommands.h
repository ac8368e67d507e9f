#pragma once

#include "dialogs.h"
#include "jobform.h"
#include "jobsfolder.h"
#include "jobwindow.h"
#include "saveprogress.h"

#include <QObject>
#include <QString>
#include <functional>

// The job buttons of the main window's bottom panel: "Nový", "Otevřít",
// "Poslední", "Uložit" and "Smazat uložené", and the job-saved flag: whether
// what the fields hold is the job as last saved or opened, so that nothing
// the user typed is lost without a question.
class JobCommands : public QObject
{
    Q_OBJECT
public:
    // restoreRegionLists reloads the region lists for the region a job names,
    // keeping the restored texts and never reporting a failure;
    // clearCoversPurpose empties the purpose memo of the covers report. Both
    // may throw nothing that the job commands would have to report.
    JobCommands(const JobWindow& window, std::function<void()> restoreRegionLists,
                std::function<void()> clearCoversPurpose, QObject* parent = nullptr);

    // "Uložit" (Bitulo): writes the job under its GP number. Failures are shown in
    // message boxes and never thrown; callers see the outcome in isSaved().
    void save();
    // The job-saved flag: yes while the fields hold the job as it was last
    // saved, opened or cleared (or as the program started), no once a field
    // differs from that. Changing a field back makes it yes again.
    bool isSaved() const;
    // The job file the fields were last saved to or opened from; empty for a
    // new job.
    const QString& jobFile() const { return m_jobFile; }

    // Before the job is given up (the window closes, another job opens):
    // an unsaved job is offered for saving, "Zakázka není uložena,uložit?"
    // with Yes, No and Cancel. True when the caller may go on: the job was
    // saved, or the user gave it up; false on Cancel or a save that failed.
    bool offerToSave();
    // Opens this job file as "Otevřít" does after its dialog: offered to
    // save the job first, then checked whole, applied and remembered.
    void openFile(const QString& path);

signals:
    // The job-saved flag or the job file changed.
    void stateChanged();

private:
    // "Nový" (Bitcis1): clears the job's fields, first offering to save an unsaved job.
    void newJob();
    // "Otevřít" (Bitotev): a job chosen in the open dialog.
    void openJob();
    // "Poslední" (BitBtn1): the job last saved, opened or reopened.
    void openLastJob();
    // "Smazat uložené" (Bitsmaz): the jobs folder and everything in it.
    void deleteSaved();

    void saveJob();
    void writeJob(const QString& path);
    void clearJob();
    void recordLastJob(const QString& path);
    // Reads and checks the whole file, then runs beforeApply and applies it;
    // false when nothing was applied.
    bool openJobFile(const QString& path, const std::function<void()>& beforeApply = {});
    void openChosenFile();
    Dialogs::Button askToSave(const QList<Dialogs::Button>& buttons);
    // What the fields hold now is the job as stored in file (empty: none).
    void takeAsUnchanged(const QString& file);
    // Once the change in progress is over, tells whether the flag changed.
    void noteChange();

    JobWindow m_window;
    Dialogs& m_dialogs;
    JobForm m_job;
    JobsFolder m_jobs;
    SaveProgress m_progress;
    std::function<void()> m_clearCoversPurpose;
    // The fields as last saved, opened or cleared.
    JobFile::Lines m_unchanged;
    QString m_jobFile;
    bool m_savedShown = true;
    bool m_checkPending = false;
    bool m_toldUnstorablePath = false;
    // The open dialog's file name: the file last chosen in it or last reopened,
    // proposed by the dialog and the default for a missing last-job path.
    QString m_dialogFileName;
};
