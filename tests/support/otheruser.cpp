/*
 * Provides a second local account for tests that run a program as another user. The constructor
 * needs root; it makes the system account only if it is absent, looks it up, and gives it a fresh
 * home under /tmp that it owns. Any failure leaves the reason in m_missing. runAs, give and
 * reachableCopy then use the stored uid, gid and home.
 */
#include "otheruser.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

const char* const accountName = "zemlar-andere";

} // namespace

OtherUser::OtherUser()
{
    if (::geteuid() != 0) {
        m_missing = QStringLiteral("a second local account needs root to be made and used");
        return;
    }
    // The account is kept between runs, so useradd runs only when the name is not yet known.
    if (!::getpwnam(accountName)) {
        QProcess add;
        add.start(QStringLiteral("useradd"),
                  {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                   QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"),
                   QString::fromLatin1(accountName)});
        if (!add.waitForFinished(30000) || add.exitCode() != 0) {
            m_missing = QStringLiteral("useradd could not make the account %1: %2")
                            .arg(QString::fromLatin1(accountName),
                                 QString::fromLocal8Bit(add.readAllStandardError()));
            return;
        }
    }
    // Looked up again, since useradd can succeed without the account being visible to getpwnam.
    const passwd* account = ::getpwnam(accountName);
    if (!account) {
        m_missing =
            QStringLiteral("the account %1 is not there").arg(QString::fromLatin1(accountName));
        return;
    }
    m_uid = account->pw_uid;
    m_gid = account->pw_gid;
    // A home of its own, which the account can reach: under /tmp, not under
    // root's temporary folders.
    char pattern[] = "/tmp/zemlar-andere-XXXXXX";
    // mkdtemp replaces the XXXXXX in pattern in place, so pattern then holds the folder made.
    if (!::mkdtemp(pattern) || ::chown(pattern, m_uid, m_gid) != 0) {
        m_missing = QStringLiteral("no home for the account");
        return;
    }
    m_home = QString::fromLocal8Bit(pattern);
}

OtherUser::~OtherUser()
{
    // Only the home folder is removed; the account stays for later runs.
    if (!m_home.isEmpty())
        QDir(m_home).removeRecursively();
}

void OtherUser::runAs(QProcess& process) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home);
    environment.insert(QStringLiteral("USER"), QString::fromLatin1(accountName));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.remove(QStringLiteral("XDG_STATE_HOME"));
    process.setProcessEnvironment(environment);
    const uid_t uid = m_uid;
    const gid_t gid = m_gid;
    // Runs in the child before exec: supplementary groups and gid are dropped while still root,
    // then the uid, after which the group calls would no longer be allowed; exit code 126 signals
    // that the switch failed.
    process.setChildProcessModifier([uid, gid] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(126);
    });
}

QString OtherUser::reachableCopy(const QString& program) const
{
    const QString copy = m_home + u'/' + QFileInfo(program).fileName();
    // An existing copy is reused without copying again; its permissions are still reset to read
    // and execute for owner and others.
    if (!QFile::exists(copy) && !QFile::copy(program, copy))
        return {};
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadOther | QFileDevice::ExeOther);
    return copy;
}

bool OtherUser::give(const QString& path) const
{
    return ::chown(QFile::encodeName(path).constData(), m_uid, m_gid) == 0;
}
