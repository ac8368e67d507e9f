#pragma once

#include "expectedchecksum.h"

#include <QCryptographicHash>
#include <QSaveFile>
#include <QString>

// A downloaded installer on its way to disk. It is written to a temporary
// file beside the chosen name and appears under that name only when it came
// whole and has the checksum asked for; otherwise nothing is left behind.
class InstallerFile
{
public:
    explicit InstallerFile(const QString& path);
    ~InstallerFile();

    InstallerFile(const InstallerFile&) = delete;
    InstallerFile& operator=(const InstallerFile&) = delete;

    bool open();
    bool write(const QByteArray& piece);
    // Puts the file under its name if it matches checksum, made executable
    // where the system needs that; otherwise removes it. True when in place.
    bool finish(const ExpectedChecksum& checksum);
    // Throws the transfer away.
    void discard();

private:
    QSaveFile m_file;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};
