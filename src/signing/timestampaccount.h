#pragma once

#include <QString>
#include <QUrl>

class SettingsFile;

// The time-stamp server the user set and the account on it. zr.ini holds the
// address (the key CasoveRazitko, without user and password) and the user
// name; the password is kept in the desktop's keyring (TimeStampPasswords).
struct TimeStampAccount
{
    QString address; // without user and password; empty: no time stamp
    QString user;    // empty: the server wants no login
    // From an address with "user:password@" in zr.ini (written by hand, or
    // before the account had fields of its own): used, shown nowhere.
    QString passwordInAddress;

    bool isSet() const { return !address.isEmpty(); }
    QUrl url() const { return QUrl(address, QUrl::StrictMode); }
};

// An address as the user may see it: without user and password.
QString displayAddress(const QUrl& url);
// The same for an address as text, even one QUrl cannot read.
QString displayAddress(const QString& address);

// Whether it is an http or https address with a host.
bool isWebAddress(const QUrl& url);

// "https://jan:heslo@tsa.example.cz/tsa": the address without the user and
// password, and those two; an address without them comes back as typed.
struct SplitAddress
{
    QString address;
    QString user;
    QString password;
};
SplitAddress splitAddress(const QString& typed);

// The account as zr.ini's section [Podpis] holds it.
TimeStampAccount readTimeStampAccount(SettingsFile& settings);
// Writes the address and the user name; never a password.
void writeTimeStampAccount(SettingsFile& settings, const TimeStampAccount& account);
