/*
 * Decides whether the server's version text is newer. First the two texts are compared byte by
 * byte as LineFile encodes them, and only when the server's is greater are their numbers compared.
 */
#include "versioncompare.h"

#include "commanderror.h"
#include "linefile.h"

namespace VersionCompare {

int compareBytes(const QString& a, const QString& b)
{
    const QByteArray left = LineFile::encode(a);
    const QByteArray right = LineFile::encode(b);
    const qsizetype common = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        const auto l = static_cast<unsigned char>(left.at(i));
        const auto r = static_cast<unsigned char>(right.at(i));
        if (l != r)
            return l < r ? -1 : 1;
    }
    if (left.size() == right.size())
        return 0;
    return left.size() < right.size() ? -1 : 1;
}

int number(const QString& version)
{
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // "3.x2" is refused because its third character is no digit, while "3.02" gives 3*100 + 0*10 +
    // 2 = 302.
    if (version.size() < 4 || !isDigit(version.at(0)) || !isDigit(version.at(2)) ||
        !isDigit(version.at(3)))
        throw CommandError(QStringLiteral("'%1' is not a valid integer value").arg(version));
    return version.at(0).digitValue() * 100 + version.at(2).digitValue() * 10 +
           version.at(3).digitValue();
}

Outcome compare(const QString& installed, const QString& server)
{
    // An equal or greater installed text ends here, so number() never runs on it and cannot throw.
    if (compareBytes(installed, server) >= 0)
        return Outcome::NotNewer;
    return number(installed) < number(server) ? Outcome::Newer : Outcome::NotNewerByNumber;
}

} // namespace VersionCompare
