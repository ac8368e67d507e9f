#include "installerfile.h"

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
    return m_file.open(QIODevice::WriteOnly);
}

bool InstallerFile::write(const QByteArray& piece)
{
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
    return m_file.commit();
}

void InstallerFile::discard()
{
    if (!m_file.isOpen())
        return;
    m_file.cancelWriting();
    // Committing a cancelled save file only removes its temporary file.
    m_file.commit();
}
