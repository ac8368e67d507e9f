#include "tform2.h"

#include "czechdate.h"
#include "dialogs.h"
#include "pdfname.h"
#include "textfit.h"
#include "zpmzpage.h"

TForm2::TForm2(QObject* parent) : ReportForm(pageSetup(), parent)
{
    addZpmzElements(QuickRep1.page());
}

TForm2::TForm2(TForm3& previewWindow, QObject* parent) : TForm2(parent)
{
    setPreviewWindow(previewWindow);
}

PageSetup TForm2::pageSetup()
{
    // The band is taller than the room between the margins; the credit line
    // at its foot prints in the bottom margin.
    return {
        Paper::A4, Orientation::Portrait, {10_mm, 10_mm, 10_mm, 10_mm}, {190.0_mm, 283.9_mm}, 100};
}

namespace {

// Room kept between a value and the line at its box's right edge.
constexpr Mm valueInset = 0.5_mm;
// The inner edge of the header grid's bottom frame, below the parcels lines.
constexpr Mm parcelsRowBottom = 61.0_mm;

} // namespace

FitReport TForm2::fill(const ZpmzInputs& in)
{
    using namespace ZpmzElements;
    ReportPage& page = QuickRep1.page();
    FitReport report;
    // The two lines stay 2.6 mm apart whatever their size.
    page[QRLabelzdp].geometry.top = page.setup().fromReportPixels(210);
    page[QRLabelzdp2].geometry.top = page.setup().fromReportPixels(220);
    // Ticked, "zmenšit text" sets both lines in 7 pt. Otherwise two filled
    // lines take the largest size up to 10 pt at which neither runs into the
    // other or through the row's bottom frame: at 10 pt the second would lie
    // over the first. One line alone keeps its 10 pt.
    double parcelsSize = in.CheckBox13 ? 7 : 10;
    if (!in.CheckBox13 && !in.Editzdp.isEmpty() && !in.Editzdp2.isEmpty()) {
        parcelsSize = sizeForRows(TextFont{page[QRLabelzdp].font.family, 10},
                                  {page[QRLabelzdp].geometry.top, page[QRLabelzdp2].geometry.top},
                                  parcelsRowBottom);
        if (parcelsSize < 10)
            report.smaller = {QStringLiteral("Změnou dotčené parcely č."),
                              QStringLiteral("Změnou dotčené parcely č., druhý řádek")};
        report.smallerSize = parcelsSize;
    }
    page[QRLabelzdp].font.pointSize = parcelsSize;
    page[QRLabelzdp2].font.pointSize = parcelsSize;

    page[QRLabel38].caption = in.CheckBox23 && in.DateTimePicker1.isValid()
                                  ? CzechDate::format(in.DateTimePicker1)
                                  : QString();
    for (const ElementId<TextLabel> label : acknowledgementBlock)
        page[label].enabled = in.CheckBox24;

    page[QRImagelogo].image = in.Imagelogo.copy();

    const double mapSize = in.CheckBox18 ? 7 : 10;
    const double surveyorSize = in.CheckBox17 ? 6 : 10;
    // Each value within its box of the header grid (or up to the band's
    // edge below it), a little short of the right edge: its text, its own
    // size, the box's right edge in band millimetres, the field's name.
    struct Value
    {
        ElementId<TextLabel> id;
        const QString& text;
        double size;
        double right;
        const char* field;
    };
    // clang-format off
    const Value values[] = {
        {Qrlabelrok, in.Editrok, 10, 190.0, "Rok"},
        {QRLabelkraj, in.ComboBox4, 10, 148.4, "Katastrální úřad pro"},
        {QRLabelcz1, in.Editcz1, 24, 156.9, "Číslo záznamu, 1. znak"},
        {QRLabelcz2, in.Editcz2, 24, 165.0, "Číslo záznamu, 2. znak"},
        {QRLabelcz3, in.Editcz3, 24, 173.4, "Číslo záznamu, 3. znak"},
        {QRLabelcz4, in.Editcz4, 24, 181.8, "Číslo záznamu, 4. znak"},
        {QRLabelcz5, in.Editcz5, 24, 189.5, "Číslo záznamu, 5. znak"},
        {QRLabelkp, in.Editkp, 10, 148.4, "Katastrální pracoviště"},
        {QRLabelob, in.Comboob, 10, 148.4, "Obec"},
        {QRLabelku, in.Comboku, 10, 148.4, "Katastrální území"},
        {QRLabelcgp, in.Editcgp, 10, 62.4, "Číslo geometrického plánu (zakázky)"},
        {QRLabelcku1, in.Editcku1, 12, 112.9, "Číslo kat. území, 1. číslice"},
        {QRLabelcku2, in.Editcku2, 12, 120.0, "Číslo kat. území, 2. číslice"},
        {QRLabelcku3, in.Editcku3, 12, 127.1, "Číslo kat. území, 3. číslice"},
        {QRLabelcku4, in.Editcku4, 12, 134.4, "Číslo kat. území, 4. číslice"},
        {QRLabelcku5, in.Editcku5, 12, 141.3, "Číslo kat. území, 5. číslice"},
        {QRLabelcku6, in.Editcku6, 12, 148.4, "Číslo kat. území, 6. číslice"},
        {QRLabelkm, in.ComboKM, mapSize, 189.5, "List katastrální mapy"},
        {QRLabelzam, in.Combozam, surveyorSize, 105.8, "Vyhotovila odborně způsobilá osoba"},
        {QRLabelzdp, in.Editzdp, parcelsSize, 189.5, "Změnou dotčené parcely č."},
        {QRLabelzdp2, in.Editzdp2, parcelsSize, 189.5, "Změnou dotčené parcely č., druhý řádek"},
        {QRLabeldz, in.Combodz, 10, 190.0, "Důvod změny"},
        {QRLabel32, in.Editobj, 10, 190.0, "Objednatel"},
        {QRLabel29, in.Comboob, 10, 190.0, "Obec"},
    };
    // clang-format on
    QStringList& cut = report.cut;
    for (const Value& value : values) {
        TextLabel& label = page[value.id];
        if (fitLabel(label, value.text, value.size,
                     Mm(value.right) - valueInset - label.geometry.left) == Fit::Cut &&
            !cut.contains(QString::fromUtf8(value.field)))
            cut << QString::fromUtf8(value.field);
    }
    QuickRep1.setCutFields(cut);

    QuickRep1.setTitle(QStringLiteral("ZPMZ ") + in.Editcgp);
    const JobNumbers numbers{
        {in.Editcku1, in.Editcku2, in.Editcku3, in.Editcku4, in.Editcku5, in.Editcku6},
        {in.Editcz1, in.Editcz2, in.Editcz3, in.Editcz4, in.Editcz5}};
    QuickRep1.setFileName(
        proposedPdfName(numbers, QStringLiteral("titulni_list"), QuickRep1.title()));
    return report;
}

ZpmzPrintResult printZpmz(const ZpmzInputs& inputs, TForm2& form, Dialogs& dialogs)
{
    if (zpmzCompleteness(inputs) == Completeness::Incomplete) {
        dialogs.information(zpmzIncompleteMessage());
        return ZpmzPrintResult::Incomplete;
    }
    if (const FitReport report = form.fill(inputs); !report.isEmpty())
        dialogs.information(fittingMessage(report));
    form.showPreview();
    return ZpmzPrintResult::Previewed;
}
