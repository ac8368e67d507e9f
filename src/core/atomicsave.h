#pragma once

#include <QSaveFile>
#include <QString>

// Puts a file on disk whole or not at all. Every file the program writes
// goes through a QSaveFile and ends here.
namespace AtomicSave {

// Opens the save file for writing. A full disk or a file-size limit then
// fails a write instead of ending the program (SIGXFSZ).
bool open(QSaveFile& file);

// Writes every byte through the file's descriptor, so that a failure comes
// with the system's own reason ("File too large", "Disk quota exceeded")
// rather than Qt's "Unknown error" for a write cut short. Empty on success,
// otherwise the reason; the caller then does not commit. Any open file of
// the program's own may be written so, not only a save file.
QString writeAll(QFileDevice& file, const QByteArray& bytes);

// Puts what was written under the file's name only when every byte reached
// the disk. Qt 6.4 renames the temporary file over the old one even when its
// last buffered bytes could not be written (a full disk found while flushing
// at commit), leaving an empty or cut file: each byte is flushed and synced
// here first. Empty on success; otherwise the system's reason, the temporary
// file is gone and the old file is as it was.
QString commit(QSaveFile& file);

// Throws away what was written: the temporary file goes, the old file stays.
void discard(QSaveFile& file);

} // namespace AtomicSave
