#pragma once

#include <QString>

// The program's version is set once, as the project's version in the top
// CMakeLists.txt (3.0.2, which the package carries as well); the texts below
// are made from it.

// The version text of the Info window and of the settings key "ZRS": the
// major version, a separator, then the minor and patch digits ("3.02").
const QString& programVersion();

// The application's title: the main window's caption and every message box's
// title. It names the release series, major and two-digit minor ("Zemlar 3.00").
const QString& programTitle();

// The maker's credit line: the Info window's status line at rest and the small
// print at the foot of every printed page. Short enough to stand in one line
// at the foot of a page.
const QString& creditLine();
