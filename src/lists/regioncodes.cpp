/*
 * Finds a territory code by reading each region's "cisla" list in turn and returning the first
 * line whose leading six characters equal it.
 */
#include "regioncodes.h"

#include "commanderror.h"
#include "linefile.h"
#include "regiontable.h"

namespace RegionCodes {

std::optional<Place> find(const ProgramFolder& folder, const QString& code)
{
    const qsizetype regions = RegionTable::regions().size();
    for (int region = 0; region < regions; ++region) {
        QStringList codes;
        try {
            codes = LineFile::readLines(
                folder.file(QStringLiteral("cisla/") + RegionTable::fileName(region)));
        } catch (const CommandError&) {
            // An unreadable file skips only that region; the search goes on.
            continue;
        }
        for (qsizetype line = 0; line < codes.size(); ++line) {
            if (codes.at(line).left(6) == code)
                return Place{region, int(line)};
        }
    }
    return std::nullopt;
}

} // namespace RegionCodes
