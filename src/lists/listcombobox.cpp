/*
 * Gives each new combo a string-list model, parented to the combo.
 */
#include "listcombobox.h"

#include <QStringListModel>

ListComboBox::ListComboBox(QWidget* parent) : LazyPopupComboBox(parent)
{
    setModel(new QStringListModel(this));
}
