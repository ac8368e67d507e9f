#include "commandline.h"
#include "dialogs.h"
#include "fontconfigpreload.h"
#include "programfolder.h"
#include "qtczech.h"
#include "startup.h"
#include "tform1.h"
#include "userfolder.h"
#include "zemlar.h"

#include <QApplication>
#include <QDir>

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
    // The command line needs no screen: answered, and refused, before the
    // window system starts (without a display it would end the program).
    const CommandLine command = CommandLine::parse(rawArguments(argc, argv), QDir::currentPath());
    switch (command.action) {
    case CommandLine::Action::Help:
        print(stdout, CommandLine::helpText());
        return 0;
    case CommandLine::Action::Version:
        print(stdout, CommandLine::versionText());
        return 0;
    case CommandLine::Action::Error:
        print(stderr, command.error + u'\n' + QStringLiteral("Nápovědu vypíše „zemlar --help“.\n"));
        return 2;
    case CommandLine::Action::Run:
        break;
    }

    FontConfigPreload::start();
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(Dialogs::applicationTitle());
    // Ties the windows to the menu entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("zemlar"));
    installQtCzechTranslation();

    WidgetDialogs dialogs;
    const UserFolder::Choice choice =
        UserFolder::choose(ProgramFolder::ofExecutable().path(), UserFolder::dataLocation());
    const ProgramFolder& folder = choice.folder;

    // One instance per user folder: users sharing an installation do not
    // stop each other. A job file goes to the one running, which listens
    // from here on, before any box of its start shows.
    Startup startup(folder.userPath());
    switch (startup.claim(command.jobFile)) {
    case Startup::Claim::HandedOver:
        return 0;
    case Startup::Claim::RunningUnreachable:
        dialogs.information(QStringLiteral("Zemlar je již spuštěn."));
        return 0;
    case Startup::Claim::Ours:
        break;
    }
    if (!choice.problem.isEmpty())
        dialogs.warning(choice.problem);

    Zemlar zemlar(folder, dialogs);
    dialogs.setParent(&zemlar.form1());
    zemlar.form1().show();
    startup.deliverTo(zemlar, command.jobFile);
    return app.exec();
}
