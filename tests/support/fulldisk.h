#pragma once

#include <QString>
#include <QTemporaryDir>

// A small file system of its own (tmpfs) that a test fills to the last byte,
// or to the last file, to see what the program's writes do on a full disk.
// Mounting needs root, as CI has; elsewhere skipReason() says why there is none.
class FullDisk
{
public:
    enum class Limit
    {
        Space, // no byte left: a new file can be made but not written
        Files  // no file left to make
    };

    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    QString skipReason() const { return m_skipReason; }
    // The mounted folder, with a trailing separator.
    QString path() const { return m_dir.path() + u'/'; }

    // Takes what is left of the limit; false when that did not work out.
    bool fill(Limit limit);
    // Gives it back.
    void release();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_skipReason;
    int m_fillers = 0;
};
