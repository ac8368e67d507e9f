/*
 * Builds the ZPMZ title page header. zpmzHeaderFrame draws the ruled grid as a vector drawing, and
 * addZpmzElements puts that drawing, a logo box and all the labels onto a ReportPage. Frame lines
 * are written in band coordinates and shifted by frameTop into the drawing's own origin. The
 * picture holding the drawing is then placed at that same band y, so each line lands back where
 * its numbers say. Labels come from two static tables that makeLabel turns into TextLabels: one
 * table carries fixed captions and the other carries empty ones.
 */
#include "zpmzpage.h"

#include "reportform.h"

namespace {

// The outer border and every inner line share this colour, so changing it recolours the whole
// grid.
const QColor frameColour(31, 26, 23);
const QString times = QStringLiteral("Times New Roman");
const QString arial = QStringLiteral("Arial");

// Frame coordinates are given in band millimetres; the drawing starts at the
// band's y 15.1.
constexpr Mm frameTop = 15.1_mm;

// Converts band millimetres to drawing millimetres by subtracting frameTop from both y values. For
// example, y 15.5 becomes 0.4 mm and 52.3 becomes 37.2 mm, both inside the 46.6 mm high drawing.
LineShape frameLine(double x1, double y1, double x2, double y2, double width)
{
    return {{Mm(x1), Mm(y1) - frameTop}, {Mm(x2), Mm(y2) - frameTop}, Mm(width), frameColour};
}

// One table row per label: its id, caption, top-left position in band millimetres and font. Width
// and height are not part of the row.
struct LabelRow
{
    ElementId<TextLabel> id;
    const char* caption;
    double left;
    double top;
    // A reference, so the static rows point at the namespace-scope times and arial strings, which
    // live as long as the program. A row built from a temporary string would dangle.
    const QString& family;
    double size;
    bool bold;
    bool opaque;
};

TextLabel makeLabel(const LabelRow& row)
{
    TextLabel label;
    label.caption = QString::fromUtf8(row.caption);
    label.geometry = {Mm(row.left), Mm(row.top), 0_mm, 0_mm};
    label.font = {row.family, row.size, row.bold};
    // The tables say opaque and TextLabel says transparent, so the flag is inverted. For example,
    // the "Rok:" row has opaque true and gives a label with transparent false.
    label.transparent = !row.opaque;
    return label;
}

} // namespace

VectorDrawing zpmzHeaderFrame()
{
    VectorDrawing frame;
    // The drawing is exactly the size of the outer FrameShape, so the 0.7 mm border runs along the
    // drawing's edges.
    frame.size = {189.8_mm, 46.6_mm};
    frame.shapes.append(FrameShape{{0_mm, 0_mm, 189.8_mm, 46.6_mm}, 0.7_mm, frameColour});
    frame.shapes.append(frameLine(62.4, 15.5, 62.4, 52.3, 0.35));
    frame.shapes.append(frameLine(148.4, 15.5, 148.4, 52.3, 0.35));
    // This divider spans only the lower rows: band 43.3 to 61.4, which is drawing y 28.2 to 46.3.
    frame.shapes.append(frameLine(105.8, 43.3, 105.8, 61.4, 0.35));
    frame.shapes.append(frameLine(62.4, 22.6, 189.5, 22.6, 0.35));
    frame.shapes.append(frameLine(62.4, 29.8, 148.4, 29.8, 0.35));
    frame.shapes.append(frameLine(62.4, 36.6, 189.5, 36.6, 0.35));
    frame.shapes.append(frameLine(0.4, 43.3, 189.5, 43.3, 0.35));
    frame.shapes.append(frameLine(0.4, 52.3, 189.5, 52.3, 0.35));
    // Thin 0.18 mm ticks split the row between 43.3 and 52.3 into six cells between 105.8 and
    // 148.4. QRLabelcku1 to QRLabelcku6, at x 108.0 to 143.4, sit one in each cell, so moving a
    // tick means moving its label too.
    for (double x : {112.9, 120.0, 127.1, 134.4, 141.3})
        frame.shapes.append(frameLine(x, 43.3, x, 52.3, 0.18));
    // Four ticks split 148.4 to 189.5 into five cells on the rows from 22.6 to 36.6. QRLabelcz1 to
    // QRLabelcz5, at x 150.0 to 182.8, sit one per cell.
    for (double x : {156.9, 165.0, 173.4, 181.8})
        frame.shapes.append(frameLine(x, 22.6, x, 36.6, 0.18));
    return frame;
}

