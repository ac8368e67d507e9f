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

// The message before a preview naming the fields that were made smaller or
// cut; empty when none was.
QString fittingMessage(const QStringList& fields);
