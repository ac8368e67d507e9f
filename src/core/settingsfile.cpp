#include "settingsfile.h"

#include "commanderror.h"
#include "linefile.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// A line of a windows-1250 settings file may be one kept in UTF-8 because
// windows-1250 could not hold it (see parse()): a line that is valid UTF-8
// with non-ASCII characters reads as UTF-8. Not so a name in capitals such as
// "PRŮŠA" or "VÝŠKA": in windows-1250 a capital letter followed by Š, Ž or Ť
// is valid UTF-8 by chance, for an Arabic or Syriac sign. Where UTF-8 finds no
// letter or sign windows-1250 has as well (LineFile's test for a UTF-8 text)
// and windows-1250 finds letters only, the line is windows-1250.
QString decodeLine(const QByteArray& raw)
{
    const bool nonAscii = std::any_of(raw.begin(), raw.end(),
                                      [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (!nonAscii || LineFile::detect(raw).encoding != LineFile::Encoding::Windows1250 ||
        !QByteArrayView(raw).isValidUtf8())
        return LineFile::decodeAll(raw);
    const QString windows1250 = LineFile::decodeAll(raw);
    const bool lettersOnly = std::all_of(windows1250.begin(), windows1250.end(), [](QChar c) {
        return c.unicode() < 0x80 || c.isLetter();
    });
    return lettersOnly ? windows1250 : QString::fromUtf8(raw);
}

// A byte-order mark starting a line (files joined one after another) is no
// part of its text.
QString withoutMarks(QString text)
{
    while (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Views, not copies: every read looks through the lines again.
bool isSectionHeader(QStringView line, QStringView* name = nullptr)
{
    const QStringView trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return false;
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        return false;
    if (name)
        *name = trimmed.mid(1, close - 1).trimmed();
    return true;
}

bool splitEntry(QStringView line, QStringView* key, QStringView* value)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return false;
    if (key)
        *key = line.left(equals).trimmed();
    if (value)
        *value = line.mid(equals + 1);
    return true;
}

bool isQuoted(const QString& value)
{
    if (value.size() < 2)
        return false;
    const QChar first = value.front();
    return (first == u'"' || first == u'\'') && value.back() == first;
}

QString cleanValue(QString value)
{
    value = value.trimmed();
    if (isQuoted(value))
        value = value.mid(1, value.size() - 2);
    return value.left(SettingsFile::maxValueLength);
}

// The entry line with a new value: the key's spelling and the blanks round
// the old value stay as they were.
QString replacedEntry(const QString& line, const QString& value)
{
    const qsizetype equals = line.indexOf(u'=');
    const QString old = line.mid(equals + 1);
    qsizetype lead = 0;
    while (lead < old.size() && old.at(lead).isSpace())
        ++lead;
    qsizetype trail = 0;
    while (trail < old.size() - lead && old.at(old.size() - 1 - trail).isSpace())
        ++trail;
    QString head = line.left(equals + 1);
    QString before = old.left(lead);
    QString after = old.right(trail);
    // Blanks windows-1250 cannot hold would be written as "?" and change the
    // key or the value: they go.
    if (!LineFile::canEncode(head))
        head = line.left(equals).trimmed() + u'=';
    if (!LineFile::canEncode(before))
        before.clear();
    if (!LineFile::canEncode(after))
        after.clear();
    return head + before + value + after;
}

} // namespace

SettingsFile::SettingsFile(QString path) : m_path(std::move(path))
{
}

SettingsFile::~SettingsFile()
{
    // Unwritten changes were the caller's to close; never throw from here.
    if (m_dirty) {
        try {
            close();
        } catch (const CommandError&) {
        }
    }
}

void SettingsFile::open()
{
    load();
    if (!m_refusal.isEmpty())
        throw CommandError(m_refusal);
}

void SettingsFile::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_lines.clear();
    if (!QFileInfo(m_path).exists())
        return;
    try {
        parse(LineFile::readBytes(m_path));
    } catch (const CommandError& error) {
        m_refusal = error.text();
        m_refusalReason = error.reason();
    }
}

void SettingsFile::parse(const QByteArray& bytes)
{
    const LineFile::Detected detected = LineFile::detect(bytes);
    const bool windows1250 = detected.encoding == LineFile::Encoding::Windows1250;
    // A file in windows-1250 is split as bytes, so each line can go back
    // exactly as it came; any other encoding is split as text and goes back as
    // windows-1250, or as UTF-8 where windows-1250 cannot hold a line.
    const QString text = windows1250 ? QString() : LineFile::decodeAll(bytes);
    const qsizetype size = windows1250 ? bytes.size() : text.size();
    auto at = [&](qsizetype i) {
        return windows1250 ? QChar(QLatin1Char(bytes.at(i))) : text.at(i);
    };

    bool firstEnd = true;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= size; ++i) {
        const bool atEnd = i == size;
        const QChar c = atEnd ? QChar() : at(i);
        if (!atEnd && c != u'\r' && c != u'\n')
            continue;
        Line line;
        if (!atEnd) {
            line.end = c == u'\r' && i + 1 < size && at(i + 1) == u'\n' ? "\r\n"
                       : c == u'\r'                                     ? "\r"
                                                                        : "\n";
            if (firstEnd)
                m_newLine = line.end;
            firstEnd = false;
        } else if (start == size) {
            break; // a line end at the very end adds no empty line
        }
        if (windows1250) {
            line.raw = bytes.mid(start, i - start);
            line.text = decodeLine(line.raw);
        } else {
            const QString whole = text.mid(start, i - start);
            line.text = withoutMarks(whole);
            // The bytes keep the marks, so that an emptied line between a CR
            // and an LF never turns the two into one line end; only at the
            // start of the file they go, where they would make the whole file
            // read as UTF-8.
            const QString kept = start == 0 ? line.text : whole;
            line.raw = LineFile::canEncode(kept) ? LineFile::encode(kept) : kept.toUtf8();
        }
        m_lines.append(line);
        if (atEnd)
            break;
        i += line.end.size() - 1;
        start = i + 1;
    }
    // The file changes on disk only when a key is written; then it is windows-1250.
}

