// Times rendering the filled application for confirmation of the GP (form
// drawing and overlay) to PDF and to a screen-sized image, as the preview does
// at every paint. Prints the median of several runs. With --pdf FILE it also
// writes the page there (for the docs picture).
#include "applicationsample.h"
#include "pagerenderer.h"
#include "pdfexport.h"
#include "tform3.h"
#include "tform5.h"

#include "benchpage.h"
#include "dialogs.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace BenchTiming;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WidgetDialogs dialogs;
    TForm3 preview(dialogs, ProgramFolder(QDir::tempPath()));
    TForm5 form(preview);
    form.fill(sampleApplicationInputs());
    const ReportPage& page = form.QuickRep1.page();

    const QStringList args = app.arguments();
    const int pdfArg = args.indexOf(QStringLiteral("--pdf"));
    if (pdfArg > 0 && pdfArg + 1 < args.size()) {
        const PdfOutcome outcome = savePdf(page, form.QuickRep1.title(), args.at(pdfArg + 1));
        std::printf("wrote %s: %s\n", qPrintable(args.at(pdfArg + 1)),
                    outcome.result == PdfResult::Saved ? "ok" : qPrintable(outcome.reason));
    }

    const int runs = 21;
    report("fill TForm5 from the tab", measure(runs, [&] { form.fill(sampleApplicationInputs()); }),
           runs);
    timePage(QStringLiteral("application"), page, form.QuickRep1.title(), 563);
    return 0;
}
