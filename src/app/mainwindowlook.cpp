/*
 * Gives the main window its background colour and the separate colours and fonts of its panels,
 * fields and captions by changing each widget's palette and font directly. applyToWindow sets the
 * window's base palette; applyToControls then works on widgets the generated form has already
 * made, so it can run only after the form's setup. The helpers read a widget's current palette or
 * font, change one role or attribute and set it back, so everything else already set on that
 * widget stays.
 */
#include "mainwindowlook.h"

#include "fontfamilies.h"
#include "lightpalette.h"
#include "ui_tform1.h"

#include <QColor>
#include <QFont>
#include <QPalette>

namespace {

const QColor background(251, 215, 89);
const QColor panelGreen(85, 179, 128);

// The widget's palette is copied and only one role is changed, so its other roles, including those
// taken from the parent, stay as they were.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// A Window colour shows only where the widget paints its own background; without
// autoFillBackground a plain widget stays transparent over its parent.
void fill(QWidget* widget, const QColor& colour)
{
    setColour(widget, QPalette::Window, colour);
    widget->setAutoFillBackground(true);
}

QFont arial(int pointSize, bool bold = false)
{
    QFont font(FontFamilies::installed(QStringLiteral("Arial")));
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

void bold(QWidget* widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

} // namespace

namespace MainWindowLook {

void applyToWindow(QWidget& window)
{
    useLightPalette(window, background);
}

void applyToControls(Ui::TForm1& ui)
{
    for (QWidget* page : {ui.TabSheet1, ui.TabSheet2, ui.TabSheet3})
        fill(page, background);
    // Panel1 gets a whole light palette built around the green rather than one role, and still
    // needs autoFillBackground to paint it.
    useLightPalette(*ui.Panel1, panelGreen);
    ui.Panel1->setAutoFillBackground(true);
    fill(ui.Panel2, Qt::white);

    // What the user types is blue Arial.
    for (QWidget* field : ui.centralwidget->findChildren<QWidget*>()) {
        // Reaches every line edit, combo and date edit under the central widget at any depth. The
        // boxes handled below get their own font after this loop, so it has to run first or it
        // would overwrite them.
        if (field->inherits("QLineEdit") || field->inherits("QComboBox") ||
            field->inherits("QDateEdit")) {
            setColour(field, QPalette::Text, Qt::blue);
            field->setFont(arial(10));
        }
    }
    QFont large(FontFamilies::installed(QStringLiteral("Arial")));
    // Pixel size, not point size, so the Editcz boxes' letters are 48 pixels high whatever the
    // screen's resolution.
    large.setPixelSize(48);
    large.setItalic(true);
    for (QWidget* box : {ui.Editcz1, ui.Editcz2, ui.Editcz3, ui.Editcz4, ui.Editcz5})
        box->setFont(large);
    setColour(ui.Editkp, QPalette::Text, Qt::red);
    ui.Editkp->setFont(arial(10, true));
    ui.Editrok->setFont(arial(10, true));

    setColour(ui.Gauge1, QPalette::Highlight, Qt::blue);
    setColour(ui.Gauge1, QPalette::Base, Qt::white);

    ui.LabelTitle->setFont(arial(16, true));
    setColour(ui.LabelTitle, QPalette::WindowText, Qt::black);
    for (QWidget* caption :
         {ui.LabelVyhotovitel, ui.LabelNahled, ui.LabelPosun, ui.LabelPismo, ui.LabelZadatel,
          ui.LabelPlnaMoc, ui.LabelPodpis, ui.LabelPrilohy, ui.LabelPrevzeti})
        bold(caption);
    // The widgets are of different classes, so each is cast to QWidget* to give the braced list
    // one element type.
    for (QWidget* caption :
         {static_cast<QWidget*>(ui.LabelLogoSize), static_cast<QWidget*>(ui.LabelLogo2Size),
          static_cast<QWidget*>(ui.LabelHodnota), static_cast<QWidget*>(ui.CheckBox1),
          static_cast<QWidget*>(ui.CheckBox12), static_cast<QWidget*>(ui.CheckBox3),
          static_cast<QWidget*>(ui.CheckBox4), static_cast<QWidget*>(ui.CheckBox24),
          static_cast<QWidget*>(ui.CheckBox2)})
        setColour(caption, QPalette::WindowText, Qt::red);
}

} // namespace MainWindowLook
