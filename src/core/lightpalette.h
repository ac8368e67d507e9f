#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// The forms have fixed light grounds (the yellow of the main window, the
// green panel). Under a dark desktop theme the theme's light text would
// stand on them unreadable, so a window with such a ground takes the text,
// field and button colours that go with it, all together.
QPalette lightPalette(const QColor& ground);

// Sets lightPalette(ground) on widget, which its children inherit.
void useLightPalette(QWidget& widget, const QColor& ground);