void addZpmzElements(ReportPage& page)
{
    using namespace ZpmzElements;
    // Drawn first: the logo and every label lie over the frame.
    VectorPicture frame;
    // The top is 15.1 mm, equal to frameTop, so drawing y 0 falls on band y 15.1 and the shifted
    // lines return to their band coordinates. Changing one value without the other moves every
    // line.
    frame.geometry = {0.0_mm, 15.1_mm, 189.7_mm, 46.6_mm};
    frame.drawing = zpmzHeaderFrame();
    frame.placement.centre = true;
    page.add(QRImage1, frame);

    Picture logo;
    logo.geometry = {4.8_mm, 19.1_mm, 53.7_mm, 23.8_mm};
    logo.placement = {true, true};
    page.add(QRImagelogo, logo);

    // clang-format off
    static const LabelRow fixedTexts[] = {
        {QRLabel12, "ZÁZNAM PODROBNÉHO MĚŘENÍ ZMĚN", 54.0, 4.8, times, 12, true, true},
        {QRLabel3, "Rok:", 157.4, 9.5, times, 10, false, true},
        {QRLabel13, "Vyhotovitel:", 1.3, 15.6, times, 10, false, false},
        {QRLabel28, "Katastrální úřad pro", 63.0, 15.9, times, 10, false, false},
        {QRLabel30, "Číslo záznamu", 159.3, 16.1, times, 10, false, false},
        {QRLabel2, "Katastrální pracoviště", 63.0, 22.8, times, 10, false, false},
        {QRLabel27, "Obec", 63.0, 29.9, times, 10, false, false},
        {QRLabel26, "Katastrální území", 63.0, 36.8, times, 10, false, false},
        {QRLabel14, "Číslo geometrického plánu (zakázky)", 1.1, 43.4, times, 10, false, false},
        {QRLabel25, "Číslo kat.území", 63.0, 43.4, times, 10, false, false},
        {QRLabel10, "List katastrální mapy", 154.5, 43.4, times, 10, false, true},
        {QRLabel16, "Vyhotovila odborně způsobilá osoba", 1.3, 52.1, times, 10, false, false},
        {QRLabel24, "Změnou dotčené parcely č.", 106.4, 51.9, times, 10, false, false},
        {QRLabel31, "Důvod změny:", 3.7, 71.4, times, 10, true, false},
        {QRLabel33, "S průběhem a trvalým označením nových", 2.6, 232.6, times, 10, false, true},
        {QRLabel34, "navrhovaných nebo změněných hranic", 2.6, 236.8, times, 10, false, true},
        {QRLabel35, "byl v terénu seznámen:", 2.6, 240.8, times, 10, false, true},
        {QRLabel36, "Obec:", 2.6, 265.6, times, 10, false, true},
        {QRLabel37, "Datum:", 2.6, 269.9, times, 10, false, true},
    };
    // Captions come from the main window at every print.
    static const LabelRow filledTexts[] = {
        {Qrlabelrok, "", 166.2, 9.3, arial, 10, true, true},
        {QRLabelkraj, "", 93.9, 17.2, arial, 10, false, false},
        {QRLabelcz1, "", 150.0, 24.3, arial, 24, false, true},
        {QRLabelcz2, "", 158.5, 24.3, arial, 24, false, true},
        {QRLabelcz3, "", 167.0, 24.3, arial, 24, false, true},
        {QRLabelcz4, "", 174.9, 24.3, arial, 24, false, true},
        {QRLabelcz5, "", 182.8, 24.3, arial, 24, false, true},
        {QRLabelkp, "", 96.8, 24.3, arial, 10, false, false},
        {QRLabelob, "", 73.0, 31.2, arial, 10, false, false},
        {QRLabelku, "", 89.4, 37.6, arial, 10, false, false},
        {QRLabelcgp, "", 3.4, 47.1, arial, 10, false, false},
        {QRLabelcku1, "", 108.0, 44.5, arial, 12, false, true},
        {QRLabelcku2, "", 114.8, 44.5, arial, 12, false, true},
        {QRLabelcku3, "", 121.7, 44.5, arial, 12, false, true},
        {QRLabelcku4, "", 129.1, 44.5, arial, 12, false, true},
        {QRLabelcku5, "", 136.3, 44.5, arial, 12, false, true},
        {QRLabelcku6, "", 143.4, 44.5, arial, 12, false, true},
        {QRLabelkm, "", 150.3, 47.1, arial, 10, false, false},
        {QRLabelzam, "", 2.9, 56.6, arial, 10, false, false},
        {QRLabelzdp, "", 106.4, 55.6, arial, 10, false, false},
        {QRLabelzdp2, "", 106.4, 58.2, arial, 10, false, false},
        {QRLabeldz, "", 27.3, 71.4, arial, 10, false, true},
        {QRLabel32, "", 2.6, 246.9, times, 10, false, true},
        {QRLabel29, "", 15.3, 265.6, times, 10, false, true},
        {QRLabel38, "", 15.3, 269.9, times, 10, false, true},
    };
    // clang-format on
    for (const LabelRow& row : fixedTexts)
        page.add(row.id, makeLabel(row));
    // Both tables go through the same makeLabel path. Only the caption differs, so moving a row
    // between tables only decides whether its text is fixed or left empty for later.
    for (const LabelRow& row : filledTexts)
        page.add(row.id, makeLabel(row));
    // Top 277.3 mm reaches into the bottom margin; the page is painted
    // whole, so it still prints as one page.
    page.add(QRLabel1, creditLineLabel({164.0_mm, 277.3_mm}));
}
