#pragma once

namespace Ui {
class TForm1;
}
class QMainWindow;

// The keys a desktop user expects in the main window: Ctrl+N "Nový",
// Ctrl+O "Otevřít", Ctrl+S "Uložit", Ctrl+P "Tisk" of the tab in front,
// Ctrl+Q closes the window, F1 opens the Info window. Each presses the
// button the design has for it, so it does exactly what the button does;
// the buttons' tooltips name their key. The captions stay as they are.
namespace Shortcuts {

void install(QMainWindow& window, Ui::TForm1& ui);

} // namespace Shortcuts
