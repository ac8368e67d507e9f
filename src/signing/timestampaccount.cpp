#include "timestampaccount.h"

#include "settingsfile.h"

#include <QRegularExpression>

QString displayAddress(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo).toDisplayString();
}

QString displayAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    if (url.isValid() && !url.isEmpty())
        return displayAddress(url);
    // One QUrl refuses (a bad port, say) may still carry a password.
    static const QRegularExpression userInfo(
        QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*://)[^/?#]*@"));
    return QString(address.trimmed()).replace(userInfo, QStringLiteral("\\1"));
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

SplitAddress splitAddress(const QString& typed)
{
    const QString text = typed.trimmed();
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid())
        return {displayAddress(text), {}, {}};
    if (url.userInfo().isEmpty())
        return {text, {}, {}};
    return {url.adjusted(QUrl::RemoveUserInfo).toString(), url.userName(), url.password()};
}

TimeStampAccount readTimeStampAccount(SettingsFile& settings)
{
    const SplitAddress stored = splitAddress(settings.readText(Settings::CasoveRazitko));
    TimeStampAccount account;
    account.address = stored.address;
    // A user written into the address comes with its password; otherwise the
    // user name is the account's own key.
    account.user = stored.user.isEmpty()
                       ? settings.readText(Settings::CasoveRazitkoUzivatel).trimmed()
                       : stored.user;
    account.passwordInAddress = stored.password;
    return account;
}

void writeTimeStampAccount(SettingsFile& settings, const TimeStampAccount& account)
{
    settings.writeText(Settings::CasoveRazitko, splitAddress(account.address).address);
    settings.writeText(Settings::CasoveRazitkoUzivatel,
                       account.address.isEmpty() ? QString() : account.user);
}
