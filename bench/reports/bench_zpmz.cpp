// Times rendering the filled ZPMZ title page to PDF and to a screen-sized
// image, as the preview does at every paint. Prints the median of several
// runs. With --pdf FILE it also writes the page there (for the docs picture).
#include "pagerenderer.h"
#include "pdfexport.h"
#include "tform2.h"
#include "tform3.h"
#include "zpmzsample.h"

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
    TForm2 form(preview);
    form.fill(sampleZpmzInputs());
    const ReportPage& page = form.QuickRep1.page();

    const QStringList args = app.arguments();
    const int pdfArg = args.indexOf(QStringLiteral("--pdf"));
    if (pdfArg > 0 && pdfArg + 1 < args.size()) {
        const PdfOutcome outcome = savePdf(page, form.QuickRep1.title(), args.at(pdfArg + 1));
        std::printf("wrote %s: %s\n", qPrintable(args.at(pdfArg + 1)),
                    outcome.result == PdfResult::Saved ? "ok" : qPrintable(outcome.reason));
    }

    timePage(QStringLiteral("ZPMZ page"), page, form.QuickRep1.title(), 563);
    return 0;
}
