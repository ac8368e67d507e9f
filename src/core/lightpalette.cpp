/*
 * Builds a palette for a fixed light window ground, with black text, white fields and a blue
 * highlight in the active and inactive groups and grey text in the disabled group. useLightPalette
 * applies that palette to a widget.
 */
#include "lightpalette.h"

#include <QWidget>

QPalette lightPalette(const QColor& ground)
{
    // Qt derives the bevels (light, mid, dark, shadow) from the button colour.
    QPalette palette(QColor(240, 240, 240), ground);
    // The disabled group is left out here because it gets its own greyer text and field colours
    // below.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::AlternateBase, QColor(245, 245, 245));
        palette.setColor(group, QPalette::PlaceholderText, QColor(110, 110, 110));
        palette.setColor(group, QPalette::Highlight, QColor(48, 140, 198));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 220));
        palette.setColor(group, QPalette::ToolTipText, Qt::black);
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(120, 120, 120));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(240, 240, 240));
    // This keeps a disabled window on the same ground as an enabled one.
    palette.setColor(QPalette::Disabled, QPalette::Window, ground);
    return palette;
}

void useLightPalette(QWidget& widget, const QColor& ground)
{
    widget.setPalette(lightPalette(ground));
}
