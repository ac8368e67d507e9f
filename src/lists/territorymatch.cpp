/*
 * Matches typed text against territory names by comparing folded forms. `find` folds the typed
 * text itself, but the names it searches must already have been passed through `fold`. It then
 * sorts the hits into three ranked groups. `isTerritoryCode` separately checks the six-digit form.
 */
#include "territorymatch.h"

#include <array>

namespace TerritoryMatch {

QString fold(const QString& text)
{
    // NFD splits "ř" into "r" plus a combining caron, so dropping non-spacing marks leaves the
    // base letter, and "Příbram" folds to "pribram".
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            result += c;
    }
    return result.toCaseFolded();
}

QList<int> find(const QStringList& foldedNames, const QString& typed)
{
    const QString needle = fold(typed);
    if (needle.trimmed().isEmpty())
        return {};
    std::array<QList<int>, 3> groups; // starts, a word starts, contains
    for (qsizetype i = 0; i < foldedNames.size(); ++i) {
        const QString& name = foldedNames.at(i);
        const qsizetype at = name.indexOf(needle);
        if (at < 0)
            continue;
        if (at == 0) {
            groups[0] << int(i);
            continue;
        }
        bool wordStart = false;
        // Later occurrences are checked too. In "lhota u pribrame", "pribr" is found at index 8
        // after a space, so the name joins the word-start group.
        for (qsizetype from = at; from > 0 && !wordStart; from = name.indexOf(needle, from + 1)) {
            const QChar before = name.at(from - 1);
            wordStart = !before.isLetterOrNumber();
            if (from + 1 >= name.size())
                break;
        }
        groups[wordStart ? 1 : 2] << int(i);
    }
    return groups[0] + groups[1] + groups[2];
}

bool isTerritoryCode(const QString& text)
{
    if (text.size() != 6)
        return false;
    for (const QChar c : text) {
        // Only ASCII digits count; digits of other scripts are refused.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace TerritoryMatch
