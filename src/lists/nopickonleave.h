#pragma once

#include <QObject>
#include <functional>

class QComboBox;

// When an editable QComboBox loses the focus, Qt selects the item whose text
// matches the typed text and emits activated(), as if the user had picked it.
// For the region, territory and municipality fields leaving a field is not by
// itself a pick: a reopened job's region text would reload and empty the lists.
// This filter delivers the focus-out with the combo's signals blocked and
// undoes such a selection. Enter and the drop-down list still pick.
//
// When the user has typed into the field since it was last picked from, a
// handler given with onLeaveAfterTyping() runs after the focus-out instead,
// and decides what the typed text means.
class NoPickOnLeave : public QObject
{
    Q_OBJECT

public:
    // Watches combo, which must be editable, and becomes its child.
    explicit NoPickOnLeave(QComboBox* combo);

    void onLeaveAfterTyping(std::function<void()> handler)
    {
        m_leaveAfterTyping = std::move(handler);
    }
    // Whether the user typed into the field since its last pick.
    bool typed() const { return m_typed; }
    void forgetTyping() { m_typed = false; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* m_combo;
    std::function<void()> m_leaveAfterTyping;
    bool m_delivering = false;
    bool m_typed = false;
};
