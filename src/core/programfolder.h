#pragma once

#include <QString>

// The program folder, with a trailing separator, holding what ships (region
// lists, the shipped pick lists), and the user folder holding
// what the user owns (settings, saved jobs, pick lists, logos). The two are
// one folder unless the program is installed where its user cannot write.
// Names are found whatever their letter case, as on Windows.
class ProgramFolder
{
public:
    explicit ProgramFolder(const QString& path);
    ProgramFolder(const QString& path, const QString& userPath);

    static ProgramFolder ofExecutable();
    // Where the shipped data of an executable in executableFolder lies: beside
    // it (a copied or unpacked program, as on Windows, and the build), or, for
    // a program installed into bin/, in share/zemlar beside that.
    static QString shippedDataFolder(const QString& executableFolder);

    const QString& path() const { return m_path; }
    const QString& userPath() const { return m_userPath; }
    // The program folder joined with a relative path such as "\duvod\duvod.txt"
    // or "ulozene"; doubled separators count as one and each existing name is
    // matched without regard to letter case.
    QString file(const QString& relative) const;
    // The same below the user folder: for every file the user owns.
    QString userFile(const QString& relative) const;
    QString settingsFile() const { return userFile(QStringLiteral("zr.ini")); }

    // Resolves every component of relative below folder case-insensitively; a
    // component that does not exist keeps the spelling given.
    static QString resolve(const QString& folder, const QString& relative);

private:
    QString m_path;
    QString m_userPath;
};
