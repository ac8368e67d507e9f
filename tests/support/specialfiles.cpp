#include "specialfiles.h"

#include <QFile>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

namespace SpecialFiles {

bool makeNamedPipe(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

bool makeLink(const QString& path, const QString& target)
{
    return QFile::link(target, path);
}

bool makeSized(const QString& path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

} // namespace SpecialFiles

ReadOnlyFolder::ReadOnlyFolder(QString path) : m_path(std::move(path))
{
    if (::geteuid() == 0) {
        m_immutable =
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0;
    } else {
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    // Find out rather than trust: a probe file must not be creatable.
    QFile probe(m_path + QStringLiteral("/.probe"));
    m_effective = !probe.open(QIODevice::WriteOnly);
    if (!m_effective)
        probe.remove();
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (m_immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    else
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
}
