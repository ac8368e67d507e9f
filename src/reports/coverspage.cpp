/*
 * Places the covers' elements on a page in either layout: the logo picture, thirteen labels from
 * one table, the purpose memo, the logo line and the credit line. A3 left edges are given in
 * report pixels and converted by the page setup; A4 left edges are in millimetres, and the tops
 * are shared. The shift table lists the elements the printer shift may move. Its positions repeat
 * the A3 pixels used here, so both must change together.
 */
#include "coverspage.h"

#include "reportform.h"

using namespace CoversElements;

namespace {

const QString times = QStringLiteral("Times New Roman");
const QString arial = QStringLiteral("Arial");

// The A3 layout puts the shiftable elements at whole report pixels, so
// that a stored shift of 0 moves nothing; the A4 layout at its millimetres.
struct Row
{
    ElementId<TextLabel> id;
    const char* caption; // empty for the values filled at every print
    // The left edge on the A3 sheet, in report pixels from the band's left edge.
    int a3Pixels;
    // The left edge on the A4 page, in millimetres.
    double a4Left;
    // The top in millimetres, the same in both layouts.
    double top;
};

// clang-format off
const Row captionRows[] = {
    {okres, "Okres :", 400, 3.7, 88.9},
    {QRLabelkp, "", 437, 22.2, 88.9},
    {obec, "Obec :", 400, 3.7, 105.8},
    {QRLabelob, "", 435, 21.2, 105.8},
    {kat, "Katastrální území :", 400, 3.7, 122.8},
    {QRLabelku, "", 488, 49.2, 122.8},
    {km, "List mapy :", 400, 3.7, 139.7},
    {QRLabelkm, "", 453, 30.7, 139.7},
    {cgp, "Číslo zakázky :", 400, 3.7, 156.6},
    {QRLabelcgp, "", 470, 39.7, 156.6},
    {obj, "Objednatel :", 400, 3.7, 173.6},
    {QRLabelobj, "", 459, 33.9, 173.6},
    {dz, "Účel zakázky :", 400, 3.7, 190.5},
};
// clang-format on

Mm leftOf(const ReportPage& page, CoversLayout layout, int a3Pixels, double a4Left)
{
    return layout == CoversLayout::A3 ? page.setup().fromReportPixels(a3Pixels) : Mm(a4Left);
}

} // namespace

void addCoversElements(ReportPage& page, CoversLayout layout)
{
    Picture logo;
    // Own size from the box's top-left corner, cut at the box.
    logo.geometry = {leftOf(page, layout, 379, 1.1), 2.1_mm, 196.3_mm, 32.8_mm};
    page.add(QRImagelogo2, logo);

    for (const Row& row : captionRows) {
        TextLabel label;
        label.caption = QString::fromUtf8(row.caption);
        label.geometry = {leftOf(page, layout, row.a3Pixels, row.a4Left), Mm(row.top), 0_mm, 0_mm};
        const bool caption = !label.caption.isEmpty();
        // Captions are set in 16 pt Times New Roman. Values use 14 pt Arial, the size
        // CoversForm::fill resets to before fitting.
        label.font = caption ? TextFont{times, 16, false, true} : TextFont{arial, 14};
        // Only the "Okres" caption is drawn on a white fill; every other label lets the page show
        // through.
        label.transparent = row.id != okres;
        page.add(row.id, label);
    }

    TextMemo purpose;
    // The A3 left edge of 467 px matches the QRMemodz entry in the shift table.
    purpose.geometry = layout == CoversLayout::A3
                           ? RectMm{page.setup().fromReportPixels(467), 191.0_mm, 146.6_mm, 63.5_mm}
                           : RectMm{38.1_mm, 191.0_mm, 151.9_mm, 64.0_mm};
    purpose.font = {arial, 14};
    page.add(QRMemodz, purpose);

    // The logo line: blanks underlined in a fixed box print as a rule.
    TextLabel line;
    line.caption = QString(184, u' ');
    line.geometry = {leftOf(page, layout, 398, 3.2), 266.7_mm,
                     layout == CoversLayout::A3 ? 186.8_mm : 187.9_mm, 4.8_mm};
    line.font = {arial, 10, true, false, true};
    // With autoSize off the renderer clips the line to its fixed box, so the underlined blanks end
    // at the box's width.
    line.autoSize = false;
    line.wordWrap = false;
    line.transparent = false;
    page.add(QRLabel1, line);

    // On A3 the credit line sits at 364.1 mm, on the right half of the folded sheet like
    // everything else.
    page.add(QRLabel2, creditLineLabel(layout == CoversLayout::A3 ? PointMm{364.1_mm, 272.0_mm}
                                                                  : PointMm{165.1_mm, 272.0_mm}));
}

QString coversIncompleteMessage()
{
    return QStringLiteral("Nejsou vyplněny všechny údaje! (číslo zpmz-vložit mezery)");
}

const QList<ShiftableElement>& shiftableElements()
{
    // Each layoutPosition equals the A3 pixels the page is built with, such as 470 for QRLabelcgp,
    // so a stored shift of 0 moves nothing. The put-back position repeats it for every entry
    // except the logo (379 → 384) and the logo line, which has none.
    static const QList<ShiftableElement> elements{
        {Settings::Posun[0], okres, 400, 400, false},
        {Settings::Posun[1], obec, 400, 400, false},
        {Settings::Posun[2], kat, 400, 400, false},
        {Settings::Posun[3], km, 400, 400, false},
        {Settings::Posun[4], cgp, 400, 400, false},
        {Settings::Posun[5], obj, 400, 400, false},
        {Settings::Posun[6], dz, 400, 400, false},
        {Settings::Posun[7], QRLabelcgp, 470, 470, false},
        {Settings::Posun[8], QRMemodz, 467, 467, false},
        {Settings::Posun[9], QRLabelkm, 453, 453, false},
        {Settings::Posun[10], QRLabelob, 435, 435, false},
        {Settings::Posun[11], QRLabelku, 488, 488, false},
        {Settings::Posun[12], QRLabelkp, 437, 437, false},
        {Settings::Posun[13], QRLabelobj, 459, 459, false},
        // Put back a little right of where the layout has it.
        {Settings::Posun[14], QRImagelogo2, 379, 384, true},
        {Settings::Posun[15], QRLabel1, 398, std::nullopt, true},
    };
    return elements;
}
