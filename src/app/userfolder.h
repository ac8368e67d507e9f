#pragma once

#include "programfolder.h"

#include <QString>
#include <QStringList>

// Decides where the user's own files live. A program folder its user can
// write (a copied or unpacked program) keeps them, as it always did. An
// installed one cannot, so they go to the user's data folder. Whatever of the
// user's files that folder lacks and the program folder holds (settings
// brought from the earlier program or set up by whoever installed it, the
// pick lists, the logos) is copied there before it is first read; nothing in
// the program folder changes.
class UserFolder
{
public:
    struct Choice
    {
        ProgramFolder folder;
        // A Czech message for the user when the user folder could not be
        // made (the program then runs on the program folder alone) or a
        // file could not be copied into it.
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

    // The program folder's files that become the user's own: the settings
    // and the two pick lists.
    static const QStringList& seededFiles();
};
