#include "applicationpage.h"

#include "applicationform.h"
#include "reportform.h"
#include "textlayout.h"

#include <QFontDatabase>

using namespace ApplicationElements;

namespace {

enum class Style
{
    S9,  // Arial 9 pt, transparent
    S8,  // Arial 8 pt, transparent
    S10, // the report font, Arial 10 pt, on white that hides the form under it
};

using Field = QString ApplicationInputs::*;
using Tick = bool ApplicationInputs::*;

struct ValueRow
{
    ElementId<TextLabel> id;
    double x, y;
    Style style;
    Field field;
};

struct MarkRow
{
    ElementId<TextLabel> id;
    double x, y;             // the mark element as laid out for ISOCTEUR
    double squareX, squareY; // the square it crosses
    Tick tick;
};

using I = ApplicationInputs;

// clang-format off
const ValueRow values[] = {
    {QRLabel13, 43.4, 36.5, Style::S9, &I::ComboBox4},
    {QRLabel14, 43.4, 42.3, Style::S9, &I::Editkp},
    {QRLabel2, 26.7, 72.0, Style::S9, &I::Editcgp},
    {QRLabel1, 101.3, 72.0, Style::S9, &I::Comboku},
    {QRLabel3, 1.1, 91.3, Style::S9, &I::Editprijmeni},
    {QRLabel6, 66.1, 91.3, Style::S9, &I::Editjmeno},
    {QRLabel16, 100.5, 91.3, Style::S9, &I::Edittitulpred},
    {QRLabel15, 118.3, 91.3, Style::S9, &I::Edittitulza},
    {QRLabel8, 132.8, 91.3, Style::S9, &I::Editnarozeni},
    {QRLabel4, 1.1, 101.3, Style::S9, &I::Editulice},
    {QRLabel7, 66.1, 101.3, Style::S9, &I::Editcpce},
    {QRLabel17, 100.5, 101.3, Style::S9, &I::Editorient},
    {QRLabel9, 118.3, 101.3, Style::S8, &I::Editcastobce},
    {QRLabel5, 1.1, 111.4, Style::S8, &I::Editobec},
    {QRLabel10, 66.1, 111.4, Style::S9, &I::editpsc},
    {QRLabel11, 100.8, 111.4, Style::S9, &I::Editposta},
    {QRLabel19, 1.1, 122.5, Style::S9, &I::Editcislo},
    {QRLabel20, 66.1, 122.5, Style::S9, &I::Editkontakt},
    {QRLabel36, 1.1, 146.3, Style::S9, &I::Editprijmeni2},
    {QRLabel21, 66.1, 146.3, Style::S9, &I::Editjmeno2},
    {QRLabel22, 100.8, 146.3, Style::S10, &I::Edittitulpred2},
    {QRLabel23, 118.3, 146.3, Style::S10, &I::Edittitulza2},
    {QRLabel24, 132.6, 146.3, Style::S10, &I::Editnarozeni2},
    {QRLabel25, 1.1, 156.1, Style::S10, &I::Editulice2},
    {QRLabel27, 66.1, 156.1, Style::S10, &I::Editcpce2},
    {QRLabel28, 100.5, 156.1, Style::S10, &I::Editorient2},
    {QRLabel12, 118.0, 156.1, Style::S10, &I::Editcastobce2},
    {QRLabel26, 1.1, 165.4, Style::S10, &I::Editobec2},
    {QRLabel29, 66.1, 165.4, Style::S10, &I::editpsc2},
    {QRLabel30, 100.5, 165.6, Style::S10, &I::Editposta2},
    {QRLabel31, 19.1, 187.3, Style::S10, &I::Editdatum},
    {QRLabel48, 116.4, 187.3, Style::S10, &I::Edit1},
    {QRLabel32, 79.1, 202.4, Style::S10, &I::ComboBox3},
    {QRLabel33, 102.4, 220.1, Style::S10, &I::Editkolek},
    {QRLabel37, 103.7, 226.5, Style::S10, &I::Editpoplatek},
    {QRLabel34, 43.1, 247.7, Style::S10, &I::Editdatum2},
    {QRLabel35, 42.9, 254.0, Style::S10, &I::Editjmenoaprijmeni},
};

const MarkRow marks[] = {
    {QRLabel38, 4.0, 170.7, 3.7, 171.9, &I::CheckBox21},
    {QRLabel39, 64.8, 208.0, 64.5, 209.2, &I::CheckBox5},
    {QRLabel40, 115.6, 208.0, 115.5, 209.3, &I::CheckBox7},
    {QRLabel42, 64.6, 214.0, 64.5, 215.1, &I::CheckBox6},
    {QRLabel41, 115.6, 214.0, 115.5, 215.3, &I::CheckBox8},
    {QRLabel43, 8.7, 219.9, 8.6, 221.1, &I::CheckBox9},
    {QRLabel44, 8.7, 226.0, 8.6, 227.1, &I::CheckBox10},
    {QRLabel45, 41.8, 241.8, 41.5, 243.1, &I::CheckBox11},
    {QRLabel46, 99.5, 241.8, 99.2, 243.2, &I::CheckBox19},
    {QRLabel47, 131.8, 241.6, 131.5, 242.9, &I::CheckBox20},
};
// clang-format on

constexpr double squareSide = 4.2;
const QString isocteur = QStringLiteral("ISOCTEUR");

TextLabel valueLabel(const ValueRow& row)
{
    TextLabel label;
    label.geometry = {Mm(row.x), Mm(row.y), 0_mm, 0_mm};
    label.font = {QStringLiteral("Arial"), row.style == Style::S8   ? 8.0
                                           : row.style == Style::S9 ? 9.0
                                                                    : 10.0};
    label.transparent = row.style != Style::S10;
    return label;
}

TextLabel markLabel(const MarkRow& row)
{
    TextLabel label;
    label.caption = QStringLiteral("X");
    label.font = {applicationMarkFamily(), 14, true};
    label.enabled = false;
    if (label.font.family == isocteur) {
        label.geometry = {Mm(row.x), Mm(row.y), 4.0_mm, 6.6_mm};
        label.autoSize = false;
        label.wordWrap = false;
        return label;
    }
    // Arial's X sits higher in its line than ISOCTEUR's, so at the stored
    // corner it would stick out above the square; centre it instead.
    const FontMetricsMm metrics(label.font);
    const Mm side(squareSide);
    const Mm cap = metrics.capHeight();
    label.geometry = {Mm(row.squareX) + (side - metrics.advance(label.caption)) / 2,
                      Mm(row.squareY) + (side - cap) / 2 - (metrics.ascent() - cap), 0_mm, 0_mm};
    return label;
}

} // namespace

