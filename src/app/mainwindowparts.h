#pragma once

#include "coverstab.h"
#include "jobwindow.h"
#include "logos.h"
#include "regionlookup.h"

class TForm1;
namespace Ui {
class TForm1;
}

// The main window's controls as each part of the program works on them:
// the composition root (Zemlar) hands every part the small set of widgets
// it needs, never the whole window.
namespace MainWindowParts {

JobWindow jobWindowOf(TForm1& form);
RegionWidgets regionWidgetsOf(Ui::TForm1& ui);
LogoWidgets logoWidgetsOf(Ui::TForm1& ui);
CoversWidgets coversWidgetsOf(Ui::TForm1& ui);

// The rules of the window's fields, before anything else acts on them: no
// line break in a one-line field; one typed character in each box of the
// territory code and the record number; the yes/no boxes' captions and the
// coupling of CheckBox7 with CheckBox5 (which starts ticked, as its caption
// says).
void installFieldRules(TForm1& form);

// The text fields inside the editable lists and the date picker carry their
// owner's name for screen readers.
void nameInnerFields(QWidget& window);

// The mouse wheel changes only the combo that has the focus. The region
// lookup sets up its own three; this does the others, so it comes after it.
void stepOnlyFocusedCombos(TForm1& form);

} // namespace MainWindowParts
