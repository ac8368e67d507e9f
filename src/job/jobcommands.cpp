#include "jobcommands.h"

#include "commanderror.h"
#include "dialogs.h"
#include "linefile.h"
#include "settingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>

namespace {

using Button = Dialogs::Button;
using Kind = Dialogs::Kind;

// Remembering the last job, and reading it back, report nothing: a settings
// file that cannot be read or written just ends that step.
void silently(const std::function<void()>& block)
{
    try {
        block();
    } catch (const std::exception&) {
    }
}

QString fullPath(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace

JobCommands::JobCommands(const JobWindow& window, std::function<void()> restoreRegionLists,
                         std::function<void()> clearCoversPurpose, QObject* parent)
    : QObject(parent), m_window(window), m_dialogs(*window.dialogs),
      m_job(window, std::move(restoreRegionLists)), m_jobs(window.folder),
      m_progress(window.Gauge1), m_clearCoversPurpose(std::move(clearCoversPurpose))
{
    const JobWindow& ui = m_window;
    connect(ui.Bitcis1, &QPushButton::clicked, this, &JobCommands::newJob);
    connect(ui.Bitotev, &QPushButton::clicked, this, &JobCommands::openJob);
    connect(ui.BitBtn1, &QPushButton::clicked, this, &JobCommands::openLastJob);
    connect(ui.Bitulo, &QPushButton::clicked, this, &JobCommands::save);
    connect(ui.Bitsmaz, &QPushButton::clicked, this, &JobCommands::deleteSaved);
    m_job.watch(this, [this] { noteChange(); });
    m_unchanged = m_job.compose();
}

bool JobCommands::isSaved() const
{
    return m_job.compose().all() == m_unchanged.all();
}

void JobCommands::takeAsUnchanged(const QString& file)
{
    m_unchanged = m_job.compose();
    m_jobFile = file;
    m_savedShown = true;
    emit stateChanged();
}

void JobCommands::noteChange()
{
    if (m_checkPending)
        return;
    m_checkPending = true;
    QTimer::singleShot(0, this, [this] {
        m_checkPending = false;
        if (const bool saved = isSaved(); saved != m_savedShown) {
            m_savedShown = saved;
            emit stateChanged();
        }
    });
}

Dialogs::Button JobCommands::askToSave(const QList<Button>& buttons)
{
    return m_dialogs.message(Kind::Confirmation, QStringLiteral("Zakázka není uložena,uložit?"),
                             buttons);
}

bool JobCommands::offerToSave()
{
    if (isSaved())
        return true;
    switch (askToSave({Button::Yes, Button::No, Button::Cancel})) {
    case Button::Yes:
        save();
        // A save that did not happen keeps the job: whatever waits, waits.
        return isSaved();
    case Button::No:
        return true;
    default:
        return false;
    }
}

void JobCommands::save()
{
    runCommand(m_dialogs, [this] { saveJob(); });
}

void JobCommands::saveJob()
{
    const JobWindow& ui = m_window;
    const QString gpNumber = ui.Editcgp->text();
    if (gpNumber.isEmpty()) {
        m_dialogs.message(Kind::Information,
                          QStringLiteral("Nejdříve vyplňte pole \"číslo GP\" --> jméno souboru."),
                          {Button::Ok});
        return;
    }
    // A character the job file cannot hold would come back as "?": nothing is
    // written until the user has replaced it.
    if (const QStringList unstorable = m_job.unstorableFields(); !unstorable.isEmpty()) {
        m_dialogs.warning(
            QStringLiteral("Zakázku nelze uložit: tato pole obsahují znaky, které soubor zakázky "
                           "(kódování windows-1250) neumí uložit:\n%1\n"
                           "Nahraďte je, prosím, a uložte znovu.")
                .arg(unstorable.join(u'\n')));
        return;
    }
    // The current directory is left in the jobs folder, as it always was;
    // every path below is a full one, so nothing depends on it.
    QDir::setCurrent(m_window.folder.userPath());
    const QString folder = m_jobs.ensure();
    QDir::setCurrent(folder);

    const QString baseName = JobFile::baseName(gpNumber);
    const QString path = JobFile::pathIn(folder, gpNumber);
    if (path.isEmpty()) {
        m_dialogs.warning(
            QStringLiteral("Z čísla GP „%1“ nelze vytvořit jméno souboru zakázky. Opravte, "
                           "prosím, pole \"číslo GP\".")
                .arg(gpNumber));
        return;
    }
    if (QFileInfo::exists(path)) {
        const Button answer = m_dialogs.message(
            Kind::Information, QStringLiteral("Soubor %1.zpm již existuje, přepsat?").arg(baseName),
            {Button::Yes, Button::No});
        if (answer != Button::Yes)
            return;
        // The old file is not deleted first: the write replaces it as a whole
        // or, when it cannot, leaves it untouched and reports why.
    }
    writeJob(path);
}

void JobCommands::writeJob(const QString& path)
{
    m_progress.advance();
    const JobFile::Lines lines = m_job.compose([this] { m_progress.advance(); });
    m_progress.advance();
    lines.write(path);
    takeAsUnchanged(path);
    // Only now: a failed write must not leave "Poslední" pointing at a job
    // file that was never written.
    recordLastJob(path);
    m_progress.reset();
}

void JobCommands::recordLastJob(const QString& path)
{
    const QString full = fullPath(path);
    // A path the settings file cannot hold would be stored garbled and found
    // by nothing: the old one stays, and the user learns why once.
    if (!SettingsFile::canStore(full)) {
        if (!m_toldUnstorablePath)
            m_dialogs.information(
                QStringLiteral("Cestu „%1“ nelze zapsat do nastavení (znaky %2 kódování "
                               "windows-1250 neumí uložit). Tlačítko „Poslední“ proto otevře "
                               "dříve uloženou zakázku; tuto otevřete tlačítkem „Otevřít“.")
                    .arg(full, LineFile::unencodable(full)));
        m_toldUnstorablePath = true;
        return;
    }
    SettingsFile settings(m_window.folder.settingsFile());
    settings.writeText(Settings::Posledni, full);
    settings.close();
}

bool JobCommands::openJobFile(const QString& path, const std::function<void()>& beforeApply)
{
    // A file that is gone says nothing, as opening always did; one that is
    // there but cannot be read, or is no whole job, is reported and changes
    // no field.
    if (!QFileInfo::exists(path))
        return false;
    JobFile::Lines lines;
    bool read = false;
    runCommand(m_dialogs, [&] {
        lines = JobFile::Lines::load(path);
        read = true;
    });
    if (!read)
        return false;
    if (const QString fault = JobFile::fault(lines, path); !fault.isEmpty()) {
        m_dialogs.warning(fault);
        return false;
    }
    // A value cut to its field would be written back cut at the next save.
    if (const QString tooLong = m_job.tooLongValue(lines); !tooLong.isEmpty()) {
        m_dialogs.warning(QStringLiteral("Zakázku „%1“ nelze otevřít celou.\n%2\nZakázka nebyla "
                                         "otevřena, pole zůstala beze změny.")
                              .arg(QDir::toNativeSeparators(path), tooLong));
        return false;
    }
    if (beforeApply)
        beforeApply();
    // A job that stopped halfway is not the file's: its fields count as changed.
    if (m_job.apply(lines) != JobForm::ApplyResult::Applied)
        return false;
    takeAsUnchanged(path);
    return true;
}

void JobCommands::openJob()
{
    runCommand(m_dialogs, [this] {
        if (!offerToSave())
            return;
        Dialogs::FileRequest request;
        request.title = QStringLiteral("Otevřít soubor");
        request.directory = m_jobs.path();
        request.filters = {QStringLiteral("*.zpm")};
        request.fileName = m_dialogFileName;
        const QString chosen = m_dialogs.openFileName(request);
        if (chosen.isEmpty())
            return;
        m_dialogFileName = fullPath(chosen);
        openChosenFile();
    });
}

void JobCommands::openFile(const QString& path)
{
    runCommand(m_dialogs, [this, &path] {
        if (!QFileInfo::exists(path)) {
            m_dialogs.warning(QStringLiteral("Soubor zakázky „%1“ nebyl nalezen.")
                                  .arg(QDir::toNativeSeparators(path)));
            return;
        }
        if (!offerToSave())
            return;
        m_dialogFileName = fullPath(path);
        openChosenFile();
    });
}

void JobCommands::openChosenFile()
{
    if (!openJobFile(m_dialogFileName))
        return;
    silently([this] { recordLastJob(m_dialogFileName); });
}

void JobCommands::openLastJob()
{
    runCommand(m_dialogs, [this] {
        silently([this] {
            SettingsFile settings(m_window.folder.settingsFile());
            m_dialogFileName = settings.readText(Settings::Posledni, m_dialogFileName);
        });
        // First start: no job was saved, opened or reopened yet.
        // A job file that is gone is no reason to give up the one in the window.
        if (m_dialogFileName.isEmpty() || !QFileInfo::exists(m_dialogFileName) || !offerToSave())
            return;
        const bool opened = openJobFile(m_dialogFileName, [this] {
            // Boxes that were ticked start from unticked, so each tick and
            // caption the job restores comes out as the file says.
            const JobWindow& ui = m_window;
            for (QCheckBox* box : {ui.CheckBox5, ui.CheckBox6, ui.CheckBox7, ui.CheckBox8})
                box->setChecked(false);
        });
        if (opened)
            silently([this] { recordLastJob(m_dialogFileName); });
    });
}

void JobCommands::deleteSaved()
{
    runCommand(m_dialogs, [this] {
        QDir::setCurrent(m_window.folder.userPath());
        Dialogs& dialogs = m_dialogs;
        const Button answer =
            dialogs.message(Kind::Confirmation, QStringLiteral("Smazat všechny uložené?"),
                            {Button::No, Button::Ok});
        if (answer != Button::Ok)
            return;
        if (m_jobs.remove())
            dialogs.information(QStringLiteral("Smazáno."));
        else
            dialogs.warning(QStringLiteral("Nelze smazat."));
    });
}

void JobCommands::newJob()
{
    runCommand(m_dialogs, [this] {
        // Asked again until the job is saved, given up or kept.
        while (!isSaved()) {
            const Button answer = askToSave({Button::Yes, Button::No, Button::Cancel});
            if (answer == Button::Yes)
                save();
            else if (answer == Button::No)
                break;
            else
                return;
        }
        clearJob();
        takeAsUnchanged({});
    });
}

void JobCommands::clearJob()
{
    const JobWindow& ui = m_window;
    ui.PageControl1->setCurrentWidget(ui.TabSheet1);

    for (QLineEdit* edit :
         {ui.Editcku1, ui.Editcku2, ui.Editcku3, ui.Editcku4, ui.Editcku5, ui.Editcku6, ui.Editcz1,
          ui.Editcz2, ui.Editcz3, ui.Editcz4, ui.Editcz5, ui.Editzdp, ui.Editcgp})
        edit->clear();
    // Emptied texts are no pick of the user; the item lists stay.
    for (QComboBox* combo : {ui.Combodz, ui.ComboKM, ui.Combozam, ui.Comboob, ui.Comboku}) {
        const QSignalBlocker blocker(combo);
        combo->setEditText(QString());
    }
    if (m_clearCoversPurpose)
        m_clearCoversPurpose();
    ui.Editobj->clear();

    // Unticked as well as captioned "NE", so the printout, which reads the
    // ticks, shows what a saved file will store. CheckBox7 goes first: once
    // it is unticked its coupling can no longer tick CheckBox5 again.
    const QList<QCheckBox*> boxes{ui.CheckBox7,  ui.CheckBox5,  ui.CheckBox6,
                                  ui.CheckBox8,  ui.CheckBox9,  ui.CheckBox10,
                                  ui.CheckBox11, ui.CheckBox19, ui.CheckBox20};
    for (QCheckBox* box : boxes)
        box->setChecked(false);
    for (QCheckBox* box : boxes)
        box->setText(QStringLiteral("NE"));

    ui.ComboBox3->setCurrentIndex(0);
    ui.ComboBox2->setCurrentIndex(4);
    ui.Editovereni->clear();
    ui.Editdatumovereni->clear();
}
