#pragma once

#include <QString>
#include <QStringList>

// What the program was asked to do from the command line or the file
// manager: start (with a job file to open, perhaps), print its help or its
// version. Messages and help are Czech, as the program is.
struct CommandLine
{
    enum class Action
    {
        Run,
        Help,
        Version,
        Error
    };

    Action action = Action::Run;
    // The job file to open, as an absolute path; empty when none was named.
    QString jobFile;
    // What was wrong with the arguments (Action::Error).
    QString error;

    // arguments as main() has them, the program's name first; Qt's own
    // options ("-platform offscreen" and the like) are passed over. "--help"
    // and "--version" win over anything else, so that they work whatever else
    // the line holds; relative file names are taken from currentFolder.
    static CommandLine parse(const QStringList& arguments, const QString& currentFolder);

    static QString helpText();
    static QString versionText();
};
