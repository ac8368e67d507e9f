#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Only one Zemlar runs on one user folder: two would overwrite each other's
// settings file. The guard is a lock on a file in the user's private channel
// folder (InstanceChannel), named after the folder, so no other user can hold
// it. On Unix it is a lock the system drops when the process ends, however it
// ends, so a crashed run never leaves a lock behind; taking it writes
// nothing, so a start does not wait for the disk. The file is removed when
// the instance ends.
class SingleInstance
{
public:
    explicit SingleInstance(const QString& folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False only when another instance holds the folder. Where the lock file
    // cannot be made at all, the program starts unguarded rather than claim
    // that it is already running.
    bool acquire();

private:
    QString m_path;
#ifdef Q_OS_UNIX
    int m_fd = -1;
#else
    std::unique_ptr<QLockFile> m_lock;
#endif
};
