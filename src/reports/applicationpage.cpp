/*
 * Lays out and fills the application page from two tables, values and marks, which tie each label
 * to its input member, its position and its box or square. addApplicationElements adds the form
 * drawing and then one empty label per table row, choosing the mark font by what is installed.
 * fillApplicationPage then writes each text input into its label through a member pointer, fitting
 * it to its box, and shows or hides each X from its tick. applicationValueLabels and
 * applicationMarkLabels report the label names in table order.
 */
#include "applicationpage.h"

#include "applicationform.h"
#include "reportform.h"
#include "textfit.h"
#include "textlayout.h"

#include <QFontDatabase>

using namespace ApplicationElements;

namespace {

// valueLabel maps these to 8, 9 or 10 pt; S8 and S9 let the form show through, while S10 does not.
enum class Style
{
    S9,  // Arial 9 pt, transparent
    S8,  // Arial 8 pt, transparent
    S10, // the report font, Arial 10 pt, on white that hides the form under it
};

using Field = QString ApplicationInputs::*;
using Tick = bool ApplicationInputs::*;

// One printed value: its label's top-left corner in band millimetres, the input member that fills
// it, and the box edge its room is measured to.
struct ValueRow
{
    ElementId<TextLabel> id;
    double x, y;
    Style style;
    // Read as inputs.*field, so a row names its input without any code per field.
    Field field;
    double right;      // the right edge of the box the value is written in
    // The name fillApplicationPage reports when this value had to be cut.
    const char* label; // the field, as the main window names it
};

// One X mark, with two positions because markLabel uses whichever suits the installed font.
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
    {QRLabel13, 43.4, 36.5, Style::S9, &I::ComboBox4, 116.2, "Katastrální úřad pro"},
    {QRLabel14, 43.4, 42.3, Style::S9, &I::Editkp, 116.2, "Katastrální pracoviště"},
    {QRLabel2, 26.7, 72.0, Style::S9, &I::Editcgp, 64.4, "Číslo plánu"},
    {QRLabel1, 101.3, 72.0, Style::S9, &I::Comboku, 189.7, "Katastrální území"},
    {QRLabel3, 1.1, 91.3, Style::S9, &I::Editprijmeni, 65.0, "příjmení, žadatel"},
    {QRLabel6, 66.1, 91.3, Style::S9, &I::Editjmeno, 99.1, "jméno, žadatel"},
    {QRLabel16, 100.5, 91.3, Style::S9, &I::Edittitulpred, 116.8, "titul před, žadatel"},
    {QRLabel15, 118.3, 91.3, Style::S9, &I::Edittitulza, 131.2, "titul za, žadatel"},
    {QRLabel8, 132.8, 91.3, Style::S9, &I::Editnarozeni, 189.7, "datum narození, žadatel"},
    {QRLabel4, 1.1, 101.3, Style::S9, &I::Editulice, 65.0, "ulice, žadatel"},
    {QRLabel7, 66.1, 101.3, Style::S9, &I::Editcpce, 99.1, "č.p./č.e.*, žadatel"},
    {QRLabel17, 100.5, 101.3, Style::S9, &I::Editorient, 116.8, "č.orient., žadatel"},
    {QRLabel9, 118.3, 101.3, Style::S8, &I::Editcastobce, 189.7, "část obce/městská část (obvod), žadatel"},
    {QRLabel5, 1.1, 111.4, Style::S8, &I::Editobec, 65.0, "obec, žadatel"},
    {QRLabel10, 66.1, 111.4, Style::S9, &I::editpsc, 99.1, "PSČ, žadatel"},
    {QRLabel11, 100.8, 111.4, Style::S9, &I::Editposta, 189.7, "název pošty, žadatel"},
    {QRLabel19, 1.1, 122.5, Style::S9, &I::Editcislo, 65.0, "číslo položky ze seznamu osob s úředním oprávněním"},
    {QRLabel20, 66.1, 122.5, Style::S9, &I::Editkontakt, 189.7, "kontaktní údaje"},
    {QRLabel36, 1.1, 146.3, Style::S9, &I::Editprijmeni2, 65.0, "příjmení, zmocněnec"},
    {QRLabel21, 66.1, 146.3, Style::S9, &I::Editjmeno2, 99.1, "jméno, zmocněnec"},
    {QRLabel22, 100.8, 146.3, Style::S10, &I::Edittitulpred2, 116.8, "titul před, zmocněnec"},
    {QRLabel23, 118.3, 146.3, Style::S10, &I::Edittitulza2, 131.2, "titul za, zmocněnec"},
    {QRLabel24, 132.6, 146.3, Style::S10, &I::Editnarozeni2, 189.7, "datum narození, zmocněnec"},
    {QRLabel25, 1.1, 156.1, Style::S10, &I::Editulice2, 65.0, "ulice, zmocněnec"},
    {QRLabel27, 66.1, 156.1, Style::S10, &I::Editcpce2, 99.1, "č.p./č.e.*, zmocněnec"},
    {QRLabel28, 100.5, 156.1, Style::S10, &I::Editorient2, 116.8, "č.orient., zmocněnec"},
    {QRLabel12, 118.0, 156.1, Style::S10, &I::Editcastobce2, 189.7, "část obce/městská část (obvod), zmocněnec"},
    {QRLabel26, 1.1, 165.4, Style::S10, &I::Editobec2, 65.0, "obec, zmocněnec"},
    {QRLabel29, 66.1, 165.4, Style::S10, &I::editpsc2, 99.1, "PSČ, zmocněnec"},
    {QRLabel30, 100.5, 165.6, Style::S10, &I::Editposta2, 189.7, "název pošty, zmocněnec"},
    {QRLabel31, 19.1, 187.3, Style::S10, &I::Editdatum, 99.5, "Dne, datum podpisu žádosti"},
    {QRLabel48, 116.4, 187.3, Style::S10, &I::Edit1, 189.7, "Podpis"},
    {QRLabel32, 79.1, 202.4, Style::S10, &I::ComboBox3, 98.8, "Geometrický plán v počtu stejnopisů"},
    {QRLabel33, 102.4, 220.1, Style::S10, &I::Editkolek, 116.2, "Správní poplatek v Kč"},
    {QRLabel37, 103.7, 226.5, Style::S10, &I::Editpoplatek, 189.7, "Osvobozeno od správního poplatku podle"},
    {QRLabel34, 43.1, 247.7, Style::S10, &I::Editdatum2, 98.8, "Osobně převzal dne"},
    {QRLabel35, 42.9, 254.0, Style::S10, &I::Editjmenoaprijmeni, 98.8, "Jméno a příjmení převzal"},
};

