// Times "Uložit" and "Poslední" on the whole program: saving a filled-in job
// of Středočeský kraj to its .zpm file, and opening it again, which also
// reloads the region's lists behind the fields.
//
//   bench_jobs [runs]      (default 25; runs offscreen unless
//                           QT_QPA_PLATFORM says otherwise)
#include "benchfolder.h"
#include "benchtiming.h"
#include "jobcommands.h"
#include "tform1.h"
#include "ui_tform1.h"
#include "zemlar.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;

    QTemporaryDir folder;
    BenchFolder::prepare(folder.path());
    BenchFolder::AnsweringDialogs dialogs;
    dialogs.expect(QStringLiteral("Soubor 320-857-2007.zpm již existuje, přepsat?"));
    Zemlar zemlar(ProgramFolder(folder.path()), dialogs);
    zemlar.form1().show();
    QApplication::processEvents();

    Ui::TForm1& ui = zemlar.form1().controls();
    ui.Editcgp->setText(QStringLiteral("320-857/2007"));
    ui.Comboku->setEditText(QStringLiteral("Kladno"));
    ui.Editobj->setText(QStringLiteral("Novostavba rodinného domu, oddělení pozemku"));
    ui.Editprijmeni->setText(QStringLiteral("Dvořáková"));
    ui.Editjmeno->setText(QStringLiteral("Růžena"));
    ui.Editulice->setText(QStringLiteral("Náměstí Starosty Pavla"));
    ui.Editobec->setText(QStringLiteral("Kladno"));

    using namespace BenchTiming;
    report("job: Uložit (save to .zpm)", measure(runs, [&] { ui.Bitulo->click(); }), runs);
    if (!zemlar.jobs().isSaved()) {
        std::fprintf(stderr, "the job was not saved\n");
        return 1;
    }
    report("job: Poslední (open again, region lists reloaded)",
           measure(runs, [&] { ui.BitBtn1->click(); }), runs);
    if (ui.Editcgp->text() != QStringLiteral("320-857/2007") || ui.Comboku->count() < 2000) {
        std::fprintf(stderr, "the job did not come back\n");
        return 1;
    }
    return 0;
}
