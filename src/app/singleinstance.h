#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// Only one Zemlar runs on one user folder: two would overwrite each other's
// settings file. The guard is a lock file in the temporary folder, named after
// the folder; a lock left by a crashed run is taken over.
class SingleInstance
{
public:
    explicit SingleInstance(const QString& folder);

    // False when another instance holds the folder.
    bool acquire();

    static QString lockPath(const QString& folder);

private:
    std::unique_ptr<QLockFile> m_lock;
};