QString applicationMarkFamily()
{
    return QFontDatabase::hasFamily(isocteur) ? isocteur : QStringLiteral("Arial");
}

const QStringList& applicationValueLabels()
{
    static const QStringList names = [] {
        QStringList list;
        for (const ValueRow& row : values)
            list << QString(row.id.name());
        return list;
    }();
    return names;
}

const QStringList& applicationMarkLabels()
{
    static const QStringList names = [] {
        QStringList list;
        for (const MarkRow& row : marks)
            list << QString(row.id.name());
        return list;
    }();
    return names;
}

void addApplicationElements(ReportPage& page)
{
    // Drawn first: every value and mark lies over the form.
    VectorPicture form;
    form.geometry = applicationFormPlacement();
    form.drawing = applicationFormDrawing();
    form.placement.stretch = true;
    page.add(QRImage1, form);

    for (const ValueRow& row : values)
        page.add(row.id, valueLabel(row));
    for (const MarkRow& row : marks)
        page.add(row.id, markLabel(row));
    page.add(QRLabel18, creditLineLabel({163.8_mm, 273.3_mm}));
}

void fillApplicationPage(ReportPage& page, const ApplicationInputs& inputs)
{
    for (const ValueRow& row : values)
        page[row.id].caption = inputs.*row.field;
    for (const MarkRow& row : marks)
        page[row.id].enabled = inputs.*row.tick;
}
