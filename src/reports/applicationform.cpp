#include "applicationform.h"

#include "textlayout.h"

namespace {

const QColor darkBlue(51, 51, 153);
const QColor lightBlue(153, 204, 255);
const QString arial = QStringLiteral("Arial");

constexpr double formLeft = -0.3;
constexpr double formTop = -1.1;
constexpr double formRight = 189.7; // the band's right edge as the drawing reaches it
constexpr SizeMm ownSize{189.9_mm, 274.0_mm};
constexpr SizeMm drawnSize{190.0_mm, 273.8_mm};

constexpr double ruleWidth = 0.2;  // write-on lines and box edges
constexpr double squareSide = 4.2; // check squares
constexpr double squareWidth = 0.25;

// Everything below is in band millimetres (x right, y down from the band's corner).

struct Bar
{
    double top;
    double bottom;
    const QColor& colour;
};

struct Rule
{
    double x1, y, x2;
};

// A box of the person grids with its small caption in the top-left corner.
struct Box
{
    double left, top, right, bottom;
    const char* caption;
    const char* mark; // footnote mark after the caption, or empty
};

struct Text
{
    double x, top, size;
    bool bold;
    const char* text;
    const char* mark = "";          // footnote mark, raised after the text
    const QColor* colour = nullptr; // black unless given
    const char* family = "Arial";
};

// clang-format off
const Bar bars[] = {
    {-0.8, 14.2, darkBlue},     // title
    {61.7, 68.4, lightBlue},    // I.
    {79.1, 85.8, lightBlue},    // II.
    {134.8, 142.1, lightBlue},  // III.
    {177.1, 184.1, lightBlue},  // IV.
    {194.2, 201.5, lightBlue},  // V.
    {233.8, 241.1, lightBlue},  // VI.
};

const Rule rules[] = {
    {26.0, 27.0, 116.2},    // Spisová značka
    {41.8, 41.9, 116.2},    // Katastrálnímu úřadu pro
    {41.8, 47.1, 116.2},    // Katastrální pracoviště
    {26.0, 76.9, 64.4},     // Číslo plánu
    {99.5, 76.9, 189.7},    // Katastrální území
    {18.3, 192.1, 99.5},    // Dne
    {116.2, 192.1, 189.7},  // Podpis
    {65.3, 207.6, 98.8},    // počet stejnopisů
    {98.5, 225.6, 116.2},   // správní poplatek
    {99.5, 231.7, 189.7},   // osvobozeno podle
    {41.8, 253.3, 98.8},    // Osobně převzal dne
    {41.8, 259.4, 98.8},    // Jméno a příjmení
    {116.2, 259.4, 189.7},  // Podpis
};

// Top-left corners of the ten check squares.
const PointMm squares[] = {
    {3.7_mm, 171.9_mm},                        // III. odlišná doručovací adresa
    {64.5_mm, 209.2_mm}, {115.5_mm, 209.3_mm}, // V. celý ZPMZ, pouze návrh
    {64.5_mm, 215.1_mm}, {115.5_mm, 215.3_mm}, // V. komunikační síť, záznamové médium
    {8.6_mm, 221.1_mm},  {8.6_mm, 227.1_mm},   // V. kolky, osvobozeno
    {41.5_mm, 243.1_mm}, {99.2_mm, 243.2_mm}, {131.5_mm, 242.9_mm}, // VI.
};

// Section II rows start at 87.6, 97.6, 107.7 and 118.8; section III rows at
// 142.6, 152.8 and 162.1. Columns start at 0, 65.0, 99.1, 116.8 and 131.2.
const Box boxes[] = {
    {0.0, 87.6, 65.0, 97.6, "příjmení", ""},
    {65.0, 87.6, 99.1, 97.6, "jméno", ""},
    {99.1, 87.6, 116.8, 97.6, "titul před", ""},
    {116.8, 87.6, 131.2, 97.6, "titul za", ""},
    {131.2, 87.6, formRight, 97.6, "datum narození", ""},
    {0.0, 97.6, 65.0, 107.7, "ulice", ""},
    {65.0, 97.6, 99.1, 107.7, "č.p./č.e.*)", ""},
    {99.1, 97.6, 116.8, 107.7, "č.orient", ""},
    {116.8, 97.6, formRight, 107.7, "část obce / městská část (obvod)", ""},
    {0.0, 107.7, 65.0, 118.8, "obec", ""},
    {65.0, 107.7, 99.1, 118.8, "PSČ", ""},
    {99.1, 107.7, formRight, 118.8, "název pošty", ""},
    {0.0, 118.8, 65.0, 128.0, "číslo položky ze seznamu osob s úředním oprávněním", ""},
    {65.0, 118.8, formRight, 128.0, "kontaktní údaje", "2)"},

    {0.0, 142.6, 65.0, 152.8, "příjmení", ""},
    {65.0, 142.6, 99.1, 152.8, "jméno", ""},
    {99.1, 142.6, 116.8, 152.8, "titul před", ""},
    {116.8, 142.6, 131.2, 152.8, "titul za", ""},
    {131.2, 142.6, formRight, 152.8, "datum narození/ICO *)", ""},
    {0.0, 152.8, 65.0, 162.1, "ulice", ""},
    {65.0, 152.8, 99.1, 162.1, "č.p./č.e.*)", ""},
    {99.1, 152.8, 116.8, 162.1, "č.orient", ""},
    {116.8, 152.8, formRight, 162.1, "část obce / městská část (obvod)", ""},
    {0.0, 162.1, 65.0, 170.9, "obec", ""},
    {65.0, 162.1, 99.1, 170.9, "PSČ", ""},
    {99.1, 162.1, formRight, 170.9, "název pošty", ""},
};

const QColor white(Qt::white);

// Texts that stand beside an overlay value share its top, so both sit on one baseline.
const Text texts[] = {
    {47.6, 3.9, 14, true, "Žádost o potvrzení geometrického plánu", "", &white},
    {0.0, 23.5, 9, false, "Spisová značka"},
    {59.0, 27.5, 7, false, "vyplní katastrální úřad"},
    {0.0, 31.0, 10, true, "Žádost se podává:"},
    {0.0, 36.5, 9, false, "Katastrálnímu úřadu pro"},
    {0.0, 42.3, 9, false, "Katastrální pracoviště"},
    {0.0, 53.6, 10, true, "Žádám o potvrzení geometrického plánu:"},

    {1.5, 63.1, 10, true, "I."},
    {8.0, 63.1, 10, true, "Údaje o geometrickém plánu"},
    {0.0, 72.0, 9, false, "Číslo plánu", "1)"},
    {73.0, 72.0, 9, false, "Katastrální území"},

    {1.5, 80.5, 10, true, "II."},
    {8.0, 80.5, 10, true, "Údaje o žadateli o potvrzení geometrického plánu (ověřovateli)"},
    {0.0, 129.1, 9, false,
     "Odlišná doručovací adresa je uvedena na zadní straně žádosti nebo ve zvláštní příloze"},

    {1.5, 136.5, 10, true, "III."},
    {8.0, 136.5, 10, true,
     "Žadatel (ověřovatel) uděluje plnou moc k projednání případných vad a k převzetí "
     "geometrického plánu:", "3)"},
    {9.5, 172.2, 9, false,
     "Odlišná doručovací adresa je uvedena na zadní straně žádosti nebo ve zvláštní příloze"},

    {1.5, 178.6, 10, true, "IV."},
    {8.0, 178.6, 10, true, "Podpis žadatele o potvrzení geometrického plánu"},
    {0.0, 187.6, 9, false, "Dne"},
    {104.0, 187.6, 9, false, "Podpis:"},

    {1.5, 195.9, 10, true, "V."},
    {8.0, 195.9, 10, true, "Přílohy žádosti, správní poplatek"},
    {0.0, 202.7, 9, false, "Geometrický plán v počtu stejnopisů"},
    {99.5, 202.7, 9, false, "a záznam podrobného měření změn včetně jeho příloh"},
    {0.0, 209.5, 9, false, "V elektronické podobě je předložen:"},
    {70.0, 209.5, 9, false, "celý ZPMZ"},
    {121.0, 209.6, 9, false, "pouze návrh zobrazení změny"},
    {0.0, 215.4, 9, false, "způsob předání:"},
    {70.0, 215.4, 9, false, "veřejnou komunikační sítí"},
    {121.0, 215.6, 9, false, "na záznamovém médiu"},
    {14.0, 221.4, 9, false, "Správní poplatek za přijetí žádosti v hodnotě"},
    {117.2, 221.4, 9, false, "Kč je uhrazen kolkovými známkami", "4)"},
    {14.0, 227.4, 9, false, "Přijetí žádosti je osvobozeno od správního poplatku podle"},

    {1.5, 235.5, 10, true, "VI."},
    {8.0, 235.5, 10, true, "Převzetí geometrického plánu"},
    {0.0, 243.4, 9, false, "Způsob převzetí", "5)"},
    {47.0, 243.4, 9, false, "osobní převzetí"},
    {104.7, 243.5, 9, false, "zaslat poštou"},
    {137.0, 243.2, 9, false, "Pověření k převzetí uloženo u KÚ", "3)"},
    {0.0, 248.0, 9, true, "Osobně převzal"},
    {24.6, 248.0, 9, false, "dne:"},
    {0.0, 254.3, 9, false, "Jméno a příjmení:"},
    {104.0, 254.3, 9, false, "Podpis:"},

    {0.0, 262.6, 8, false, "*) Nehodící se škrtněte"},
    {10.4, 269.4, 7, false, "ČÚZK 6.85 - 2011", "", nullptr, "Calibri"},
};
// clang-format on

constexpr double boxCaptionSize = 7;
constexpr double markSize = 6;

// Band millimetres to the drawing's own millimetres.
PointMm own(double x, double y)
{
    return {Mm((x - formLeft) * (ownSize.width / drawnSize.width)),
            Mm((y - formTop) * (ownSize.height / drawnSize.height))};
}

Mm ownLength(double length)
{
    return Mm(length * (ownSize.height / drawnSize.height));
}

LineShape rule(double x1, double y1, double x2, double y2)
{
    return {own(x1, y1), own(x2, y2), ownLength(ruleWidth), Qt::black};
}

void addText(VectorDrawing& drawing, double x, double top, const TextFont& font,
             const QString& text, const QString& mark, const QColor& colour)
{
    drawing.shapes.append(TextShape{own(x, top), text, font, colour});
    if (mark.isEmpty())
        return;
    // Raised and smaller, right after the text, as footnote marks are printed.
    const double end = x + FontMetricsMm(font).advance(text).value() + 0.2;
    drawing.shapes.append(TextShape{own(end, top - 0.3), mark, {arial, markSize}, colour});
}

} // namespace

