// The settings file: any file read, a key written, the file read back. The
// key reads back as written, writing it again changes nothing, and no line of
// the file is lost: a windows-1250 file keeps every line it had byte for byte
// but the one of the key.
#include "commanderror.h"
#include "fuzzsupport.h"
#include "linefile.h"
#include "settingsfile.h"

#include <QFile>
#include <QList>

namespace {

struct Write
{
    const char* section;
    const char* key;
    const char* value; // UTF-8
};

// A key the program writes in a section it has, one in a section of its own
// (the letter case differs from the usual, as lookups ignore it), and one in
// a section no file has yet.
const Write writes[] = {
    {"Nastaveni", "Kraj", "Vysočina"},
    {"zadostgp", "01", ""},
    {"Fuzz", "Klíč", "hodnota 42"},
};

// Lines as the bytes hold them: split at CR LF, a lone CR or a lone LF; a line
// end at the very end adds no line.
QList<QByteArray> byteLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines << bytes.mid(start, i - start);
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines << bytes.mid(start);
    return lines;
}

qsizetype textLineCount(const QString& text)
{
    qsizetype count = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        ++count;
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return count + (start < text.size() ? 1 : 0);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fuzz::fail("the settings file is gone", path);
    return file.readAll();
}

void writeAndReadBack(const QByteArray& input, const Write& write)
{
    const QString path = Fuzz::writeFile(QStringLiteral("zr.ini"), input);
    const QString section = QString::fromUtf8(write.section);
    const QString key = QString::fromUtf8(write.key);
    const QString value = QString::fromUtf8(write.value);
    const QString absent = QStringLiteral("(absent)\x01");

    bool hadKey = false;
    {
        SettingsFile settings(path);
        settings.open();
        hadKey = settings.readText(section, key, absent) != absent;
        settings.readInteger(section, key, 7);
        settings.readYesNo(section, key, true);
        settings.writeText(section, key, value);
        Fuzz::check(settings.readText(section, key, absent) == value,
                    "a written key reads back before the close");
        settings.close();
    }
    const QByteArray written = readAll(path);
    {
        SettingsFile settings(path);
        const QString read = settings.readText(section, key, absent);
        Fuzz::check(
            read == value, "a written key reads back from the file",
            QStringLiteral("%1/%2: \"%3\"\n%4")
                .arg(section, key, read, QString::fromLatin1(written.toPercentEncoding(" =[]"))));
        settings.writeText(section, key, value);
        settings.close();
    }
    // Unless the written file reads in another encoding than the one it was
    // read in: a file of mixed encodings whose only windows-1250 line was the
    // key's is taken for UTF-8 next time, and its other lines are then
    // written as windows-1250 (the encoding detection cannot tell them apart).
    const QByteArray rewritten = readAll(path);
    const bool sameEncoding =
        LineFile::detect(written).encoding == LineFile::detect(input).encoding;
    Fuzz::check(!sameEncoding || rewritten == written,
                "writing the same value again changes nothing",
                QStringLiteral("%1/%2:\n%3\n%4")
                    .arg(section, key, QString::fromLatin1(written.toPercentEncoding(" =[]")),
                         QString::fromLatin1(rewritten.toPercentEncoding(" =[]"))));

    // No line lost: the key's line is replaced, or it is added with at most
    // its section's header.
    const qsizetype before = textLineCount(LineFile::decodeAll(input));
    const qsizetype after = byteLines(written).size();
    const qsizetype added = after - before;
    Fuzz::check(hadKey ? added == 0 : added == 1 || added == 2, "no line is lost or doubled",
                QStringLiteral("%1/%2: %3 lines before, %4 after, key there: %5\n%6")
                    .arg(section, key)
                    .arg(before)
                    .arg(after)
                    .arg(hadKey)
                    .arg(QString::fromLatin1(written.toPercentEncoding(" =[]"))));

    // A windows-1250 file keeps every other line byte for byte, in order.
    if (LineFile::detect(input).encoding != LineFile::Encoding::Windows1250)
        return;
    const QList<QByteArray> old = byteLines(input);
    const QList<QByteArray> now = byteLines(written);
    int unmatched = 0;
    QByteArray first;
    if (hadKey) {
        // Line for line, the key's line aside.
        for (qsizetype i = 0; i < old.size(); ++i) {
            if (old[i] != now.value(i) && unmatched++ == 0)
                first = old[i];
        }
    } else {
        // The old lines in order, with the new ones between them.
        qsizetype at = 0;
        for (const QByteArray& line : old) {
            while (at < now.size() && now[at] != line)
                ++at;
            if (at == now.size()) {
                if (unmatched++ == 0)
                    first = line;
                break;
            }
            ++at;
        }
    }
    Fuzz::check(unmatched <= (hadKey ? 1 : 0), "every line but the key's stays as it was",
                QStringLiteral("%1/%2: %3 lines changed, the first: \"%4\"")
                    .arg(section, key)
                    .arg(unmatched)
                    .arg(QString::fromLatin1(first)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    for (const Write& write : writes) {
        try {
            writeAndReadBack(input, write);
        } catch (const CommandError& error) {
            Fuzz::fail("a readable settings file could not be read or written", error.text());
        }
    }
    return 0;
}
