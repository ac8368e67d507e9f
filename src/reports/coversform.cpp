#include "coversform.h"

#include "dialogs.h"
#include "logopicture.h"
#include "programfolder.h"

#include <QDir>

using namespace CoversElements;

CoversForm::CoversForm(CoversLayout layout, const PageSetup& setup, QObject* parent)
    : ReportForm(setup, parent)
{
    addCoversElements(QuickRep1.page(), layout);
}

void CoversForm::fill(const CoversInputs& in)
{
    ReportPage& page = QuickRep1.page();
    page[QRMemodz].lines = QStringList{in.Combodz};
    page[QRLabelcgp].caption = in.Editcgp;
    page[QRLabelkm].caption = in.ComboKM;
    page[QRLabelob].caption = in.Comboob;
    page[QRLabelku].caption = in.Comboku;
    page[QRLabelkp].caption = in.Editkp;
    page[QRLabelobj].caption = in.Editobj;
    QuickRep1.setTitle(QStringLiteral("Desky GP ") + in.Editcgp);
    QuickRep1.setFileName(proposedPdfName(in.numbers, QStringLiteral("desky"), QuickRep1.title()));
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

void CoversForm::loadLogoAtStart(const ProgramFolder& folder, const QString& path, Dialogs& dialogs)
{
    // A relative path resolves against the program folder.
    const bool inFolder = QDir::setCurrent(folder.userPath());
    LogoPicture picture;
    if (!inFolder || !picture.load(path)) {
        dialogs.warning(QStringLiteral("Nenalezen soubor ") + path + QStringLiteral("!"));
        return;
    }
    setLogo(picture.image());
}

CoversPrintResult printCovers(const CoversInputs& inputs, CoversForm& a3, CoversForm& a4,
                              Dialogs& dialogs)
{
    if (inputs.Editobj.isEmpty()) {
        dialogs.information(coversIncompleteMessage());
        return CoversPrintResult::Incomplete;
    }
    CoversForm& form = inputs.CheckBox25 ? a4 : a3;
    form.fill(inputs);
    form.showPreview();
    return CoversPrintResult::Previewed;
}
