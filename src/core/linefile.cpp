#include "linefile.h"

#include "atomicsave.h"
#include "commanderror.h"
#include "readahead.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextCodec>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace LineFile {

namespace {

QTextCodec* codec()
{
    static QTextCodec* const windows1250 = QTextCodec::codecForName("windows-1250");
    Q_ASSERT(windows1250);
    return windows1250;
}

// Whether bytes without a byte-order mark are UTF-8 text rather than
// windows-1250. Some windows-1250 texts are valid UTF-8 by chance: "VÝŠKA"
// holds DD 8A, one two-byte sequence. Such a chance decodes only to signs of
// other scripts (a capital letter with a following Š, Ž, Ť or quote gives a
// Syriac or combining sign), while Czech text in UTF-8 always holds a letter
// or sign windows-1250 has as well.
bool looksLikeUtf8(const QByteArray& bytes)
{
    const bool nonAscii = std::any_of(bytes.begin(), bytes.end(),
                                      [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (!nonAscii || !QByteArrayView(bytes).isValidUtf8())
        return false;
    const QString text = QString::fromUtf8(bytes);
    // From the no-break space on: the control characters below it are what a
    // windows-1250 "Â" followed by an undefined byte would give.
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0xA0 && !c.isSurrogate() && codec()->canEncode(c);
    });
}

// Whether the folder refuses a new file for lack of permission or on a
// read-only mount: only then is a file written in place. A full disk, a quota
// or an I/O error refuses the temporary file too, and writing in place there
// would destroy the old file.
bool refusesNewFiles(const QString& folder)
{
#ifdef Q_OS_UNIX
    QByteArray probe = QFile::encodeName(folder + QStringLiteral("/.zemlar-XXXXXX"));
    const int fd = ::mkstemp(probe.data());
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.constData());
        return false;
    }
    return errno == EACCES || errno == EPERM || errno == EROFS;
#else
    Q_UNUSED(folder);
    return false;
#endif
}

// For a writable file in a folder that takes no new file. The space for the
// new content is claimed before the first byte changes, so a full disk or a
// quota leaves the old file as it was; only an I/O error in the middle of
// the write can still cut it.
void writeInPlace(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw CommandError::cannotCreate(path, file.errorString());
#ifdef Q_OS_UNIX
    if (bytes.size() > file.size()) {
        const int error = ::posix_fallocate(file.handle(), 0, bytes.size());
        if (error != 0)
            throw CommandError::cannotCreate(path, qt_error_string(error));
    }
#endif
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.resize(bytes.size()))
        throw CommandError::cannotCreate(path, file.errorString());
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0 && errno != EINVAL)
        throw CommandError::cannotCreate(path, qt_error_string(errno));
#endif
}

// A read-only file is never replaced, as on Windows, even though the atomic
// rename would be allowed by the folder.
void refuseUnreplaceable(const QFileInfo& info)
{
    const QString path = info.filePath();
    if (info.exists() && !(QFile::permissions(path) & QFileDevice::WriteOwner))
        throw CommandError::cannotCreate(path, QStringLiteral("Permission denied"));
    if (info.exists() && !info.isFile())
        throw CommandError::cannotCreate(path, QStringLiteral("Not a regular file."));
}

#ifdef Q_OS_UNIX
// A new file beside the target, named as QSaveFile names its own, with the
// permissions QSaveFile gives: the old file's, else what the umask leaves of
// read and write for all. -1 with errno set when none can be made.
int createBeside(const QFileInfo& target, QString* made)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate =
            target.absoluteFilePath() +
            QStringLiteral(".%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
        const int fd = ::open(QFile::encodeName(candidate).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            struct stat old = {};
            if (::stat(QFile::encodeName(target.absoluteFilePath()).constData(), &old) == 0)
                ::fchmod(fd, old.st_mode & 07777);
            *made = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Removes the temporary file unless it was renamed into place.
class Temporary
{
public:
    explicit Temporary(QString path) : m_path(std::move(path)) {}
    ~Temporary()
    {
        if (!m_path.isEmpty())
            ::unlink(QFile::encodeName(m_path).constData());
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    const QString& path() const { return m_path; }
    void keep() { m_path.clear(); }

private:
    QString m_path;
};

// The rename is on the disk only once the folder is: without this a crash
// soon after could bring the old file back, after the user was told it is signed.
void syncFolder(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
#endif

} // namespace

Detected detect(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {Encoding::Utf8, 3};
    if (bytes.startsWith("\xFF\xFE"))
        return {Encoding::Utf16LittleEndian, 2};
    if (bytes.startsWith("\xFE\xFF"))
        return {Encoding::Utf16BigEndian, 2};
    if (looksLikeUtf8(bytes))
        return {Encoding::Utf8, 0};
    return {Encoding::Windows1250, 0};
}

QString decodeAll(const QByteArray& bytes)
{
    // ASCII reads the same in every encoding here. Most lines of the settings
    // file are, and each is decoded on its own.
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    const Detected detected = detect(bytes);
    const QByteArray text = bytes.mid(detected.markLength);
    switch (detected.encoding) {
    case Encoding::Utf8:
        return QString::fromUtf8(text);
    case Encoding::Utf16LittleEndian:
        return QStringDecoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless)(text);
    case Encoding::Utf16BigEndian:
        return QStringDecoder(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless)(text);
    case Encoding::Windows1250:
        break;
    }
    return codec()->toUnicode(text);
}

QString decode(const QByteArray& bytes)
{
    QString text = decodeAll(bytes);
    const qsizetype zero = text.indexOf(QChar(u'\0'));
    if (zero >= 0)
        text.truncate(zero);
    return text;
}

QByteArray encode(const QString& text)
{
    return codec()->fromUnicode(text);
}

bool canEncode(const QString& text)
{
    // Half of a surrogate pair is no character; at the end of a text the
    // codec would wait for the other half and report nothing.
    return text.isValidUtf16() && codec()->canEncode(text);
}

QString unencodable(const QString& text)
{
    QString found;
    // Surrogate pairs are judged as one character.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                ? 2
                : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        if (!canEncode(character) && !found.contains(character))
            found += character;
    }
    return found;
}

QString singleLine(QString value)
{
    for (QChar& c : value) {
        if (c == u'\r' || c == u'\n' || c == u'\0')
            c = u' ';
    }
    return value;
}

QStringList splitLines(const QByteArray& bytes)
{
    const QString text = decode(bytes);
    QStringList lines;
    const QChar* const begin = text.constData();
    const QChar* const end = begin + text.size();
    const QChar* start = begin;
    for (const QChar* c = begin; c != end; ++c) {
        if (*c != u'\r' && *c != u'\n')
            continue;
        lines.append(QString(start, c - start));
        if (*c == u'\r' && c + 1 != end && c[1] == u'\n')
            ++c;
        start = c + 1;
    }
    // The last line may have no line end.
    if (start != end)
        lines.append(QString(start, end - start));
    return lines;
}

QByteArray joinLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encode(singleLine(line));
        bytes += "\r\n";
    }
    return bytes;
}

