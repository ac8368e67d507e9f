#pragma once

#include <QByteArray>
#include <QString>

// The two writes a kill must never tear, shared by the crash test and the
// helper program it kills: each exists in two versions (0 and 1) whose files
// differ, so the test can tell the old file from the new one.
namespace CrashWrites {

// A settings file as a user's grows over the years: the program's own keys
// and many lines of others that must come back byte for byte.
QByteArray initialSettings();

// What the main window writes to the settings file when it closes: the
// program version, then the remembered fields and options, each group through
// its own opening of the settings file.
void writeSettingsAtClose(const QString& settingsPath, int version);

// What "Uložit" writes: the job file under its GP number in the jobs folder,
// then the path of the last job in the settings file.
QString jobPath(const QString& folder);
void saveJob(const QString& folder, int version);

// A plain overwrite in place, without the atomic replace: the kind of write
// the crash test exists to catch.
void overwriteInPlace(const QString& path, int version);

} // namespace CrashWrites