RectMm applicationFormPlacement()
{
    return {Mm(formLeft), Mm(formTop), drawnSize.width, drawnSize.height};
}

VectorDrawing applicationFormDrawing()
{
    VectorDrawing drawing;
    drawing.size = ownSize;

    for (const Bar& bar : bars) {
        const PointMm topLeft = own(formLeft, bar.top);
        const PointMm bottomRight = own(formRight, bar.bottom);
        drawing.shapes.append(
            FillShape{{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y},
                      bar.colour});
    }
    for (const Rule& r : rules)
        drawing.shapes.append(rule(r.x1, r.y, r.x2, r.y));
    for (const Box& box : boxes) {
        // Neighbouring boxes draw their shared edge twice at the same place.
        drawing.shapes.append(rule(box.left, box.top, box.right, box.top));
        drawing.shapes.append(rule(box.left, box.bottom, box.right, box.bottom));
        drawing.shapes.append(rule(box.left, box.top, box.left, box.bottom));
        drawing.shapes.append(rule(box.right, box.top, box.right, box.bottom));
        addText(drawing, box.left + 0.8, box.top + 0.3, {arial, boxCaptionSize},
                QString::fromUtf8(box.caption), QString::fromUtf8(box.mark), Qt::black);
    }
    for (const PointMm& corner : squares) {
        const PointMm topLeft = own(corner.x.value(), corner.y.value());
        const PointMm bottomRight =
            own(corner.x.value() + squareSide, corner.y.value() + squareSide);
        drawing.shapes.append(
            FrameShape{{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y},
                       ownLength(squareWidth),
                       Qt::black});
    }
    for (const Text& text : texts) {
        const TextFont font{QString::fromLatin1(text.family), text.size, text.bold};
        addText(drawing, text.x, text.top, font, QString::fromUtf8(text.text),
                QString::fromUtf8(text.mark), text.colour ? *text.colour : QColor(Qt::black));
    }
    return drawing;
}
