#include "userfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// A list the user already has, under whatever letter case, is never replaced.
void seed(const ProgramFolder& folder)
{
    for (const QString& relative : UserFolder::seededFiles()) {
        const QString target = folder.userFile(relative);
        const QString shipped = folder.file(relative);
        if (QFileInfo::exists(target) || !QFileInfo::exists(shipped))
            continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (QFile::copy(shipped, target))
            QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner |
                                              QFile::WriteOwner);
    }
    // Where the user is told to put the logos.
    QDir().mkpath(folder.userFile(QStringLiteral("loga")));
}

} // namespace

QString UserFolder::dataLocation()
{
    // Not the application's name: that carries the version, and the user's
    // files must outlive upgrades.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    return base + QStringLiteral("/Zemlar");
}

UserFolder::Choice UserFolder::choose(const QString& programPath, const QString& dataLocation)
{
    return arrange(programPath, dataLocation, isWritable(programPath));
}

UserFolder::Choice UserFolder::arrange(const QString& programPath, const QString& dataLocation,
                                       bool programFolderWritable)
{
    if (programFolderWritable)
        return {ProgramFolder(programPath), {}};
    if (dataLocation.isEmpty() || !QDir().mkpath(dataLocation) || !isWritable(dataLocation)) {
        return {ProgramFolder(programPath),
                QStringLiteral("Složku pro vaše soubory nelze vytvořit:\n%1\n\n"
                               "Zemlar poběží s výchozím nastavením; nastavení, zakázky "
                               "ani seznamy se neuloží.")
                    .arg(QDir::toNativeSeparators(dataLocation))};
    }
    ProgramFolder folder(programPath, QDir(dataLocation).absolutePath());
    seed(folder);
    return {folder, {}};
}

bool UserFolder::isWritable(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".zemlar-XXXXXX")));
    return probe.open();
}

const QStringList& UserFolder::seededFiles()
{
    static const QStringList files = {QStringLiteral("duvod/duvod.txt"),
                                      QStringLiteral("zameril/zameril.txt")};
    return files;
}
