#pragma once

#include "logopicture.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// Which file a path names and when it last changed: a file replaced, written
// or resized since gives another stamp.
class FileStamp
{
public:
    // Invalid for a missing file or one that is no regular file.
    static FileStamp of(const QString& path);
    bool isValid() const { return m_valid; }
    bool operator==(const FileStamp&) const = default;

private:
    bool m_valid = false;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_size = 0;
    qint64 m_modified = 0; // nanoseconds where the system keeps them
    qint64 m_changed = 0;
};

// Files the start reads, read and decoded on a thread of their own while the
// windows are being built, so that the second core does that work.
//
// The readers take a file's result from here: at most once, waiting while it
// is being made, and only while the file still holds the bytes it was made
// from (a logo, which may be large and is read only once: while its stamp is
// the one from its read). Without a result (nothing read ahead, a read that failed, a file
// changed since) the reader decodes the file itself, errors and all, so what
// it gets never depends on whether a read-ahead ran.
class ReadAhead
{
public:
    ReadAhead();
    // Waits for the thread; afterwards nothing is taken from here.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // What the thread reads, in the order added: the order the start needs it.
    void addLines(const QString& path);
    void addLogo(const QString& path);
    // A picture in a known format, such as an icon of the program.
    void addImage(const QString& path, const QByteArray& format);
    // Starts the thread; until this instance is destroyed the takes below
    // answer from it. One instance runs at a time: while another does, this
    // one reads nothing and answers nothing.
    void start();
    // Waits until the thread has read everything.
    void wait();
    // The files whose result no reader has used (yet), in the order added.
    QStringList unused() const;

    // What LineFile::readLines() would give for the file's bytes.
    static std::optional<QStringList> takeLines(const QString& path, const QByteArray& bytes);
    // What LogoPicture::decode() gave for the file, when it found a picture
    // and the file has not changed since it was read.
    static std::optional<LogoPicture::Decoded> takeLogo(const QString& path);
    static std::optional<QImage> takeImage(const QString& path, const QByteArray& bytes);

    // A picture's bytes in the named format, as read ahead and as read without.
    static QImage decodeImage(const QByteArray& bytes, const QByteArray& format);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
