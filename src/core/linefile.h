#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Text files of the program: single-byte windows-1250 text, read line by line.
// Every file the program reads or writes goes through here.
//
// Files written by other tools are read as well: a UTF-8 or UTF-16 byte-order
// mark, or bytes that are valid UTF-8 and hold a non-ASCII letter or sign
// windows-1250 has too, make the file read as that encoding. Everything is
// written as windows-1250.
namespace LineFile {

enum class Encoding
{
    Windows1250,
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian
};

struct Detected
{
    Encoding encoding = Encoding::Windows1250;
    qsizetype markLength = 0; // the byte-order mark, which is no part of the text
};

Detected detect(const QByteArray& bytes);
// The text of the bytes in their detected encoding, without a byte-order mark;
// zero characters are kept.
QString decodeAll(const QByteArray& bytes);
// The same, ended at the first zero character, as every list is read.
QString decode(const QByteArray& bytes);
// windows-1250; a character it cannot hold becomes "?".
QByteArray encode(const QString& text);

// Whether windows-1250 holds every character of the text.
bool canEncode(const QString& text);
// The characters windows-1250 cannot hold, each once, in order of appearance.
QString unencodable(const QString& text);

// A value stored on one line: CR, LF and the zero character each become a
// space, so no value can ever start a line of its own.
QString singleLine(QString value);

// Splits at CR LF, a lone CR or a lone LF; a line end at the very end adds no
// empty line; the text ends at the first zero byte.
QStringList splitLines(const QByteArray& bytes);
// Every line made single-line and followed by CR LF, the last one included.
QByteArray joinLines(const QStringList& lines);

// Settings, jobs and lists are small; anything larger is no file of ours and
// is never read into memory.
constexpr qint64 defaultSizeLimit = 4 * 1024 * 1024;

// Reads only regular files of at most limit bytes. Throws CommandError
// "Cannot open file ..." when the file cannot be read or is refused.
QByteArray readBytes(const QString& path, qint64 limit = defaultSizeLimit);
QStringList readLines(const QString& path);

// Atomic: the file is replaced whole or, whatever fails (no space, a quota, an
// I/O error, a file-size limit), stays exactly as it was. In a folder that
// refuses new files for lack of permission (or a read-only mount), a writable
// file is written in place instead, after its space is claimed. Throws
// CommandError "Cannot create file ..." with the system's reason.
void writeBytes(const QString& path, const QByteArray& bytes);
void writeLines(const QString& path, const QStringList& lines);

// Why the bytes of a written file are not what they must be; empty when they are.
using Check = std::function<QString(const QByteArray& written)>;

// As writeBytes, for a file that must be proven right before it is let in:
// the bytes go to a temporary file beside the target, are read back from
// the disk and checked; only then does the file replace the target (an
// atomic rename, the folder synced). Returns the check's reason when the
// bytes fail it: the temporary file is gone and an older file of that name
// is as it was. Where the folder refuses new files for lack of permission,
// the bytes are checked in memory and then written in place. Throws
// CommandError as writeBytes does when the file cannot be written.
[[nodiscard]] QString writeBytesChecked(const QString& path, const QByteArray& bytes,
                                        const Check& check);

} // namespace LineFile
