#pragma once

#include "settingskeys.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The settings file zr.ini: windows-1250 text with [Section] headers and
// key=value lines, read and written by the rules of the Windows profile
// functions the earlier program used.
//
// Open it, do one group of reads or writes, close it. The file is read once,
// at the first access; writes are kept in memory and put on disk atomically
// by close(), which throws "Unable to write to ..." with the system's reason
// when that fails; the file then stays exactly as it was.
//
// Nothing the file holds is lost: lines the program does not understand (a
// zero byte, bytes that are no text) go back byte for byte, only the lines of
// the keys written change, and every line keeps its own line end.
class SettingsFile
{
public:
    explicit SettingsFile(QString path);
    ~SettingsFile();

    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // Reads the file now. A missing file is no error; a file that is there but
    // cannot be read (no regular file, too large, no permission) throws
    // CommandError "Cannot open file ...". Such a file is never written: reads
    // give their fallbacks and close() throws "Unable to write to ...".
    void open();

    QString readText(const QString& section, const QString& key, const QString& fallback);
    int readInteger(const QString& section, const QString& key, int fallback);
    // Yes/no keys mean yes only when the value is exactly "ANO".
    bool readYesNo(const QString& section, const QString& key, bool fallback);

    // A line break or zero character in the value becomes a space; a
    // character windows-1250 cannot hold becomes "?" (see canStore()).
    void writeText(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeYesNo(const QString& section, const QString& key, bool value);

    // The same through the table of keys the program owns (settingskeys.h).
    QString readText(const SettingKey& key, const QString& fallback);
    QString readText(const SettingKey& key); // missing: the table's fallback
    int readInteger(const SettingKey& key, int fallback);
    bool readYesNo(const SettingKey& key); // missing: the table's fallback
    // The value when the key is there (an empty value included), none otherwise.
    std::optional<QString> find(const SettingKey& key);
    // The value when the key is there and reads as an integer.
    std::optional<int> findInteger(const SettingKey& key);
    void writeText(const SettingKey& key, const QString& value);
    void writeInteger(const SettingKey& key, int value);
    void writeYesNo(const SettingKey& key, bool value);

    void close();

    // Whether a value is stored exactly as given.
    static bool canStore(const QString& value);

    static constexpr int maxValueLength = 2047;
    // Parses a decimal, "0x"/"0X" or "$" hexadecimal integer; false for anything else.
    static bool parseInteger(const QString& text, int& value);

private:
    struct Line
    {
        QString text;   // as the program reads it
        QByteArray raw; // as it goes back to disk while unchanged
        QByteArray end; // its own line end: CR LF, LF, CR or none
        bool changed = false;
    };

    void load();
    void parse(const QByteArray& bytes);
    // Index of the section's header line, or -1.
    int findSection(const QString& section) const;
    // Index of the key's line inside the section starting at header, or -1.
    int findKey(int header, const QString& key) const;
    int sectionEnd(int header) const;
    void insertLine(int at, const QString& text);
    QByteArray serialise() const;

    QString m_path;
    QList<Line> m_lines;
    QByteArray m_newLine = "\r\n";
    QString m_refusal; // why the file could not be read; it is then never written
    QString m_refusalReason;
    bool m_loaded = false;
    bool m_dirty = false;
};
