#pragma once

#include "lazypopupcombobox.h"

// A combo box of the main window whose items are a plain list of texts from
// the start. The region and pick lists hold up to thousands of rows, which the
// combo's own model would hold as an object each; put in place before the
// combo has its line edit, completer and pop-up, the plain list costs nothing,
// where exchanging the model afterwards rewires all three.
class ListComboBox : public LazyPopupComboBox
{
    Q_OBJECT
public:
    explicit ListComboBox(QWidget* parent = nullptr);
};
