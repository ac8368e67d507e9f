/*
 * Produces the two versions of each write the crash test watches: the settings written at close, a
 * saved job, and a plain overwrite in place. jobLines() builds a version's job lines, and
 * saveJob() writes them before recording the job's path in the settings.
 */
#include "crashwrites.h"

#include "jobfile.h"
#include "linefile.h"
#include "settingsfile.h"

#include <QDir>
#include <QFile>

namespace CrashWrites {

namespace {

const QString nastaveni = QStringLiteral("Nastaveni");

// Values of the two versions, Czech letters included so windows-1250 is used.
QString pick(int version, const char* first, const char* second)
{
    // Version 0 takes first; any other value takes second.
    return QString::fromUtf8(version == 0 ? first : second);
}

QStringList jobLines(int version)
{
    QStringList lines;
    // Each line carries its own number and the version, so no two lines match; the copies line
    // then becomes 3 or 4 and the date line a date.
    for (int n = 1; n <= JobFile::lineCount; ++n)
        lines << QStringLiteral("řádek %1 verze %2 Žďár nad Sázavou").arg(n).arg(version);
    lines[JobFile::copiesLine - 1] = QString::number(version + 3);
    lines[JobFile::dateLine - 1] =
        version == 0 ? QStringLiteral("9.3.2007") : QStringLiteral("14.12.2026");
    // A long line makes the write take long enough for kills to land inside it.
    lines[0] = QString(2000 + version * 700, u'č');
    return lines;
}

} // namespace

QByteArray initialSettings()
{
    QByteArray bytes = "[Programy]\r\nZRS=3.0.2\r\n\r\n[Nastaveni]\r\nROK=2014\r\n\r\n";
    bytes += "[Poznamky]\r\n";
    // Three hundred foreign keys with bytes above 0x7F, which every write must carry through
    // unchanged.
    for (int i = 0; i < 300; ++i)
        bytes += "poznamka" + QByteArray::number(i) + "=Katastr\xE1ln\xED \xFA\xF8\x61\x64 " +
                 QByteArray::number(i * 7919) + "\r\n";
    return bytes;
}

void writeSettingsAtClose(const QString& settingsPath, int version)
{
    // The version key goes through an opening of its own that is closed before the second one.
    SettingsFile versionSettings(settingsPath);
    versionSettings.writeText(QStringLiteral("Programy"), QStringLiteral("ZRS"),
                              QStringLiteral("3.0.2"));
    versionSettings.close();

    SettingsFile settings(settingsPath);
    settings.writeText(nastaveni, QStringLiteral("ROK"), pick(version, "2014", "2026"));
    settings.writeText(nastaveni, QStringLiteral("Kraj"),
                       pick(version, "Vysočina", "Středočeský kraj"));
    settings.writeText(nastaveni, QStringLiteral("KP"), pick(version, "Žďár", "Příbram"));
    for (int i = 1; i <= 6; ++i)
        settings.writeText(QStringLiteral("ZadostGP"), QStringLiteral("Osoba%1").arg(i),
                           pick(version, "Ing. Jiří Šťastný", "Mgr. Růžena Dvořáková"));
    settings.writeYesNo(nastaveni, QStringLiteral("Doplnovat"), version == 0);
    settings.writeYesNo(nastaveni, QStringLiteral("Roztahnout"), version != 0);
    settings.writeYesNo(nastaveni, QStringLiteral("Transparenti"), version == 0);
    settings.writeYesNo(nastaveni, QStringLiteral("Pamatovat"), true);
    settings.close();
}

QString jobPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("Ulozene/320-857-2007.zpm"));
}

void saveJob(const QString& folder, int version)
{
    JobFile::Lines(jobLines(version)).write(jobPath(folder));
    SettingsFile settings(QDir(folder).filePath(QStringLiteral("zr.ini")));
    settings.writeText(nastaveni, QStringLiteral("Posledni"),
                       QDir::toNativeSeparators(jobPath(folder)));
    settings.close();
}

void overwriteInPlace(const QString& path, int version)
{
    QFile file(path);
    // A file that cannot be opened is skipped silently; Truncate empties it before the write.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(LineFile::joinLines(jobLines(version)));
}

} // namespace CrashWrites
