#include "zemlar.h"

#include "applicationtab.h"
#include "commanderror.h"
#include "coverstab.h"
#include "fontfamilies.h"
#include "jobcommands.h"
#include "logos.h"
#include "mainwindowparts.h"
#include "picklists.h"
#include "programicon.h"
#include "readahead.h"
#include "regionlookup.h"
#include "shortcuts.h"
#include "tform1.h"
#include "tform2.h"
#include "tform3.h"
#include "tform4.h"
#include "tform5.h"
#include "tform6.h"
#include "tform7.h"
#include "tform8.h"
#include "ui_tform1.h"
#include "zpmztab.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPushButton>
#include <QTimer>

namespace {

// The forms are laid out in the fonts of a Windows desktop; where those are
// missing their metric twins stand in, so texts keep their widths.
void substituteWindowsFonts()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    // Style sheets stop fonts from passing down to child widgets, so the
    // forms' own font is also every widget's default.
    QApplication::setFont(QFont(FontFamilies::installed(QStringLiteral("Tahoma")), 8));
}

// The files the start reads once its windows are built, read ahead on the
// second core while they are being built: both logos, the window icon's
// pictures, then the lists of the region the settings name.
std::unique_ptr<ReadAhead> readAheadForStart(const ProgramFolder& folder,
                                             const StoredSettings& settings)
{
    auto readAhead = std::make_unique<ReadAhead>();
    if (!settings.readError.isEmpty())
        return readAhead; // the main window reports it and loads nothing
    // The logos are named relative to the user folder, which the main window
    // makes the current one; the covers logo is loaded first.
    const QDir userFolder(folder.userPath());
    for (const QString& logo : {settings.Logo2, settings.Logo1}) {
        if (!logo.isEmpty())
            readAhead->addLogo(userFolder.absoluteFilePath(logo));
    }
    // Only these window systems put the icon's pictures on the window itself;
    // elsewhere nothing asks for them at start.
    if (QGuiApplication::platformName() == u"xcb" ||
        QGuiApplication::platformName() == u"windows") {
        for (const QString& file : programIconFiles())
            readAhead->addImage(file, "png");
    }
    for (const QString& file :
         RegionLookup::filesOfRegion(folder, settings.Kraj.value_or(QString())))
        readAhead->addLines(file);
    readAhead->start();
    return readAhead;
}

} // namespace

Zemlar::Zemlar(const ProgramFolder& folder, Dialogs& dialogs)
    : m_folder(folder), m_dialogs(dialogs), m_settings(StoredSettings::read(folder.settingsFile())),
      m_readAhead(readAheadForStart(folder, m_settings))
{
    substituteWindowsFonts();
    // Before the Info window, which shows it.
    QApplication::setWindowIcon(programIcon());
    // The main window comes first: it sets the program folder as the current
    // directory, which the later windows' creation relies on, and its
    // creation loads its lists and logos.
    m_form1 = std::make_unique<TForm1>(folder, dialogs, m_settings);
    makeMainWindowParts();
    m_form2 = std::make_unique<TForm2>();
    m_form3 = std::make_unique<TForm3>(dialogs, folder);
    m_form4 = std::make_unique<TForm4>(m_settings);
    m_form6 = new TForm6(folder, dialogs, m_form1.get());
    m_form7 = new TForm7(m_form1.get());
    m_form8 = std::make_unique<TForm8>();
    wireCommands();
    // Whatever the start did not take is of no more use once it is over.
    QTimer::singleShot(0, m_form1.get(), [this] { m_readAhead.reset(); });
}

Zemlar::~Zemlar() = default;

