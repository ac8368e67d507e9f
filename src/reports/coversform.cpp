/*
 * Builds the covers layout on the form's page and fills it at each print. fill puts the six values
 * on their lines and the purpose into its wrapping box, collecting the names of any fields that
 * had to be cut. It then sets the report title, file name and cut fields from those results.
 * printCovers refuses an empty customer, picks the A4 or A3 form, fills it, reports any cut fields
 * and shows the preview.
 */
#include "coversform.h"

#include "dialogs.h"
#include "textfit.h"

using namespace CoversElements;

CoversForm::CoversForm(CoversLayout layout, const PageSetup& setup, QObject* parent)
    : ReportForm(setup, parent)
{
    addCoversElements(QuickRep1.page(), layout);
}

namespace {

// The values' size in the layout, which a value too wide for its line lowers.
constexpr double valuePointSize = 14;
// Room kept between a value and the band's right edge.
constexpr Mm valueInset = 1_mm;

} // namespace

QStringList CoversForm::fill(const CoversInputs& in)
{
    ReportPage& page = QuickRep1.page();
    QStringList cut;
    // Each value on its line, from its caption to the band's right edge.
    const std::pair<ElementId<TextLabel>, std::pair<const QString*, const char*>> values[] = {
        {QRLabelkp, {&in.Editkp, "Katastrální pracoviště"}},
        {QRLabelob, {&in.Comboob, "Obec"}},
        {QRLabelku, {&in.Comboku, "Katastrální území"}},
        {QRLabelkm, {&in.ComboKM, "List katastrální mapy"}},
        {QRLabelcgp, {&in.Editcgp, "Číslo geometrického plánu (zakázky)"}},
        {QRLabelobj, {&in.Editobj, "Objednatel"}},
    };
    for (const auto& [id, value] : values) {
        TextLabel& label = page[id];
        // A value may run from its own left edge to 1 mm short of the band's right edge; for a 190
        // mm band and a label at 40 mm that is 149 mm.
        const Mm room = page.setup().band.width - label.geometry.left - valueInset;
        if (fitLabel(label, *value.first, valuePointSize, room) == Fit::Cut)
            cut << QString::fromUtf8(value.second);
    }
    // The purpose wraps in its box.
    TextMemo& purpose = page[QRMemodz];
    // A previous print may have lowered the size at 143. Resetting it first makes every fit start
    // again from 14 pt instead of shrinking further on each print.
    purpose.font.pointSize = valuePointSize;
    const FittedBlock fitted =
        fitBlock(in.Combodz, purpose.font, {purpose.geometry.width, purpose.geometry.height});
    purpose.lines = fitted.lines;
    purpose.font.pointSize = fitted.pointSize;
    if (fitted.fit == Fit::Cut)
        cut << QStringLiteral("Důvod změny");

    // The title is set first because the file name below is built from it.
    QuickRep1.setTitle(QStringLiteral("Desky GP ") + in.Editcgp);
    QuickRep1.setFileName(proposedPdfName(in.numbers, QStringLiteral("desky"), QuickRep1.title()));
    QuickRep1.setCutFields(cut);
    return cut;
}

void CoversForm::clearPurpose()
{
    QuickRep1.page()[QRMemodz].lines.clear();
}

void CoversForm::setLogo(const QImage& logo)
{
    QuickRep1.page()[QRImagelogo2].image = logo;
}

const QImage& CoversForm::logo() const
{
    return QuickRep1.page()[QRImagelogo2].image;
}

CoversPrintResult printCovers(const CoversInputs& inputs, CoversForm& a3, CoversForm& a4,
                              Dialogs& dialogs)
{
    // Only the customer is checked; when it is empty nothing is filled or previewed.
    if (inputs.Editobj.isEmpty()) {
        dialogs.information(coversIncompleteMessage());
        return CoversPrintResult::Incomplete;
    }
    // CheckBox25 is the "tisk na A4" box.
    CoversForm& form = inputs.CheckBox25 ? a4 : a3;
    if (const QStringList cut = form.fill(inputs); !cut.isEmpty())
        dialogs.information(fittingMessage(cut));
    form.showPreview();
    return CoversPrintResult::Previewed;
}
