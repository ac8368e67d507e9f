#pragma once

#include "applicationelements.h"
#include "applicationinputs.h"
#include "reportpage.h"

#include <QStringList>

// The application page: the form drawing with the overlay of values, cross
// marks and the credit line on top, empty and unmarked until the first print.
void addApplicationElements(ReportPage& page);

// Sets every value element to its control's text and switches each mark on
// exactly when its box is ticked, so nothing of an earlier print remains. A
// value stays within its box on the form: too wide, it is set in smaller
// type, down to 6 pt, and cut at the box if it still does not fit. Returns
// the fields that were cut, as the main window names them.
QStringList fillApplicationPage(ReportPage& page, const ApplicationInputs& inputs);

// The names of the 37 value elements and of the ten marks, in overlay order.
const QStringList& applicationValueLabels();
const QStringList& applicationMarkLabels();

// The family the marks are printed in: "ISOCTEUR" where installed, otherwise
// bold Arial placed so that its X stands in the middle of the square.
QString applicationMarkFamily();
