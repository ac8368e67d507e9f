#pragma once

#include <QObject>

class QComboBox;

// The arrow keys and the mouse wheel in a combo box as a surveyor expects them:
// - the wheel changes a combo only while it has the keyboard focus; over any
//   other combo it does nothing, so scrolling past a field never changes it;
// - with typed text that no selected item shows, Up and Down (and the wheel)
//   move from the item the text names (its whole text, or else the first
//   item starting with it), not from the top of the list; text that names no
//   item moves nowhere.
// A move is a pick like one from the drop-down list: activated() is emitted.
class ComboStep : public QObject
{
    Q_OBJECT

public:
    // Watches combo and becomes its child.
    explicit ComboStep(QComboBox* combo);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The position a step down (+1) or up (-1) leads to from the typed text of
    // combo, or -1 when there is nowhere to go.
    static int stepFromText(const QComboBox& combo, int step);

private:
    bool step(int direction);

    QComboBox* m_combo;
};
