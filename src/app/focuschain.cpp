#include "focuschain.h"

#include "singlelinefields.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

void FocusChain::add(QWidget* from, Trigger trigger, QWidget* to, std::function<void()> action)
{
    m_links.insert(from, {trigger, to, std::move(action)});
    from->installEventFilter(this);
}

bool FocusChain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || m_delivering)
        return false;
    const auto it = m_links.constFind(watched);
    if (it == m_links.constEnd())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool typed = !key->text().isEmpty() && key->key() != Qt::Key_Tab &&
                       key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Escape;
    if (it->trigger == Trigger::Enter ? !enter : !typed)
        return false;
    if (it->action)
        it->action();
    if (it->trigger == Trigger::AnyKey && !m_delivering) {
        // The character lands in its box while the box still has the focus
        // (and with it its selection, which the character replaces); only
        // then does the focus move on.
        {
            const QScopedValueRollback delivering(m_delivering, true);
            QCoreApplication::sendEvent(watched, event);
        }
        moveTo(it->to);
        return true;
    }
    // The event is still delivered to the field it was typed into.
    moveTo(it->to);
    return false;
}

void FocusChain::moveTo(QWidget* to)
{
    to->setFocus(Qt::OtherFocusReason);
    // A filled one-character box is selected, so that typing replaces it.
    if (auto* edit = qobject_cast<QLineEdit*>(to); edit && TypedLengthLimit::of(*edit) == 1)
        edit->selectAll();
}
