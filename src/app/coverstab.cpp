#include "coverstab.h"

#include "commanderror.h"
#include "settingsfile.h"
#include "tform1.h"
#include "tform4.h"
#include "tform8.h"
#include "ui_tform1.h"

#include <QPainter>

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
    const QPolygonF left{{1, 8}, {10, 0}, {10, 5}, {23, 5}, {23, 11}, {10, 11}, {10, 16}};
    painter.drawPolygon(direction == Qt::LeftArrow ? left
                                                   : QTransform(-1, 0, 0, 1, 24, 0).map(left));
    return QIcon(pixmap);
}

} // namespace

CoversTab::CoversTab(TForm1& form, TForm4& a3, TForm8& a4)
    : QObject(&form), m_form(form), m_a3(a3), m_a4(a4)
{
    Ui::TForm1& ui = m_form.controls();
    ui.BitBtn5->setIcon(redArrow(Qt::LeftArrow));
    ui.BitBtn6->setIcon(redArrow(Qt::RightArrow));
    ui.BitBtn5->setIconSize(QSize(24, 16));
    ui.BitBtn6->setIconSize(QSize(24, 16));
    connect(ui.BitBtn4, &QPushButton::clicked, this, &CoversTab::BitBtn4Click);
    connect(ui.BitBtn5, &QPushButton::clicked, this, &CoversTab::BitBtn5Click);
    connect(ui.BitBtn6, &QPushButton::clicked, this, &CoversTab::BitBtn6Click);
    connect(ui.BitBtn7, &QPushButton::clicked, this, &CoversTab::BitBtn7Click);
    connect(ui.BitBtn8, &QPushButton::clicked, this, &CoversTab::BitBtn8Click);
}

CoversInputs CoversTab::inputs() const
{
    const Ui::TForm1& ui = m_form.controls();
    CoversInputs in;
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
    return m_form.controls().ComboBox2->currentText().toInt();
}

void CoversTab::BitBtn4Click()
{
    printCovers(inputs(), m_a3, m_a4, m_form.dialogs());
}

void CoversTab::BitBtn5Click()
{
    m_a3.moveShifted(-step(), m_form.controls().CheckBox2->isChecked());
}

void CoversTab::BitBtn6Click()
{
    m_a3.moveShifted(step(), m_form.controls().CheckBox2->isChecked());
}

void CoversTab::BitBtn7Click()
{
    m_a3.putShiftBack();
}

void CoversTab::BitBtn8Click()
{
    runCommand(m_form.dialogs(), [this] {
        SettingsFile settings(m_form.programFolder().settingsFile());
        m_a3.storeShift(settings);
        settings.close();
    });
}
