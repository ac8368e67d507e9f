#include "combostep.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

ComboStep::ComboStep(QComboBox* combo) : QObject(combo), m_combo(combo)
{
    // A wheel turn would give a combo the focus before the turn reaches it,
    // so the focus test below would always pass: the wheel takes no focus.
    m_combo->setFocusPolicy(Qt::StrongFocus);
    m_combo->installEventFilter(this);
    if (QLineEdit* edit = m_combo->lineEdit())
        edit->installEventFilter(this);
}

int ComboStep::stepFromText(const QComboBox& combo, int step)
{
    // The user's own letters: a completion the field shows selected after
    // them is only a proposal.
    QString text = combo.currentText();
    if (const QLineEdit* edit = combo.lineEdit();
        edit && edit->hasSelectedText() &&
        edit->selectionStart() + edit->selectedText().size() == text.size())
        text = text.left(edit->selectionStart());
    int anchor = combo.findText(text, Qt::MatchFixedString); // whole text, any case
    bool whole = anchor >= 0;
    if (!whole && !text.isEmpty())
        anchor = combo.findText(text, Qt::MatchStartsWith);
    if (anchor < 0)
        return -1;
    // Down goes to the item the text begins, or past the one it names; up
    // goes to the item before either.
    const int target = step > 0 ? (whole ? anchor + 1 : anchor) : anchor - 1;
    return target >= 0 && target < combo.count() ? target : -1;
}

bool ComboStep::step(int direction)
{
    const int current = m_combo->currentIndex();
    // A fixed list, and a combo showing its selected item, step as Qt steps them.
    if (!m_combo->isEditable() ||
        (current >= 0 && m_combo->currentText() == m_combo->itemText(current)))
        return false;
    const int target = stepFromText(*m_combo, direction);
    if (target >= 0) {
        m_combo->setCurrentIndex(target);
        emit m_combo->activated(target);
    }
    return true;
}

bool ComboStep::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!m_combo->hasFocus()) {
            wheel->ignore();
            return true;
        }
        const int delta = wheel->angleDelta().y();
        if (delta == 0)
            return false;
        return step(delta < 0 ? 1 : -1);
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            return false;
        if (key->key() == Qt::Key_Down)
            return step(1);
        if (key->key() == Qt::Key_Up)
            return step(-1);
        return false;
    }
    default:
        return false;
    }
}
