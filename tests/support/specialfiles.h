#pragma once

#include <QString>

// Files no program of ours writes but a user's disk may hold where one of our
// files should be: each returns false when it could not be made here.
namespace SpecialFiles {

bool makeNamedPipe(const QString& path);
bool makeLink(const QString& path, const QString& target);
// A sparse file of the given size: large on paper, nothing on disk.
bool makeSized(const QString& path, qint64 size);

} // namespace SpecialFiles

// Makes a folder take no new file while the files in it stay writable, as a
// shared installation's folder does for its users: for root through the
// immutable attribute (permissions do not stop root), otherwise through the
// permissions. Restored when it goes.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(QString path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Whether a new file really cannot be made in the folder now.
    bool isEffective() const { return m_effective; }

private:
    QString m_path;
    bool m_immutable = false;
    bool m_effective = false;
};
