/*
 * Fills the application page, names its PDF and sets its signing purpose, then previews it; the
 * cut list returned by fillApplicationPage is both stored on the report and reported to the user.
 */
#include "tform5.h"

#include "dialogs.h"
#include "pdfname.h"
#include "textfit.h"

#include "applicationpage.h"

TForm5::TForm5(QObject* parent) : ReportForm(pageSetup(), parent)
{
    addApplicationElements(QuickRep1.page());
}

TForm5::TForm5(TForm3& previewWindow, QObject* parent) : TForm5(parent)
{
    setPreviewWindow(previewWindow);
}

PageSetup TForm5::pageSetup()
{
    return {
        Paper::A4, Orientation::Portrait, {10_mm, 10_mm, 10_mm, 10_mm}, {190.0_mm, 278.1_mm}, 100};
}

QStringList TForm5::fill(const ApplicationInputs& inputs)
{
    const QStringList cut = fillApplicationPage(QuickRep1.page(), inputs);
    QuickRep1.setTitle(QStringLiteral("Zadost GP ") + inputs.Editcgp);
    // "Uložit PDF" proposes e.g. "727598_ZPMZ_00452_zadost.pdf".
    QuickRep1.setFileName(
        proposedPdfName(inputs.numbers, QStringLiteral("zadost"), QuickRep1.title()));
    SigningPurpose purpose;
    purpose.reason = QStringLiteral("Žádost o potvrzení GP");
    // The authorisation filler is offered only when Editcislo is empty or whitespace; with a
    // number already typed the purpose carries none.
    if (inputs.Editcislo.trimmed().isEmpty())
        purpose.fillAuthorisation = m_authorisationFiller;
    QuickRep1.setSigningPurpose(std::move(purpose));
    QuickRep1.setCutFields(cut);
    return cut;
}

void printApplication(const ApplicationInputs& inputs, TForm5& form, Dialogs& dialogs)
{
    // The message appears only when some value was cut; the preview follows either way.
    if (const QStringList cut = form.fill(inputs); !cut.isEmpty())
        dialogs.information(fittingMessage(cut));
    form.showPreview();
}
