#pragma once

#include <QString>
#include <sys/types.h>

class QProcess;

// A second local account for tests of what one user can do to another's
// program: made once (as root, as CI runs) and kept; its home is a fresh
// folder of the test's, owned by it.
class OtherUser
{
public:
    OtherUser();
    ~OtherUser();
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

    // Empty when the account is there; else why not (not root, no useradd).
    const QString& missing() const { return m_missing; }
    uid_t uid() const { return m_uid; }
    gid_t gid() const { return m_gid; }
    const QString& home() const { return m_home; }

    // Runs the process as this user, with its home and without a runtime folder.
    void runAs(QProcess& process) const;
    // Hands path (a file or folder of the test's) to this user.
    bool give(const QString& path) const;
    // A copy of a test program this user can run: the build folder may lie
    // where only root can enter (a clone in root's temporary folder).
    QString reachableCopy(const QString& program) const;

private:
    QString m_missing;
    QString m_home;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};
