// Times rendering the filled A3 and A4 covers (with a 750 x 121 logo) to PDF
// and to a screen-sized image, as the preview does at every paint. Prints the
// median of several runs. With --pdf-a3 FILE and --pdf-a4 FILE it also
// writes the A3 and the A4 covers there (for the docs pictures), with the
// picture of --logo FILE in place of the test logo when given.
#include "coverssample.h"
#include "pagerenderer.h"
#include "pdfexport.h"
#include "storedsettings.h"
#include "tform3.h"
#include "tform4.h"
#include "tform8.h"

#include "benchpage.h"
#include "dialogs.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace BenchTiming;

namespace {

// The start's warnings about the missing covers logo are not part of the timing.
class SilentDialogs : public WidgetDialogs
{
public:
    Button show(const Box&) override { return Button::Ok; }
};

void writePdf(const QStringList& args, const QString& option, CoversForm& form)
{
    const int at = args.indexOf(option);
    if (at < 0 || at + 1 >= args.size())
        return;
    const PdfOutcome outcome = savePdf(form.QuickRep1.page(), form.QuickRep1.title(), args[at + 1]);
    std::printf("wrote %s: %s\n", qPrintable(args[at + 1]),
                outcome.result == PdfResult::Saved ? "ok" : qPrintable(outcome.reason));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    SilentDialogs dialogs;
    const ProgramFolder programFolder(folder.path() + u'/');
    TForm3 preview(dialogs, programFolder);
    TForm4 a3(preview, StoredSettings());
    TForm8 a4(preview);
    const QStringList args = app.arguments();
    const int logoArg = args.indexOf(QStringLiteral("--logo"));
    const QImage logo = logoArg > 0 && logoArg + 1 < args.size() ? QImage(args.at(logoArg + 1))
                                                                 : sampleCoversLogo();
    for (CoversForm* form : {static_cast<CoversForm*>(&a3), static_cast<CoversForm*>(&a4)}) {
        form->fill(sampleCoversInputs());
        form->setLogo(logo);
    }
    writePdf(args, QStringLiteral("--pdf-a3"), a3);
    writePdf(args, QStringLiteral("--pdf-a4"), a4);

    timePage(QStringLiteral("A3 covers"), a3.QuickRep1.page(), a3.QuickRep1.title(), -200);
    // The A4 page is portrait and narrower than the screen: centred like the ZPMZ page.
    timePage(QStringLiteral("A4 covers"), a4.QuickRep1.page(), a4.QuickRep1.title(), 563);
    return 0;
}
