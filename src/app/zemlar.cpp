#include "zemlar.h"

#include "commanderror.h"
#include "coverstab.h"
#include "fontfamilies.h"
#include "jobcommands.h"
#include "logos.h"
#include "picklists.h"
#include "programicon.h"
#include "readahead.h"
#include "regionlookup.h"
#include "settingsfile.h"
#include "tform1.h"
#include "tform2.h"
#include "tform3.h"
#include "tform4.h"
#include "tform5.h"
#include "tform6.h"
#include "tform7.h"
#include "tform8.h"

#include <QApplication>
#include <QDir>
#include <QFont>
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
std::unique_ptr<ReadAhead> readAheadForStart(const ProgramFolder& folder)
{
    auto readAhead = std::make_unique<ReadAhead>();
    SettingsFile settings(folder.settingsFile());
    try {
        settings.open();
    } catch (const CommandError&) {
        return readAhead; // the main window reports it and loads nothing
    }
    const QString nastaveni = QStringLiteral("Nastaveni");
    // The logos are named relative to the user folder, which the main window
    // makes the current one; the covers logo is loaded first.
    const QDir userFolder(folder.userPath());
    for (const char* key : {"Logo2", "Logo1"}) {
        const QString logo = settings.readText(nastaveni, QString::fromLatin1(key), {});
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
    for (const QString& file : RegionLookup::filesOfRegion(
             folder, settings.readText(nastaveni, QStringLiteral("Kraj"), {})))
        readAhead->addLines(file);
    readAhead->start();
    return readAhead;
}

} // namespace

Zemlar::Zemlar(const ProgramFolder& folder, Dialogs& dialogs)
    : m_readAhead(readAheadForStart(folder))
{
    substituteWindowsFonts();
    // Before the Info window, which shows it.
    QApplication::setWindowIcon(programIcon());
    // The main window comes first: it sets the program folder as the current
    // directory, which the later windows' creation relies on.
    m_form1 = std::make_unique<TForm1>(folder, dialogs);
    m_form2 = std::make_unique<TForm2>();
    m_form3 = std::make_unique<TForm3>(dialogs, folder);
    m_form4 = std::make_unique<TForm4>(folder, dialogs);
    m_form6 = std::make_unique<TForm6>(folder, dialogs, m_form1.get());
    m_form7 = std::make_unique<TForm7>(m_form1.get());
    m_form8 = std::make_unique<TForm8>(folder, dialogs);

    for (ReportForm* report :
         std::initializer_list<ReportForm*>{m_form2.get(), m_form4.get(), m_form8.get()})
        report->setPreviewWindow(*m_form3);
    m_form1->setInfoWindow(m_form6.get());
    m_form1->setZpmzReport(m_form2.get());
    m_form1->setApplicationReport([this]() -> TForm5& { return form5(); });
    m_form1->pickLists().setEditor(m_form7.get());
    m_form1->logos().setCoversReports(m_form4.get(), m_form8.get());
    m_coversTab = new CoversTab(*m_form1, *m_form4, *m_form8);

    TForm1* form1 = m_form1.get();
    m_jobs = std::make_unique<JobCommands>(
        form1->jobWindow(), [form1] { form1->regionLookup().restoreForJob(); },
        [form4 = m_form4.get()] { form4->clearPurpose(); });

    JobCommands* jobs = m_jobs.get();
    m_form6->setHandover({[jobs] { return jobs->isSaved(); }, [jobs] { jobs->save(); },
                          [form1] { form1->close(); },
                          // Ends the event loops, so the main window's close step never runs.
                          [] { QCoreApplication::exit(0); }});
    // Whatever the start did not take is of no more use once it is over.
    QTimer::singleShot(0, m_form1.get(), [this] { m_readAhead.reset(); });
}

TForm5& Zemlar::form5()
{
    // Made at the application's first print: its form drawing takes as long
    // to build as a tenth of the program's start.
    if (!m_form5) {
        m_form5 = std::make_unique<TForm5>();
        m_form5->setPreviewWindow(*m_form3);
    }
    return *m_form5;
}

Zemlar::~Zemlar()
{
    // The dialogs are children of the main window, which deletes them.
    m_form7.release();
    m_form6.release();
}
