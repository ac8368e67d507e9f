#pragma once

#include <QString>

class QWidget;

// The windows and pages are laid out in the fonts of a Windows desktop
// (Tahoma, Arial, Times New Roman). Where one is not installed, a twin takes
// its place: Liberation Sans, Serif and Mono have the same widths as Arial,
// Times New Roman and Courier New, so texts keep their places.
namespace FontFamilies {

// The family that draws the given one: itself where it is installed, else
// its installed twin, else itself (fontconfig then picks some font).
// Fonts should ask for this family: asking for a family that is missing
// makes Qt ask fontconfig for a list of fallbacks for every style of it.
QString installed(const QString& family);

// From now on, whenever the widget's own font names a missing family, it is
// set again in the installed one. Called before a Designer form is set up,
// the form's font is replaced as it is set, before any child exists, so no
// child is laid out in the missing family first and again in its twin.
void keepInstalledFamily(QWidget& widget);

} // namespace FontFamilies
