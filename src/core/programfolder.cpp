/*
 * Builds paths below two folders, one for shipped data and one for the user's files, each stored
 * with forward slashes and one trailing slash. ofExecutable picks the data folder by looking for a
 * "ku" folder beside the executable, then in ../share/zemlar. resolve walks a relative path one
 * name at a time and matches each existing name regardless of letter case.
 */
#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString withTrailingSeparator(const QString& path)
{
    QString folder = QDir::fromNativeSeparators(path);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

ProgramFolder::ProgramFolder(const QString& path) : ProgramFolder(path, path)
{
}

ProgramFolder::ProgramFolder(const QString& path, const QString& userPath)
    : m_path(withTrailingSeparator(path)), m_userPath(withTrailingSeparator(userPath))
{
}

ProgramFolder ProgramFolder::ofExecutable()
{
    return ProgramFolder(shippedDataFolder(QCoreApplication::applicationDirPath()));
}

QString ProgramFolder::shippedDataFolder(const QString& executableFolder)
{
    // The region lists' folder tells where the data is.
    const auto hasRegionLists = [](const QString& folder) {
        return QFileInfo(resolve(folder, QStringLiteral("ku"))).isDir();
    };
    if (hasRegionLists(executableFolder))
        return executableFolder;
    const QString installed =
        QDir::cleanPath(executableFolder + QStringLiteral("/../share/zemlar"));
    // When neither folder holds "ku", the executable's own folder is used.
    return hasRegionLists(installed) ? installed : executableFolder;
}

QString ProgramFolder::file(const QString& relative) const
{
    return resolve(m_path, relative);
}

QString ProgramFolder::userFile(const QString& relative) const
{
    return resolve(m_userPath, relative);
}

QString ProgramFolder::resolve(const QString& folder, const QString& relative)
{
    QString current = QDir::fromNativeSeparators(folder);
    // A folder longer than one character loses its trailing slash, so each step below adds exactly
    // one separator.
    if (current.endsWith(u'/') && current.size() > 1)
        current.chop(1);
    // Paths kept by the Windows program ("\\duvod\\duvod.txt", "loga\\logo.bmp") use
    // backslashes, which are no separator here.
    QString slashed = relative;
    slashed.replace(u'\\', u'/');
    // Skipping empty parts makes "\\duvod\\duvod.txt" yield just "duvod" and "duvod.txt", so
    // leading or doubled separators count as nothing.
    const QStringList parts = slashed.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString exact = current + u'/' + part;
        // The exact spelling is tried first, which spares listing the folder.
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QStringList entries =
            QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // With no case-insensitive match the given spelling stays, and every later name, listed
        // from a folder that is not there, keeps its spelling too.
        QString found = part;
        for (const QString& entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                found = entry;
                break;
            }
        }
        current += u'/' + found;
    }
    return current;
}
