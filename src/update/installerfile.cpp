/*
 * Writes an installer through AtomicSave into a QSaveFile while hashing each piece with SHA-256.
 * finish compares that hash with the expected checksum before it commits, and the destructor
 * always calls discard.
 */
#include "installerfile.h"

#include "atomicsave.h"

#include <QFile>

InstallerFile::InstallerFile(const QString& path) : m_file(path)
{
}

InstallerFile::~InstallerFile()
{
    discard();
}

bool InstallerFile::open()
{
    return AtomicSave::open(m_file);
}

bool InstallerFile::write(const QByteArray& piece)
{
    // A short write fails the piece, and only written pieces enter the hash, so the digest
    // describes the bytes in the file.
    if (!m_file.isOpen() || m_file.write(piece) != piece.size())
        return false;
    m_hash.addData(piece);
    return true;
}

bool InstallerFile::finish(const ExpectedChecksum& checksum)
{
    if (!m_file.isOpen())
        return false;
    if (!checksum.accepts(m_hash.result())) {
        discard();
        return false;
    }
    // Executable bits before the rename, so the file never stands under its
    // name without them.
    m_file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                          QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::ExeOther);
    return AtomicSave::commit(m_file).isEmpty();
}

void InstallerFile::discard()
{
    AtomicSave::discard(m_file);
}
