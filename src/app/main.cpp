#include "dialogs.h"
#include "fontconfigpreload.h"
#include "programfolder.h"
#include "qtczech.h"
#include "singleinstance.h"
#include "tform1.h"
#include "userfolder.h"
#include "zemlar.h"

#include <QApplication>

int main(int argc, char* argv[])
{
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
    if (!choice.problem.isEmpty())
        dialogs.warning(choice.problem);
    const ProgramFolder& folder = choice.folder;

    // One instance per user folder: users sharing an installation do not
    // stop each other.
    SingleInstance instance(folder.userPath());
    if (!instance.acquire()) {
        dialogs.information(QStringLiteral("Zemlar je již spuštěn."));
        return 0;
    }

    Zemlar zemlar(folder, dialogs);
    dialogs.setParent(&zemlar.form1());
    zemlar.form1().show();
    return app.exec();
}
