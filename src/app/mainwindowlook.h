#pragma once

class QWidget;
namespace Ui {
class TForm1;
}

// The main window's colours and fonts, set as palettes and fonts rather than
// style sheets: a style sheet makes Qt style every widget of the window
// through its slow sheet machinery, at start and at every change.
namespace MainWindowLook {

// The background and its inheritance; before the children are created.
void applyToWindow(QWidget& window);
// The panels, fields and captions that look different from the rest.
void applyToControls(Ui::TForm1& ui);

} // namespace MainWindowLook
