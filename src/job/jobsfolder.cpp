/*
 * Finds, creates and removes the saved-jobs folder inside the user folder given by ProgramFolder.
 * path() reports the existing spelling, and ensure() creates the folder as "Ulozene" only when
 * none exists.
 */
#include "jobsfolder.h"

#include "commanderror.h"

#include <QDir>
#include <QFileInfo>

QString JobsFolder::path() const
{
    return m_folder.userFile(QStringLiteral("ulozene"));
}

bool JobsFolder::exists() const
{
    return QFileInfo(path()).isDir();
}

QString JobsFolder::ensure() const
{
    if (exists())
        return path();
    const QString created = m_folder.userPath() + QStringLiteral("Ulozene");
    // QDir::mkdir creates one level only, so the user folder itself must already exist.
    if (!QDir().mkdir(created))
        throw CommandError(QStringLiteral("Unable to create directory \"%1\"")
                               .arg(QDir::toNativeSeparators(created)));
    return created;
}

bool JobsFolder::remove() const
{
    if (!exists())
        return false;
    // Returns false when any entry could not be deleted, which may leave part of the folder
    // behind.
    return QDir(path()).removeRecursively();
}
