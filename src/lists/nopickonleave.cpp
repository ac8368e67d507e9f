#include "nopickonleave.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>

NoPickOnLeave::NoPickOnLeave(QComboBox* combo) : QObject(combo), m_combo(combo)
{
    // The combo is the focus widget and passes the event on to its line edit;
    // the line edit is watched too in case it ever receives the event itself.
    m_combo->installEventFilter(this);
    if (QLineEdit* edit = m_combo->lineEdit()) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this] { m_typed = true; });
    }
    connect(m_combo, &QComboBox::activated, this, [this] { m_typed = false; });
}

bool NoPickOnLeave::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusOut || m_delivering)
        return false;

    const int index = m_combo->currentIndex();
    const QString text = m_combo->currentText();
    {
        const QScopedValueRollback delivering(m_delivering, true);
        const QSignalBlocker blocker(m_combo);
        QCoreApplication::sendEvent(watched, event);
        if (m_combo->currentIndex() != index) {
            m_combo->setCurrentIndex(index);
            m_combo->setEditText(text);
        }
    }
    // A focus-out while a popup of the application shows is no leaving.
    const auto* focus = static_cast<QFocusEvent*>(event);
    if (m_typed && focus->reason() != Qt::PopupFocusReason && m_leaveAfterTyping) {
        m_typed = false;
        m_leaveAfterTyping();
    }
    return true;
}
