#pragma once

#include "coverspage.h"
#include "reportform.h"

#include <QImage>

class Dialogs;
class ProgramFolder;

// What the two covers report forms share: the elements of their layout,
// the covers logo and the filling at every print.
class CoversForm : public ReportForm
{
    Q_OBJECT

public:
    CoversForm(CoversLayout layout, const PageSetup& setup, QObject* parent = nullptr);

    // Step 3 of the print: the purpose memo gets the purpose as its only
    // line, the value labels their fields' texts, unchanged.
    // Puts the values on the page, each within its line or box (in smaller
    // type, or cut at the box where it does not fit); returns the fields cut.
    QStringList fill(const CoversInputs& inputs);
    // "Nový" empties the purpose memo.
    void clearPurpose();

    void setLogo(const QImage& logo);
    const QImage& logo() const;

protected:
};

enum class CoversPrintResult
{
    Previewed,
    Incomplete
};

// "Tisk" on the "Desky GP" tab: the customer is required; then the A4 form
// when "tisk na A4" is ticked, else the A3 one, is filled and previewed.
CoversPrintResult printCovers(const CoversInputs& inputs, CoversForm& a3, CoversForm& a4,
                              Dialogs& dialogs);
