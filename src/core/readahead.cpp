#include "readahead.h"

#include "linefile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

enum class Kind
{
    Lines,
    Logo,
    Image
};

// Relative paths are taken from the current folder, as the readers open them.
QString keyOf(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The whole file, or nothing: a pipe or a device named where a file belongs
// would block the thread, and a file larger than any logo would only take
// memory; the reader refuses them itself.
std::optional<QByteArray> wholeFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > LogoPicture::maxFileSize)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(LogoPicture::maxFileSize + 1);
    if (bytes.size() > LogoPicture::maxFileSize)
        return std::nullopt;
    return bytes;
}

} // namespace

struct ReadAhead::State
{
    struct Entry
    {
        // Set before the thread starts and only read afterwards.
        Kind kind = Kind::Lines;
        QString path;
        QString key;
        QByteArray format;
        // Guarded by the mutex below.
        bool done = false;
        // A logo is large: its reader does not read it again to compare the
        // bytes, it compares the file's stamp from before and after this read.
        FileStamp stamp;
        bool taken = false; // by a reader, which may have found other bytes
        bool used = false;  // handed to that reader
        QByteArray bytes;
        std::variant<std::monostate, QStringList, LogoPicture::Decoded, QImage> made;
    };

    std::vector<Entry> entries;
    std::thread thread;

    static std::mutex mutex;
    static std::condition_variable madeOne;
    // The instance the takes answer from; guarded by the mutex.
    static State* running;

    void add(Kind kind, const QString& path, const QByteArray& format = {})
    {
        Q_ASSERT(!thread.joinable());
        Entry entry;
        entry.kind = kind;
        entry.path = path;
        entry.key = keyOf(path);
        entry.format = format;
        entries.push_back(std::move(entry));
    }

    void work()
    {
        for (Entry& entry : entries) {
            QByteArray bytes;
            decltype(Entry::made) made;
            const FileStamp before = FileStamp::of(entry.path);
            try {
                made = make(entry, bytes);
            } catch (...) {
                // The reader meets the same failure itself and reports it.
                made = std::monostate();
            }
            // A file that changed while it was read is no file's content.
            const FileStamp after = FileStamp::of(entry.path);
            if (entry.kind == Kind::Logo && (!before.isValid() || before != after))
                made = std::monostate();
            {
                const std::lock_guard lock(mutex);
                entry.stamp = after;
                if (entry.kind != Kind::Logo)
                    entry.bytes = std::move(bytes);
                entry.made = std::move(made);
                entry.done = true;
            }
            madeOne.notify_all();
        }
    }

    static decltype(Entry::made) make(const Entry& entry, QByteArray& bytes)
    {
        if (entry.kind == Kind::Lines) {
            bytes = LineFile::readBytes(entry.path);
            return LineFile::splitLines(bytes);
        }
        std::optional<QByteArray> read = wholeFile(entry.path);
        if (!read)
            return std::monostate();
        bytes = std::move(*read);
        if (entry.kind == Kind::Logo) {
            LogoPicture::Decoded decoded = LogoPicture::decode(entry.path, bytes);
            if (decoded.image.isNull())
                return std::monostate();
            return decoded;
        }
        QImage image = ReadAhead::decodeImage(bytes, entry.format);
        if (image.isNull())
            return std::monostate();
        return image;
    }

    // Takes a result made from the same file: same bytes, or for a logo the same stamp.
    template <class Made>
    static std::optional<Made> take(Kind kind, const QString& path,
                                    const std::function<bool(const Entry&)>& sameFile)
    {
        const QString key = keyOf(path);
        std::unique_lock lock(mutex);
        // The thread's own reads are never answered from what it is making.
        if (!running || std::this_thread::get_id() == running->thread.get_id())
            return std::nullopt;
        auto found =
            std::find_if(running->entries.begin(), running->entries.end(), [&](const Entry& entry) {
                return entry.kind == kind && entry.key == key && !entry.taken;
            });
        if (found == running->entries.end())
            return std::nullopt;
        Entry& entry = *found;
        entry.taken = true;
        madeOne.wait(lock, [&entry] { return entry.done; });
        const bool same = sameFile(entry);
        entry.bytes.clear();
        auto* made = std::get_if<Made>(&entry.made);
        if (!same || !made)
            return std::nullopt;
        std::optional<Made> result = std::move(*made);
        entry.made = std::monostate();
        entry.used = true;
        return result;
    }
};

std::mutex ReadAhead::State::mutex;
std::condition_variable ReadAhead::State::madeOne;
ReadAhead::State* ReadAhead::State::running = nullptr;

ReadAhead::ReadAhead() : m_state(std::make_unique<State>())
{
}

ReadAhead::~ReadAhead()
{
    wait();
    const std::lock_guard lock(State::mutex);
    if (State::running == m_state.get())
        State::running = nullptr;
}

void ReadAhead::addLines(const QString& path)
{
    m_state->add(Kind::Lines, path);
}

void ReadAhead::addLogo(const QString& path)
{
    m_state->add(Kind::Logo, path);
}

void ReadAhead::addImage(const QString& path, const QByteArray& format)
{
    m_state->add(Kind::Image, path, format);
}

void ReadAhead::start()
{
    // Held while the thread is made, so that no take sees the instance before
    // the thread's id is known.
    const std::lock_guard lock(State::mutex);
    if (State::running || m_state->thread.joinable())
        return; // another start is being read ahead: this one reads for itself
    State::running = m_state.get();
    m_state->thread = std::thread([state = m_state.get()] { state->work(); });
}

void ReadAhead::wait()
{
    if (m_state->thread.joinable())
        m_state->thread.join();
}

QStringList ReadAhead::unused() const
{
    const std::lock_guard lock(State::mutex);
    QStringList files;
    for (const State::Entry& entry : m_state->entries) {
        if (!entry.used)
            files << entry.path;
    }
    return files;
}

QImage ReadAhead::decodeImage(const QByteArray& bytes, const QByteArray& format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Named, the format needs no detection, which would load every image
    // plugin to ask it about the bytes.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

std::optional<QStringList> ReadAhead::takeLines(const QString& path, const QByteArray& bytes)
{
    return State::take<QStringList>(
        Kind::Lines, path, [&bytes](const State::Entry& entry) { return entry.bytes == bytes; });
}

std::optional<LogoPicture::Decoded> ReadAhead::takeLogo(const QString& path)
{
    const FileStamp now = FileStamp::of(path);
    return State::take<LogoPicture::Decoded>(Kind::Logo, path, [&now](const State::Entry& entry) {
        return now.isValid() && entry.stamp == now;
    });
}

std::optional<QImage> ReadAhead::takeImage(const QString& path, const QByteArray& bytes)
{
    return State::take<QImage>(
        Kind::Image, path, [&bytes](const State::Entry& entry) { return entry.bytes == bytes; });
}

FileStamp FileStamp::of(const QString& path)
{
    FileStamp stamp;
#ifdef Q_OS_UNIX
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return stamp;
    stamp.m_valid = true;
    stamp.m_device = quint64(status.st_dev);
    stamp.m_inode = quint64(status.st_ino);
    stamp.m_size = qint64(status.st_size);
    stamp.m_modified = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    stamp.m_changed = qint64(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec;
#else
    const QFileInfo info(path);
    if (!info.isFile())
        return stamp;
    stamp.m_valid = true;
    stamp.m_size = info.size();
    stamp.m_modified = info.lastModified().toMSecsSinceEpoch();
    stamp.m_changed = info.metadataChangeTime().toMSecsSinceEpoch();
#endif
    return stamp;
}
