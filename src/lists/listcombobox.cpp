#include "listcombobox.h"

#include <QStringListModel>

ListComboBox::ListComboBox(QWidget* parent) : QComboBox(parent)
{
    setModel(new QStringListModel(this));
}
