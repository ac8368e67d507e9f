#pragma once

#include <QString>

// Hostile input a user's disk or clipboard may hold where the program expects
// one of its own small text files or one-line values.
namespace SpecialFiles {

// Adds the column "kind" with one row per file that is no small regular file:
// a named pipe, a link to /dev/zero, a 50 MB file.
void addUnreadableRows();
// Makes the file of such a row; false when it could not be made here.
bool makeUnreadable(const QString& kind, const QString& path);

// Adds the columns "value" (a value holding line breaks or a zero
// character) and "oneLine" (what a file keeps of it on its one line).
void addLineBreakRows();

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
