#include "lazypopupcombobox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLineEdit>

LazyPopupComboBox::LazyPopupComboBox(QWidget* parent) : QComboBox(parent)
{
}

void LazyPopupComboBox::setEditable(bool editable)
{
    if (!editable || isEditable()) {
        QComboBox::setEditable(editable);
        return;
    }
    // What QComboBox::setEditable() gives the box besides the list; the list
    // takes the settings of an editable box when it is built.
    auto* edit = new QLineEdit(this);
    edit->setPalette(palette());
    setLineEdit(edit);
}

bool LazyPopupComboBox::hasPopupList() const
{
    return findChild<QAbstractItemView*>() != nullptr;
}

void LazyPopupComboBox::changeEvent(QEvent* event)
{
    // QComboBox hands a new font to its list, building the list first. A list
    // built later takes the box's font as it is then.
    if (event->type() == QEvent::FontChange && !hasPopupList()) {
        QWidget::changeEvent(event);
        updateGeometry();
        return;
    }
    QComboBox::changeEvent(event);
}
