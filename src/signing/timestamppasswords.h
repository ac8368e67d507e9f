#pragma once

#include <QHash>
#include <QString>

#include <chrono>
#include <optional>

// Where the passwords of time-stamp accounts are kept: the desktop's keyring
// (the Secret Service of GNOME and others, KWallet) through QtKeychain, under
// the service "Zemlar" and a key per server and user; never zr.ini. Where no
// keyring answers, a password is kept in memory only, for as long as the
// program runs: one object of this class lives for the whole run.
//
// QtKeychain works asynchronously; each call here waits for its job in a
// local event loop that takes no user input, for a short time at the most.
// Its plain-text fallback stays off.
class TimeStampPasswords
{
public:
    static const QString service; // "Zemlar"
    // The keyring's key of an account: "user@address".
    static QString keyOf(const QString& address, const QString& user);

    TimeStampPasswords() = default;
    ~TimeStampPasswords();
    TimeStampPasswords(const TimeStampPasswords&) = delete;
    TimeStampPasswords& operator=(const TimeStampPasswords&) = delete;

    struct Lookup
    {
        std::optional<QString> password; // none: not known
        bool keyringAnswered = false;    // the keyring was asked and answered
    };
    // The password kept for this run, else the keyring's.
    Lookup find(const QString& address, const QString& user);
    // Into the keyring, else (where none answers) for this run. True when the
    // keyring holds it.
    bool store(const QString& address, const QString& user, const QString& password);
    // Kept for this run only.
    void keepForThisRun(const QString& address, const QString& user, const QString& password);
    // Drops the copy kept for this run (a password the server refused).
    void forgetForThisRun(const QString& address, const QString& user);
    // Out of the keyring and this run.
    void remove(const QString& address, const QString& user);

    // How long a keyring job may take before the keyring counts as silent.
    void setKeyringTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    QHash<QString, QString> m_thisRun;
    std::chrono::milliseconds m_timeout = std::chrono::seconds(10);
};
