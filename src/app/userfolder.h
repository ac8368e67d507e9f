#pragma once

#include "programfolder.h"

#include <QString>
#include <QStringList>

// Decides where the user's own files live. A program folder its user can
// write (a copied or unpacked program) keeps them, as it always did. An
// installed one cannot, so they go to the user's data folder, which the first
// start creates and fills with copies of the shipped pick lists.
class UserFolder
{
public:
    struct Choice
    {
        ProgramFolder folder;
        // A Czech message for the user when the user folder could not be
        // made; the program then runs on the program folder alone.
        QString problem;
    };

    // The user's data folder for Zemlar, e.g. ~/.local/share/Zemlar.
    static QString dataLocation();

    static Choice choose(const QString& programPath, const QString& dataLocation);
    // The same with the program folder's writability already known.
    static Choice arrange(const QString& programPath, const QString& dataLocation,
                          bool programFolderWritable);

    // Whether a file can really be created in folder (whoever runs the program).
    static bool isWritable(const QString& folder);

    // The shipped files that become the user's own: the two pick lists.
    static const QStringList& seededFiles();
};
