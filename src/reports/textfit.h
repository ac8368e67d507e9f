#pragma once

#include "reportelements.h"

#include <QString>
#include <QStringList>

// Fitting a value into its box on a form: in its own size where it fits,
// else in smaller type (in half points) down to the smallest size, else cut
// to what fits at that size. The page then shows exactly what it prints.
enum class Fit
{
    Whole,   // in its own size
    Smaller, // whole, in smaller type
    Cut      // cut at the box, in the smallest type
};

struct FittedLine
{
    QString text;
    double pointSize;
    Fit fit;
};

// One line within width.
FittedLine fitLine(const QString& text, const TextFont& font, Mm width, double smallest = 6.0);

// Puts text on label as one line of at most width: fitted as above, in a
// box of that width that also cuts it on a screen, where hinted type may
// come out a little wider than on paper. Returns how it fitted.
Fit fitLabel(TextLabel& label, const QString& text, double ownPointSize, Mm width);

struct FittedBlock
{
    QStringList lines; // as the words wrap in the box
    double pointSize;
    Fit fit;
};

// Text whose words wrap within box: its lines must fit the box's height.
FittedBlock fitBlock(const QString& text, const TextFont& font, SizeMm box, double smallest = 6.0);

// The largest size, from own down to smallest in half points, at which
// lines of the font stacked at tops (millimetres down the page, in order)
// neither overlap nor reach below bottom; smallest when none does.
double sizeForRows(const TextFont& font, const QList<Mm>& tops, Mm bottom, double smallest = 6.0);

// What fitting did to a page's values, for the message before its preview:
// the fields cut at their box, and the fields set in smaller type than their
// own so that the lines of one row keep apart (at least two of them).
struct FitReport
{
    QStringList cut;
    QStringList smaller;
    double smallerSize = 0; // the size the smaller fields print in
    bool isEmpty() const { return cut.isEmpty() && smaller.isEmpty(); }
};

// The message before a preview naming the fields that were cut, or made
// smaller to share a row; empty when none was.
QString fittingMessage(const QStringList& cut);
QString fittingMessage(const FitReport& report);