void Zemlar::makeMainWindowParts()
{
    TForm1& form = *m_form1;
    Ui::TForm1& ui = form.controls();
    MainWindowParts::installFieldRules(form);
    m_regionLookup =
        new RegionLookup(m_folder, m_dialogs, MainWindowParts::regionWidgetsOf(ui), &form);
    // A pick list that cannot be read is reported and stays empty; the start goes on.
    m_pickLists = new PickLists(m_folder, m_dialogs, ui.Combodz, ui.Combozam, nullptr, &form);
    runCommand(m_dialogs, [this] { m_pickLists->loadReasons(); });
    runCommand(m_dialogs, [this] { m_pickLists->loadSurveyors(); });
    m_logos = new Logos(MainWindowParts::logoWidgetsOf(ui), m_folder, m_dialogs, &form);
    m_logos->loadAtStart(m_settings);
}

void Zemlar::wireCommands()
{
    TForm1& form = *m_form1;
    Ui::TForm1& ui = form.controls();
    for (ReportForm* report :
         std::initializer_list<ReportForm*>{m_form2.get(), m_form4.get(), m_form8.get()})
        report->setPreviewWindow(*m_form3);

    m_zpmzTab = new ZpmzTab(ui, *m_form2, *m_logos, m_dialogs, &form);
    m_coversTab = new CoversTab(MainWindowParts::coversWidgetsOf(ui), *m_form4, *m_form8, m_folder,
                                m_dialogs, &form);
    m_applicationTab = new ApplicationTab(ui, m_dialogs, &form);
    m_applicationTab->setReport([this]() -> TForm5& { return form5(); });
    // After the region lookup and the focus chain, which set up their own.
    MainWindowParts::stepOnlyFocusedCombos(form);
    Shortcuts::install(form, ui);

    QObject::connect(ui.BitBtn12, &QPushButton::clicked, m_pickLists, &PickLists::saveNewReason);
    QObject::connect(ui.BitBtn15, &QPushButton::clicked, m_pickLists, &PickLists::editReasons);
    m_pickLists->setEditor(m_form7);
    m_logos->setCoversReports(m_form4.get(), m_form8.get());
    // "Info" opens the Info window, modal.
    QObject::connect(ui.BitBtn10, &QPushButton::clicked, &form,
                     [this] { m_dialogs.execModal(*m_form6); });
    // Shown the first time, the window loads the remembered region's lists.
    QObject::connect(&form, &TForm1::firstShown, &form, [this, &ui] {
        m_regionLookup->loadOnShow();
        ui.Comboku->setFocus(Qt::OtherFocusReason);
    });

    TForm4* a3 = m_form4.get();
    RegionLookup* lookup = m_regionLookup;
    m_jobs = new JobCommands(
        MainWindowParts::jobWindowOf(form), [lookup] { lookup->restoreForJob(); },
        [a3] { a3->clearPurpose(); }, &form);

    JobCommands* jobs = m_jobs;
    QObject::connect(jobs, &JobCommands::stateChanged, &form,
                     [&form, jobs] { form.showJob(jobs->jobFile(), jobs->isSaved()); });
    // Closing the window gives up the job only once the user agreed.
    form.setCloseGuard([jobs] { return jobs->offerToSave(); });
    TForm1* main = m_form1.get();
    m_form6->setHandover({[jobs] { return jobs->isSaved(); }, [jobs] { jobs->save(); },
                          [main] { main->close(); },
                          // Ends the event loops, so the main window's close step never runs.
                          [] { QCoreApplication::exit(0); }});
}

void Zemlar::openFromOutside(const QString& path)
{
    TForm1& window = *m_form1;
    // Not into a question or window the user is answering: once it is closed.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(300, &window, [this, path] { openFromOutside(path); });
        return;
    }
    comeForward();
    m_jobs->openFile(path);
}

void Zemlar::comeForward()
{
    TForm1& window = *m_form1;
    if (window.isMinimized())
        window.showNormal();
    window.raise();
    window.activateWindow();
}

TForm5& Zemlar::form5()
{
    // Made at the application's first print: its form drawing takes as long
    // to build as a tenth of the program's start.
    if (!m_form5) {
        m_form5 = std::make_unique<TForm5>();
        m_form5->setPreviewWindow(*m_form3);
        m_form5->setAuthorisationFiller(
            [this](const QString& number) { m_applicationTab->fillAuthorisation(number); });
    }
    return *m_form5;
}
