#pragma once

#include "logopicture.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// Files the start reads, read and decoded on a thread of their own while the
// windows are being built, so that the second core does that work.
//
// The readers take a file's result from here: at most once, waiting while it
// is being made, and only while the file still holds the bytes it was made
// from. Without a result (nothing read ahead, a read that failed, a file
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
    // What LogoPicture::decode() gives for the file's bytes, when it found a picture.
    static std::optional<LogoPicture::Decoded> takeLogo(const QString& path,
                                                        const QByteArray& bytes);
    static std::optional<QImage> takeImage(const QString& path, const QByteArray& bytes);

    // A picture's bytes in the named format, as read ahead and as read without.
    static QImage decodeImage(const QByteArray& bytes, const QByteArray& format);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