// Each square matches a corner of the squares table in applicationform.cpp. The stored ISOCTEUR
// corner sits 1.1 to 1.4 mm above that square and 0.1 to 0.3 mm right of it.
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
// Room kept between a value and the line at its box's right edge.
constexpr double valueInset = 0.5;
// markLabel compares the chosen family against this to pick the stored box or the centred Arial
// placement.
const QString isocteur = QStringLiteral("ISOCTEUR");

// Sets only position, font and transparency, with no text. fillApplicationPage also calls it, but
// just to read the starting point size.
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

// The X starts disabled; fillApplicationPage enables it when its tick is set.
TextLabel markLabel(const MarkRow& row)
{
    TextLabel label;
    label.caption = QStringLiteral("X");
    label.font = {applicationMarkFamily(), 14, true};
    label.enabled = false;
    // ISOCTEUR keeps the stored 4.0 × 6.6 mm box, neither growing nor wrapping.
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
    // The X is centred across the 4.2 mm square, and its cap height is centred vertically. The
    // label is then raised by ascent minus cap height, the gap above the glyph. For example, with
    // a cap height of 3.5 mm and an ascent of 4.5 mm, the label top lands 0.65 mm above the
    // square.
    label.geometry = {Mm(row.squareX) + (side - metrics.advance(label.caption)) / 2,
                      Mm(row.squareY) + (side - cap) / 2 - (metrics.ascent() - cap), 0_mm, 0_mm};
    return label;
}

} // namespace

// Decided from the fonts installed where the program runs, so mark placement can differ between
// machines.
QString applicationMarkFamily()
{
    return QFontDatabase::hasFamily(isocteur) ? isocteur : QStringLiteral("Arial");
}

const QStringList& applicationValueLabels()
{
    // Built once on the first call, in table order; the returned reference stays valid for the
    // rest of the run.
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

// The page must not already hold these ids; fillApplicationPage relies on every table row having
// been added here.
void addApplicationElements(ReportPage& page)
{
    // Drawn first: every value and mark lies over the form.
    VectorPicture form;
    // The placement (190.0 × 273.8 mm) differs from the drawing's own size (189.9 × 274.0 mm).
    // Stretching maps it back, so the form's band coordinates line up with the labels.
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

// Returns the main-window names of the fields whose text did not fit, in table order; an empty
// list means every value fitted.
QStringList fillApplicationPage(ReportPage& page, const ApplicationInputs& inputs)
{
    QStringList cut;
    // The room is right − 0.5 − x. For QRLabel2 (Číslo plánu) that is 64.4 − 0.5 − 26.7 = 37.2 mm,
    // starting from its 9 pt.
    for (const ValueRow& row : values) {
        // A value stays within its box, a little short of its right edge.
        if (fitLabel(page[row.id], inputs.*row.field, valueLabel(row).font.pointSize,
                     Mm(row.right - valueInset - row.x)) == Fit::Cut)
            cut << QString::fromUtf8(row.label);
    }
    // Every mark is set either way, so a tick cleared since an earlier fill hides its X again.
    for (const MarkRow& row : marks)
        page[row.id].enabled = inputs.*row.tick;
    return cut;
}
