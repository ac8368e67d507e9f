// A job file of any bytes opened on the main window (offscreen), as
// "Otevřít" does: read, checked, applied. Whatever was applied is a job the
// program can save and open again: the fields it gives are a whole job, and
// applying them again changes no field.
#include "commanderror.h"
#include "dialogs.h"
#include "fuzzsupport.h"
#include "jobfile.h"
#include "jobform.h"
#include "linefile.h"
#include "mainwindowparts.h"
#include "programfolder.h"
#include "regionlookup.h"
#include "storedsettings.h"
#include "tform1.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace {

// Every box answered with its first button, every file request cancelled.
class QuietDialogs : public Dialogs
{
public:
    Button show(const Box& box) override { return box.defaultButton; }
    QString openFileName(const FileRequest&) override { return {}; }
    QString saveFileName(const FileRequest&) override { return {}; }
    int execModal(QDialog&) override { return 0; }
    bool startProgram(const QString&, const QStringList&, const QString&) override { return false; }
};

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), QDir(to).filePath(name));
    for (const QString& name : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        copyFolder(source.filePath(name), QDir(to).filePath(name));
}

struct Window
{
    QuietDialogs dialogs;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<JobForm> job;
    JobFile::Lines sample;

    Window()
    {
        Fuzz::ensureApplication();
        const QString program = Fuzz::folder() + QStringLiteral("program/");
        copyFolder(QStringLiteral(ZEMLAR_DATA_DIR), program);
        form = std::make_unique<TForm1>(ProgramFolder(program), dialogs, StoredSettings());
        MainWindowParts::installFieldRules(*form);
        auto* lookup =
            new RegionLookup(ProgramFolder(program), dialogs,
                             MainWindowParts::regionWidgetsOf(form->controls()), form.get());
        job = std::make_unique<JobForm>(MainWindowParts::jobWindowOf(*form),
                                        [lookup] { lookup->restoreForJob(); });
        sample = JobFile::Lines::load(QStringLiteral(ZEMLAR_JOB_SAMPLE));
    }
};

QString differences(const JobFile::Lines& a, const JobFile::Lines& b)
{
    QStringList found;
    for (int n = 1; n <= qMax(a.size(), b.size()); ++n)
        if (a.line(n) != b.line(n))
            found << QStringLiteral("line %1: \"%2\" / \"%3\"").arg(n).arg(a.line(n), b.line(n));
    return found.join(u'\n');
}

void openJob(Window& window, const QByteArray& input)
{
    // Every input starts from the same fields.
    Fuzz::check(window.job->apply(window.sample) == JobForm::ApplyResult::Applied,
                "the sample job applies");

    const QString path = Fuzz::writeFile(QStringLiteral("zakazka.zpm"), input);
    const JobFile::Lines lines = JobFile::Lines::load(path);
    if (!JobFile::fault(lines, path).isEmpty())
        return;
    window.job->apply(lines);

    // What the fields hold now is a whole job ...
    const JobFile::Lines composed = window.job->compose();
    Fuzz::check(composed.size() == JobFile::lineCount, "the fields give every line of a job");
    Fuzz::check(JobFile::fault(composed, path).isEmpty(), "the fields give a whole job",
                JobFile::fault(composed, path));
    // ... that applies again without changing a field ...
    Fuzz::check(window.job->apply(composed) == JobForm::ApplyResult::Applied,
                "the fields' job applies again");
    const JobFile::Lines again = window.job->compose();
    Fuzz::check(again.all() == composed.all(), "applying the fields' job changes no field",
                differences(composed, again));

    // ... and, when the job file can hold it, is saved and read back whole.
    if (!window.job->unstorableFields().isEmpty())
        return;
    const QString saved = Fuzz::folder() + QStringLiteral("ulozena.zpm");
    composed.write(saved);
    if (LineFile::detect(LineFile::readBytes(saved)).encoding != LineFile::Encoding::Windows1250)
        return;
    const JobFile::Lines reopened = JobFile::Lines::load(saved);
    Fuzz::check(reopened.all() == composed.all(), "a saved job reads back as it was saved",
                differences(composed, reopened));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Window* window = new Window; // lives as long as the process, as the main window does
    try {
        openJob(*window, Fuzz::bytes(data, size));
    } catch (const CommandError& error) {
        Fuzz::fail("a small job file could not be read or written", error.text());
    }
    return 0;
}
