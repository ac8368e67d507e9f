// Line files: any file read as lines, in whichever encoding it is detected;
// the lines written back and read again.
#include "commanderror.h"
#include "fuzzsupport.h"
#include "linefile.h"

namespace {

qsizetype lineEnds(const QByteArray& bytes)
{
    return bytes.count('\r') + bytes.count('\n');
}

void check(const QByteArray& input)
{
    const QString path = Fuzz::writeFile(QStringLiteral("seznam.txt"), input);
    const QStringList lines = LineFile::readLines(path);
    Fuzz::check(lines == LineFile::splitLines(input), "a file reads as its bytes split");

    // Every line is one line: no line end or zero character inside.
    for (const QString& line : lines)
        Fuzz::check(!line.contains(u'\r') && !line.contains(u'\n') && !line.contains(QChar(0)),
                    "a read line holds no line end or zero", line);
    // UTF-16 line ends take two bytes each, others one or two.
    Fuzz::check(lines.size() <= lineEnds(input) + 1, "no line comes from nowhere");

    // Written back, every line ends with CR LF and there are no other line ends.
    const QString out = Fuzz::folder() + QStringLiteral("zpet.txt");
    LineFile::writeLines(out, lines);
    const QByteArray written = LineFile::readBytes(out);
    Fuzz::check(written == LineFile::joinLines(lines), "the written file is the joined lines");
    Fuzz::check(written.count("\r\n") == lines.size() && lineEnds(written) == 2 * lines.size(),
                "every written line ends with CR LF");

    // Read again, the same lines come back where windows-1250 holds them
    // (characters it cannot hold became "?"), as long as the written bytes
    // are taken for windows-1250 again.
    if (LineFile::detect(written).encoding != LineFile::Encoding::Windows1250)
        return;
    const QStringList again = LineFile::readLines(out);
    Fuzz::check(again.size() == lines.size(), "the written lines read back, all of them");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (LineFile::canEncode(lines[i]))
            Fuzz::check(again[i] == lines[i], "a written line reads back as it was", lines[i]);
        else
            Fuzz::check(again[i].size() <= lines[i].size(),
                        "an unstorable character becomes one character", lines[i]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        check(Fuzz::bytes(data, size));
    } catch (const CommandError& error) {
        Fuzz::fail("a small regular file could not be read or written", error.text());
    }
    return 0;
}
