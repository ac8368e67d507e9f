/*
 * Connects the "Desky GP" tab's buttons to the A3 and A4 covers forms. print reads the controls
 * into CoversInputs and passes them with both forms to printCovers. The arrows move the A3 form's
 * shift by the chosen step, and "Původní nastavení" puts the shift back. "Uložit" writes the shift
 * into the program folder's settings file. The date button sets the acknowledgement date to today.
 */
#include "coverstab.h"

#include "commanderror.h"
#include "settingsfile.h"
#include "tform4.h"
#include "tform8.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

// The shift buttons carry a red arrow pointing their way.
QIcon redArrow(Qt::ArrowType direction)
{
    QPixmap pixmap(24, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 0, 0));
    // The arrow is drawn pointing left inside the 24×16 pixmap, with its tip at (1, 8) and its
    // shaft reaching to x = 23.
    const QPolygonF left{{1, 8}, {10, 0}, {10, 5}, {23, 5}, {23, 11}, {10, 11}, {10, 16}};
    painter.drawPolygon(direction == Qt::LeftArrow ? left
                                                   : QTransform(-1, 0, 0, 1, 24, 0).map(left));
    return QIcon(pixmap);
}

} // namespace

CoversTab::CoversTab(const CoversWidgets& widgets, TForm4& a3, TForm8& a4, ProgramFolder folder,
                     Dialogs& dialogs, QObject* parent)
    : QObject(parent), m_widgets(widgets), m_a3(a3), m_a4(a4), m_folder(std::move(folder)),
      m_dialogs(dialogs)
{
    const CoversWidgets& ui = m_widgets;
    ui.BitBtn5->setIcon(redArrow(Qt::LeftArrow));
    ui.BitBtn6->setIcon(redArrow(Qt::RightArrow));
    // The icon size matches the pixmap, so the arrows are shown at their drawn size.
    ui.BitBtn5->setIconSize(QSize(24, 16));
    ui.BitBtn6->setIconSize(QSize(24, 16));
    connect(ui.BitBtn4, &QPushButton::clicked, this, &CoversTab::print);
    connect(ui.BitBtn5, &QPushButton::clicked, this, &CoversTab::moveLeft);
    connect(ui.BitBtn6, &QPushButton::clicked, this, &CoversTab::moveRight);
    connect(ui.BitBtn7, &QPushButton::clicked, this, &CoversTab::putShiftBack);
    connect(ui.BitBtn8, &QPushButton::clicked, this, &CoversTab::storeShift);
    connect(ui.Button6, &QPushButton::clicked, this, &CoversTab::setToday);
}

CoversInputs CoversTab::inputs() const
{
    const CoversWidgets& ui = m_widgets;
    CoversInputs in;
    // The loops run over the widget arrays, so all six territory-code boxes and all five
    // record-number boxes are read, in order.
    for (std::size_t i = 0; i < ui.Editcku.size(); ++i)
        in.numbers.territoryCode[i] = ui.Editcku[i]->text();
    for (std::size_t i = 0; i < ui.Editcz.size(); ++i)
        in.numbers.recordNumber[i] = ui.Editcz[i]->text();
    in.Editobj = ui.Editobj->text();
    in.Editcgp = ui.Editcgp->text();
    in.ComboKM = ui.ComboKM->currentText();
    in.Comboob = ui.Comboob->currentText();
    in.Comboku = ui.Comboku->currentText();
    in.Editkp = ui.Editkp->text();
    in.Combodz = ui.Combodz->currentText();
    in.CheckBox25 = ui.CheckBox25->isChecked();
    return in;
}

int CoversTab::step() const
{
    // The list offers only "1" to "10".
    return m_widgets.ComboBox2->currentText().toInt();
}

void CoversTab::print()
{
    printCovers(inputs(), m_a3, m_a4, m_dialogs);
}

void CoversTab::moveLeft()
{
    // Left is the negative step. CheckBox2 tells the form whether the logo moves with the rest.
    m_a3.moveShifted(-step(), m_widgets.CheckBox2->isChecked());
}

void CoversTab::moveRight()
{
    m_a3.moveShifted(step(), m_widgets.CheckBox2->isChecked());
}

void CoversTab::putShiftBack()
{
    m_a3.putShiftBack();
}

void CoversTab::storeShift()
{
    // The settings file is opened, written by the A3 form and closed, all inside runCommand with
    // the tab's dialogs.
    runCommand(m_dialogs, [this] {
        SettingsFile settings(m_folder.settingsFile());
        m_a3.storeShift(settings);
        settings.close();
    });
}

void CoversTab::setToday()
{
    m_widgets.DateTimePicker1->setDate(QDate::currentDate());
}
