#pragma once

#include "jobfile.h"
#include "jobwindow.h"

#include <QList>
#include <functional>

class QObject;
class QWidget;

// Takes a job out of the main window's fields and puts one back, line by
// line in the order of the job file. The job has no model of its own: it is
// the values of these controls.
class JobForm
{
public:
    enum class ApplyResult
    {
        Applied,
        CopiesNotANumber, // line 22: the apply stopped there
        DateNotValid      // line 67: the apply stopped there
    };

    // restoreRegionLists reloads the region lists for the region now named in
    // ComboBox4 without clearing the restored territory and municipality
    // texts; it runs guarded, so its failure is no failure of the apply.
    JobForm(const JobWindow& window, std::function<void()> restoreRegionLists);

    // The 67 lines of the job; stepNotice runs after each line.
    JobFile::Lines compose(const std::function<void()>& stepNotice = {}) const;

    // Calls changed whenever a field of the job changes, by the user or not.
    // A tick's caption follows its tick later, so changed runs before the
    // field is final: the receiver looks at the job once the event is over.
    void watch(QObject* receiver, const std::function<void()>& changed) const;

    // The fields whose text the job file cannot hold (windows-1250 has no
    // such characters), one Czech line each: the field's name and the characters.
    QStringList unstorableFields() const;

    // Why the lines cannot be put into the window whole: the first value
    // longer than its field takes (a line edit would cut it silently), naming
    // the field and both lengths; empty when every value fits.
    QString tooLongValue(const JobFile::Lines& lines) const;

    // Sets the fields from the lines; check JobFile::fault() and tooLongValue() first. A value that
    // cannot be parsed stops the apply at once: the fields set before it keep their new values, and
    // the region lists, the ticks and the tab switch do not happen.
    ApplyResult apply(const JobFile::Lines& lines);

private:
    struct Field
    {
        JobFile::Encoding encoding;
        QWidget* control;
    };
    // One entry per line of the job file, in file order.
    QList<Field> fields() const;
    void setText(QWidget* control, const QString& text);
    void restoreRegionListsGuarded();
    void restoreTicks();

    JobWindow m_window;
    std::function<void()> m_restoreRegionLists;
};
