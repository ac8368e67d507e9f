/*
 * Turns a GP number into a job file name inside the jobs folder. It also converts between the
 * copies list's indexes and entries, and reads and writes the stored copies index and date. fault
 * runs those parsers over loaded Lines before anything is applied, and returns a message or empty
 * text. Lines holds the file's text lines with one-based access and leaves reading and writing to
 * LineFile.
 */
#include "jobfile.h"

#include "czechdate.h"
#include "linefile.h"
#include "programfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace JobFile {

QString baseName(const QString& gpNumber)
{
    QString name = gpNumber;
    for (QChar& c : name) {
        // Separators, colons and control characters become '-', so "123/2" gives "123-2"; all
        // other characters are kept.
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            c = u'-';
    }
    // "." or ".." would name a folder, so it gives empty text, which callers take as no name.
    if (name == u"." || name == u"..")
        return {};
    return name;
}

QString fileName(const QString& gpNumber)
{
    const QString name = baseName(gpNumber);
    return name.isEmpty() ? name : name + QStringLiteral(".zpm");
}

QString pathIn(const QString& jobsFolder, const QString& gpNumber)
{
    const QString name = fileName(gpNumber);
    if (name.isEmpty())
        return {};
    // The result must sit directly in the cleaned jobs folder under the same name, ignoring case.
    // A resolved path that leads elsewhere gives empty text.
    const QString path = ProgramFolder::resolve(jobsFolder, name);
    const QString folder = QDir::cleanPath(QDir(jobsFolder).absolutePath());
    const QFileInfo file(QDir::cleanPath(QDir(jobsFolder).absoluteFilePath(path)));
    if (file.absolutePath() != folder || file.fileName().compare(name, Qt::CaseInsensitive) != 0)
        return {};
    return file.absoluteFilePath();
}

QStringList copiesEntries()
{
    QStringList entries;
    for (int index = 0; index < copiesCount; ++index)
        entries.append(copiesEntry(index));
    return entries;
}

QString copiesEntry(int index)
{
    // Index 0 and indexes past the list give empty text; otherwise index 1 gives "0", 15 gives
    // "14" and 16 gives "16".
    if (index <= 0 || index >= copiesCount)
        return {};
    // The list skips "15": up to index 15 the entry is one less than the index.
    return QString::number(index <= 15 ? index - 1 : index);
}

int copiesSelection(int storedIndex)
{
    // An index outside the list selects nothing (-1) and is not clamped.
    return storedIndex >= 0 && storedIndex < copiesCount ? storedIndex : -1;
}

QString formatIndex(int index)
{
    return QString::number(index);
}

std::optional<int> parseIndex(const QString& line)
{
    // The pattern admits only an optional sign and decimal digits. toInt still rejects values
    // beyond int's range, such as "99999999999".
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!wholeNumber.match(line).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = line.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

bool ticks(const QString& caption)
{
    // Any caption other than exactly "NE" counts as ticked, an empty one included.
    return caption != QStringLiteral("NE");
}

QString formatDate(const QDate& date)
{
    return CzechDate::format(date);
}

std::optional<QDate> parseDate(const QString& line)
{
    const QDate date = CzechDate::parse(line);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString fault(const Lines& lines, const QString& path)
{
    const QString file = QDir::toNativeSeparators(path);
    const QString unchanged = QStringLiteral("\nZakázka nebyla otevřena, pole zůstala beze změny.");
    // Length is checked first, so the line reads below never run past the end; only the first
    // fault found is reported.
    if (lines.size() < lineCount)
        return QStringLiteral(
                   "Soubor „%1“ není celá zakázka: končí řádkem %2, zakázka má %3 řádků.")
                   .arg(file)
                   .arg(lines.size())
                   .arg(lineCount) +
               unchanged;
    if (!parseIndex(lines.line(copiesLine)))
        return QStringLiteral("Soubor „%1“, řádek %2: počet vyhotovení „%3“ není celé číslo.")
                   .arg(file)
                   .arg(copiesLine)
                   .arg(lines.line(copiesLine)) +
               unchanged;
    if (!parseDate(lines.line(dateLine)))
        return QStringLiteral("Soubor „%1“, řádek %2: „%3“ není datum.")
                   .arg(file)
                   .arg(dateLine)
                   .arg(lines.line(dateLine)) +
               unchanged;
    return {};
}

QString Lines::line(int n) const
{
    // One-based; a line past the end reads as empty through QList::value.
    return m_lines.value(n - 1);
}

Lines Lines::load(const QString& path)
{
    return Lines(LineFile::readLines(path));
}

void Lines::write(const QString& path) const
{
    LineFile::writeLines(path, m_lines);
}

} // namespace JobFile
