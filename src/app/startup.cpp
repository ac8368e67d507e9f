/*
 * Takes the one-instance lock for the user folder and, once it is held, listens for later starts.
 * claim must come before deliverTo, which sends this start's job and the handed-over ones to the
 * program, each queued on its main window.
 */
#include "startup.h"

#include "tform1.h"
#include "zemlar.h"

#include <QTimer>

Startup::Startup(const QString& userFolder)
    : m_userFolder(userFolder), m_instance(userFolder), m_running(userFolder)
{
}

Startup::Claim Startup::claim(const QString& jobFile)
{
    // A held lock means another run; it gets the job, or an empty name that brings it forward.
    if (!m_instance.acquire())
        return RunningInstance::handOver(m_userFolder, jobFile) ? Claim::HandedOver
                                                                : Claim::RunningUnreachable;
    m_running.listen();
    return Claim::Ours;
}

void Startup::deliverTo(Zemlar& zemlar, const QString& jobFile)
{
    TForm1* window = &zemlar.form1();
    // Queued, so a handing start has its answer before a question shows here.
    const auto open = [&zemlar, window](const QString& path) {
        QTimer::singleShot(0, window, [&zemlar, path] {
            if (path.isEmpty())
                zemlar.comeForward();
            else
                zemlar.openFromOutside(path);
        });
    };
    if (!jobFile.isEmpty())
        open(jobFile);
    m_running.deliverTo(open);
}
