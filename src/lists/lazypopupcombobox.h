#pragma once

#include <QComboBox>

// A combo box of a form whose pop-up list is built when it is first opened.
// QComboBox builds the list (a frame, a list view and its model wiring) as
// soon as the box is made editable or given a font of its own; for the main
// window's nine combos that was a twentieth of the work of the program's
// start, for lists the user may never open.
class LazyPopupComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit LazyPopupComboBox(QWidget* parent = nullptr);

    // Hides QComboBox::setEditable(), which the forms' generated code calls
    // on this type: the same editable box, with its line edit and completer,
    // without the list. Called through a QComboBox the base builds the list
    // at once, which is slower but the same box.
    void setEditable(bool editable);

    // Whether the pop-up list has been built.
    bool hasPopupList() const;

protected:
    void changeEvent(QEvent* event) override;
};
