#include "authorisationnumber.h"

#include <QRegularExpression>

QString authorisationNumber(const QString& subject)
{
    // The providers write the words in either case and with or without
    // spaces around the colon; the number itself may carry a slash (e.g. "1234/2020").
    static const QRegularExpression number(
        QStringLiteral("číslo\\s+(?:autorizace|položky[^:=,]*)\\s*:\\s*([0-9][0-9/-]*[0-9]|[0-9])"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return number.match(subject).captured(1);
}
