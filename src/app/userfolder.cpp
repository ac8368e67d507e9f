#include "userfolder.h"

#include "commanderror.h"
#include "linefile.h"
#include "logopicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// A copy whole or none, through the one component that reads and writes the
// user's files; the program folder's file is only read. Returns why it failed.
QString copyFile(const QString& from, const QString& to, qint64 limit)
{
    try {
        QDir().mkpath(QFileInfo(to).absolutePath());
        LineFile::writeBytes(to, LineFile::readBytes(from, limit));
    } catch (const CommandError& error) {
        return error.text();
    }
    return {};
}

// A file the user already has, under whatever letter case, is never
// replaced. Returns what could not be copied.
QStringList seed(const ProgramFolder& folder)
{
    QStringList failures;
    for (const QString& relative : UserFolder::seededFiles()) {
        const QString target = folder.userFile(relative);
        const QString source = folder.file(relative);
        if (QFileInfo::exists(target) || !QFileInfo::exists(source))
            continue;
        if (const QString failure = copyFile(source, target, LineFile::defaultSizeLimit);
            !failure.isEmpty())
            failures << failure;
    }
    // Where the user is told to put the logos; a first start also brings the
    // pictures the program folder's settings may name by a relative path.
    const QString logos = folder.userFile(QStringLiteral("loga"));
    if (!QFileInfo::exists(logos)) {
        QDir().mkpath(logos);
        const QDir shippedLogos(folder.file(QStringLiteral("loga")));
        for (const QFileInfo& picture : shippedLogos.entryInfoList(QDir::Files)) {
            if (const QString failure =
                    copyFile(picture.filePath(), logos + u'/' + picture.fileName(),
                             LogoPicture::maxFileSize);
                !failure.isEmpty())
                failures << failure;
        }
    }
    return failures;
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
    const QStringList failures = seed(folder);
    if (!failures.isEmpty())
        return {folder, QStringLiteral("Tyto soubory ze složky programu nelze převzít do vaší "
                                       "složky:\n%1\n\nZemlar je při příštím spuštění zkusí "
                                       "převzít znovu.")
                            .arg(failures.join(u'\n'))};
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
    static const QStringList files = {QStringLiteral("zr.ini"), QStringLiteral("duvod/duvod.txt"),
                                      QStringLiteral("zameril/zameril.txt")};
    return files;
}