int SettingsFile::findSection(const QString& section) const
{
    QStringView name;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (isSectionHeader(m_lines.at(i).text, &name) &&
            name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int SettingsFile::sectionEnd(int header) const
{
    int i = header + 1;
    while (i < m_lines.size() && !isSectionHeader(m_lines.at(i).text))
        ++i;
    return i;
}

int SettingsFile::findKey(int header, const QString& key) const
{
    const int end = sectionEnd(header);
    QStringView name;
    for (int i = header + 1; i < end; ++i) {
        if (splitEntry(m_lines.at(i).text, &name, nullptr) &&
            name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString SettingsFile::readText(const QString& section, const QString& key, const QString& fallback)
{
    load();
    const int header = findSection(section);
    if (header < 0)
        return fallback;
    const int line = findKey(header, key);
    if (line < 0)
        return fallback;
    QStringView value;
    splitEntry(m_lines.at(line).text, nullptr, &value);
    return cleanValue(value.toString());
}

namespace {

bool allOf(QStringView text, bool (*test)(char16_t))
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [test](QChar c) { return test(c.unicode()); });
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(char16_t c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

bool SettingsFile::parseInteger(const QString& text, int& value)
{
    const QString trimmed = text.trimmed();
    const QStringView unsignedPart = trimmed.startsWith(u'+') || trimmed.startsWith(u'-')
                                         ? QStringView(trimmed).mid(1)
                                         : QStringView(trimmed);
    QStringView hexDigits;
    if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        hexDigits = QStringView(trimmed).mid(2);
    else if (trimmed.startsWith(u'$'))
        hexDigits = QStringView(trimmed).mid(1);

    bool ok = false;
    int parsed = 0;
    if (allOf(unsignedPart, isDigit)) {
        parsed = trimmed.toInt(&ok, 10);
    } else if (allOf(hexDigits, isHexDigit)) {
        // Eight hex digits wrap round to a negative value, as a 32-bit integer does.
        const qulonglong wide = hexDigits.toULongLong(&ok, 16);
        ok = ok && wide <= 0xFFFFFFFFull;
        parsed = static_cast<int>(static_cast<quint32>(wide));
    }
    if (ok)
        value = parsed;
    return ok;
}

int SettingsFile::readInteger(const QString& section, const QString& key, int fallback)
{
    const QString text = readText(section, key, QString());
    int value = fallback;
    if (!parseInteger(text, value))
        return fallback;
    return value;
}

bool SettingsFile::readYesNo(const QString& section, const QString& key, bool fallback)
{
    return readText(section, key, fallback ? QStringLiteral("ANO") : QStringLiteral("NE")) ==
           QLatin1String("ANO");
}

QString SettingsFile::readText(const SettingKey& key, const QString& fallback)
{
    return readText(key.sectionName(), key.keyName(), fallback);
}

QString SettingsFile::readText(const SettingKey& key)
{
    return readText(key, QString::fromLatin1(key.fallback));
}

int SettingsFile::readInteger(const SettingKey& key, int fallback)
{
    return readInteger(key.sectionName(), key.keyName(), fallback);
}

bool SettingsFile::readYesNo(const SettingKey& key)
{
    return readYesNo(key.sectionName(), key.keyName(), QLatin1String(key.fallback) == u"ANO");
}

std::optional<QString> SettingsFile::find(const SettingKey& key)
{
    // Never a value: a value ends at its line's end.
    const QString missing = QStringLiteral("\n");
    const QString value = readText(key, missing);
    if (value == missing)
        return std::nullopt;
    return value;
}

std::optional<int> SettingsFile::findInteger(const SettingKey& key)
{
    int value = 0;
    if (const std::optional<QString> text = find(key); text && parseInteger(*text, value))
        return value;
    return std::nullopt;
}

void SettingsFile::writeText(const SettingKey& key, const QString& value)
{
    writeText(key.sectionName(), key.keyName(), value);
}

void SettingsFile::writeInteger(const SettingKey& key, int value)
{
    writeInteger(key.sectionName(), key.keyName(), value);
}

void SettingsFile::writeYesNo(const SettingKey& key, bool value)
{
    writeYesNo(key.sectionName(), key.keyName(), value);
}

bool SettingsFile::canStore(const QString& value)
{
    return LineFile::singleLine(value) == value && LineFile::canEncode(value);
}

void SettingsFile::insertLine(int at, const QString& text)
{
    // The line before gets a line end if the file had none at its very end.
    if (at > 0 && m_lines.at(at - 1).end.isEmpty())
        m_lines[at - 1].end = m_newLine;
    Line line;
    line.text = text;
    line.end = m_newLine;
    // A lone CR followed by an empty line ending in LF would read as one
    // CR LF, and that empty line would be lost.
    if (line.end == "\r" && at < m_lines.size() && m_lines.at(at).text.isEmpty() &&
        m_lines.at(at).end.startsWith('\n'))
        line.end = "\r\n";
    line.changed = true;
    m_lines.insert(at, line);
}

void SettingsFile::writeText(const QString& section, const QString& key, const QString& value)
{
    load();
    const QString stored = LineFile::singleLine(value);
    m_dirty = true;
    const int header = findSection(section);
    if (header < 0) {
        insertLine(int(m_lines.size()), u'[' + section + u']');
        insertLine(int(m_lines.size()), key + u'=' + stored);
        return;
    }
    const int line = findKey(header, key);
    if (line >= 0) {
        Line& entry = m_lines[line];
        entry.text = replacedEntry(entry.text, stored);
        entry.changed = true;
        return;
    }
    // After the section's last non-empty line, so blank separator lines stay between sections.
    int insertAt = sectionEnd(header);
    while (insertAt > header + 1 && m_lines.at(insertAt - 1).text.trimmed().isEmpty())
        --insertAt;
    insertLine(insertAt, key + u'=' + stored);
}

void SettingsFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeText(section, key, QString::number(value));
}

void SettingsFile::writeYesNo(const QString& section, const QString& key, bool value)
{
    writeText(section, key, value ? QStringLiteral("ANO") : QStringLiteral("NE"));
}

QByteArray SettingsFile::serialise() const
{
    QByteArray bytes;
    for (const Line& line : m_lines) {
        bytes += line.changed ? LineFile::encode(line.text) : line.raw;
        bytes += line.end;
    }
    return bytes;
}

void SettingsFile::close()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    if (!m_refusal.isEmpty())
        throw CommandError::unableToWrite(m_path, m_refusalReason);
    try {
        LineFile::writeBytes(m_path, serialise());
    } catch (const CommandError& error) {
        m_loaded = false;
        throw CommandError::unableToWrite(m_path, error.reason());
    }
}
