#include "readahead.h"

#include "linefile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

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
// would block the thread, and the reader refuses them itself.
std::optional<QByteArray> wholeFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

struct ReadAhead::State
{
    struct Entry
    {
        // Set before the thread starts and only read afterwards.
        Kind kind;
        QString path;
        QString key;
        QByteArray format;
        // Guarded by the mutex below.
        bool done = false;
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
        entries.push_back({kind, path, keyOf(path), format});
    }

    void work()
    {
        for (Entry& entry : entries) {
            QByteArray bytes;
            decltype(Entry::made) made;
            try {
                made = make(entry, bytes);
            } catch (...) {
                // The reader meets the same failure itself and reports it.
                made = std::monostate();
            }
            {
                const std::lock_guard lock(mutex);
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

    template <class Made>
    static std::optional<Made> take(Kind kind, const QString& path, const QByteArray& bytes)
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
        const bool same = entry.bytes == bytes;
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
    return State::take<QStringList>(Kind::Lines, path, bytes);
}

std::optional<LogoPicture::Decoded> ReadAhead::takeLogo(const QString& path,
                                                        const QByteArray& bytes)
{
    return State::take<LogoPicture::Decoded>(Kind::Logo, path, bytes);
}

std::optional<QImage> ReadAhead::takeImage(const QString& path, const QByteArray& bytes)
{
    return State::take<QImage>(Kind::Image, path, bytes);
}
