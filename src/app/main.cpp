#include "commandline.h"
#include "dialogs.h"
#include "fontconfigpreload.h"
#include "programfolder.h"
#include "qtczech.h"
#include "runninginstance.h"
#include "singleinstance.h"
#include "tform1.h"
#include "userfolder.h"
#include "zemlar.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

namespace {

QStringList rawArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char* argv[])
{
    // Help and version need no screen: answered before the window system is.
    const CommandLine asked = CommandLine::parse(rawArguments(argc, argv), QDir::currentPath());
    if (asked.action == CommandLine::Action::Help) {
        print(stdout, CommandLine::helpText());
        return 0;
    }
    if (asked.action == CommandLine::Action::Version) {
        print(stdout, CommandLine::versionText());
        return 0;
    }

    FontConfigPreload::start();
    QApplication app(argc, argv);
    // Now without the options Qt took for itself ("-platform" and the like).
    const CommandLine command =
        CommandLine::parse(QCoreApplication::arguments(), QDir::currentPath());
    if (command.action == CommandLine::Action::Error) {
        print(stderr, command.error + u'\n' + QStringLiteral("Nápovědu vypíše „zemlar --help“.\n"));
        return 2;
    }
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(Dialogs::applicationTitle());
    // Ties the windows to the menu entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("zemlar"));
    installQtCzechTranslation();

    WidgetDialogs dialogs;
    const UserFolder::Choice choice =
        UserFolder::choose(ProgramFolder::ofExecutable().path(), UserFolder::dataLocation());
    if (!choice.problem.isEmpty())
        dialogs.warning(choice.problem);
    const ProgramFolder& folder = choice.folder;

    // One instance per user folder: users sharing an installation do not
    // stop each other. A job file goes to the one running.
    SingleInstance instance(folder.userPath());
    if (!instance.acquire()) {
        if (!command.jobFile.isEmpty() &&
            RunningInstance::handOver(folder.userPath(), command.jobFile))
            return 0;
        dialogs.information(QStringLiteral("Zemlar je již spuštěn."));
        return 0;
    }

    Zemlar zemlar(folder, dialogs);
    dialogs.setParent(&zemlar.form1());
    RunningInstance running(folder.userPath());
    zemlar.takeJobsFrom(running);
    running.listen();
    zemlar.form1().show();
    if (!command.jobFile.isEmpty())
        QTimer::singleShot(0, &zemlar.form1(),
                           [&zemlar, &command] { zemlar.openFromOutside(command.jobFile); });
    return app.exec();
}