QByteArray readBytes(const QString& path, qint64 limit)
{
    // A named pipe or a device would block or never end: only regular files
    // are opened, and only up to the limit.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw CommandError::cannotOpen(path, QStringLiteral("Not a regular file."));
    if (info.exists() && info.size() > limit)
        throw CommandError::cannotOpen(
            path, QStringLiteral("The file is too large (%1 bytes, at most %2).")
                      .arg(info.size())
                      .arg(limit));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CommandError::cannotOpen(path, file.errorString());
    // The file may have grown since it was looked at: it is read in pieces
    // up to one byte past the limit. One read of the whole limit would take
    // that much memory for every small list.
    QByteArray bytes;
    bytes.reserve(std::min(file.size(), limit) + 1);
    while (bytes.size() <= limit) {
        const QByteArray piece = file.read(std::min<qint64>(1 << 16, limit + 1 - bytes.size()));
        if (file.error() != QFileDevice::NoError)
            throw CommandError::cannotOpen(path, file.errorString());
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (bytes.size() > limit)
        throw CommandError::cannotOpen(path, QStringLiteral("The file is too large."));
    return bytes;
}

QStringList readLines(const QString& path)
{
    const QByteArray bytes = readBytes(path);
    if (std::optional<QStringList> lines = ReadAhead::takeLines(path, bytes))
        return std::move(*lines);
    return splitLines(bytes);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    refuseUnreplaceable(info);
    QSaveFile file(path);
    // Qt's own fallback to a write in place would also take a folder that
    // refuses the temporary file for other reasons than permission.
    file.setDirectWriteFallback(false);
    if (!AtomicSave::open(file)) {
        // A shared installation may let the user write the file but not its
        // folder, where no temporary file can be made beside it.
        if (info.exists() && refusesNewFiles(info.absolutePath())) {
            writeInPlace(path, bytes);
            return;
        }
        throw CommandError::cannotCreate(path, file.errorString());
    }
    QString reason = AtomicSave::writeAll(file, bytes);
    if (reason.isEmpty())
        reason = AtomicSave::commit(file);
    else
        AtomicSave::discard(file);
    if (!reason.isEmpty())
        throw CommandError::cannotCreate(path, reason);
}

void writeLines(const QString& path, const QStringList& lines)
{
    writeBytes(path, joinLines(lines));
}

QString writeBytesChecked(const QString& path, const QByteArray& bytes, const Check& check)
{
    const QFileInfo info(path);
    refuseUnreplaceable(info);
#ifdef Q_OS_UNIX
    QString made;
    const int fd = createBeside(info, &made);
    if (fd < 0) {
        const int error = errno;
        // As writeBytes: in place only where the folder takes no new file.
        if (info.exists() && refusesNewFiles(info.absolutePath())) {
            if (QString reason = check(bytes); !reason.isEmpty())
                return reason;
            writeInPlace(path, bytes);
            return {};
        }
        throw CommandError::cannotCreate(path, qt_error_string(error));
    }
    Temporary temporary(made);
    {
        QFile file;
        file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
        QString reason = AtomicSave::writeAll(file, bytes);
        if (reason.isEmpty() && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
            reason = qt_error_string(errno);
        if (!reason.isEmpty())
            throw CommandError::cannotCreate(path, reason);
    }
    QByteArray written;
    try {
        written = readBytes(temporary.path(), qMax<qint64>(bytes.size(), 1));
    } catch (const CommandError& error) {
        throw CommandError::cannotCreate(path, error.reason());
    }
    if (QString reason = check(written); !reason.isEmpty())
        return reason;
    if (std::rename(QFile::encodeName(temporary.path()).constData(),
                    QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        throw CommandError::cannotCreate(path, qt_error_string(errno));
    temporary.keep();
    syncFolder(info.absolutePath());
    return {};
#else
    if (QString reason = check(bytes); !reason.isEmpty())
        return reason;
    writeBytes(path, bytes);
    return {};
#endif
}

} // namespace LineFile
