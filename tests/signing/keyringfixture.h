#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A desktop keyring of the test's own: a private D-Bus session bus and
// gnome-keyring-daemon's Secret Service on it, its login keyring made and
// unlocked with a password given on its standard input, its files in a
// temporary folder. Make it before anything in the process touches D-Bus:
// it points DBUS_SESSION_BUS_ADDRESS of this process at its bus, so the
// user's real keyring is never reached. The bus starts no services of its
// own (no activation), and both programs end with the object.
class PrivateKeyring
{
public:
    PrivateKeyring();
    ~PrivateKeyring();
    PrivateKeyring(const PrivateKeyring&) = delete;
    PrivateKeyring& operator=(const PrivateKeyring&) = delete;

    // Empty when the keyring answers; otherwise why not.
    const QString& problem() const { return m_problem; }
    // Which of the programs is not installed; empty when both are.
    static QString missing();

    // What the keyring holds under these attributes ("name", "value", ...),
    // read by secret-tool, which talks to it without QtKeychain.
    QString lookUp(const QStringList& attributes) const;

private:
    bool waitForService();

    QTemporaryDir m_folder;
    QProcess m_bus;
    QProcess m_keyring;
    QString m_address;
    QString m_problem;
};

// Points this process's D-Bus session address at a socket where nothing
// listens, so no keyring answers (and the user's real one is never reached).
void withoutKeyring();
