/*
 * Helpers for data-driven tests that feed the program files and values it must refuse or flatten,
 * plus a guard that stops a folder from taking new files. The row builders add QtTest columns and
 * rows; makeUnreadable then makes the file for one row's kind. ReadOnlyFolder changes the folder
 * in its constructor, records whether new files are really refused, and reverses the change in its
 * destructor, so it has to outlive the code under test.
 */
#include "specialfiles.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace SpecialFiles {

void addUnreadableRows()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "pipe";
    QTest::newRow("link to /dev/zero") << "zero";
    QTest::newRow("50 MB") << "large";
}

bool makeUnreadable(const QString& kind, const QString& path)
{
    // Clears whatever an earlier run left, since both mkfifo and link fail when the path already
    // exists.
    QFile::remove(path);
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    if (kind == QLatin1String("zero"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    // Sparse: large on paper, nothing on disk.
    QFile file(path);
    // Any kind other than pipe or zero ends up here. Resizing the empty file extends it without
    // writing any data.
    return file.open(QIODevice::WriteOnly) && file.resize(50 * 1024 * 1024);
}

void addLineBreakRows()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("oneLine");
    QTest::newRow("LF") << QStringLiteral("Na Příkopě\n12") << QStringLiteral("Na Příkopě 12");
    QTest::newRow("CR") << QStringLiteral("a\rb") << QStringLiteral("a b");
    QTest::newRow("CR LF") << QStringLiteral("125/3\r\n126/1") << QStringLiteral("125/3  126/1");
    QTest::newRow("zero character")
        << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << QStringLiteral("a b");
    QTest::newRow("only a line end") << QStringLiteral("\r\n") << QStringLiteral("  ");
    QTest::newRow("a pasted section and key") << QStringLiteral("x\r\n[Nastaveni]\r\nPamatovat=NE")
                                              << QStringLiteral("x  [Nastaveni]  Pamatovat=NE");
}

} // namespace SpecialFiles

ReadOnlyFolder::ReadOnlyFolder(QString path) : m_path(std::move(path))
{
    // Root's file access ignores permission bits, so only the immutable flag stops it; m_immutable
    // records which way was taken so the destructor reverses the same one.
    if (::geteuid() == 0) {
        m_immutable =
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0;
    } else {
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    // Find out rather than trust: a probe file must not be creatable.
    QFile probe(m_path + QStringLiteral("/.probe"));
    // If the probe could be created, the folder is not protected, and the probe is removed again
    // so it does not linger.
    m_effective = !probe.open(QIODevice::WriteOnly);
    if (!m_effective)
        probe.remove();
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // The permission branch sets owner read, write and execute, whatever the folder's permissions
    // were before.
    if (m_immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    else
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
}
