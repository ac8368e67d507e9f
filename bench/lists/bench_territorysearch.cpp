// Times what one keystroke in the territory field costs with the largest
// region (Středočeský kraj, 2,075 territories): folding the names for the
// search (once per region load), finding the names that contain the typed
// text, and looking a six-digit code up in the lists of all 14 regions (the
// code of the last region's last territory, the longest search).
//
//   bench_territorysearch [repetitions]      (default 200)

#include "benchtiming.h"
#include "linefile.h"
#include "programfolder.h"
#include "regioncodes.h"
#include "regiontable.h"
#include "territorymatch.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

void timeIt(const char* what, int repetitions, const std::function<void()>& work)
{
    BenchTiming::report(what, BenchTiming::measure(repetitions, work), repetitions);
}

} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const ProgramFolder folder(QStringLiteral(ZEMLAR_DATA_DIR));
    const QStringList names =
        LineFile::readLines(folder.file(QStringLiteral("ku/stredocesky.txt")));
    QStringList folded;
    timeIt("fold 2,075 names (once per region load)", repetitions, [&] {
        folded.clear();
        for (const QString& name : names)
            folded << TerritoryMatch::fold(name);
    });
    qsizetype found = 0;
    for (const char* typed : {"p", "pribr", "lhota u", "xyz"}) {
        const QByteArray label = QByteArray("find \"") + typed + "\" among 2,075 names";
        timeIt(label.constData(), repetitions,
               [&] { found = TerritoryMatch::find(folded, QString::fromUtf8(typed)).size(); });
    }
    const QStringList lastCodes = LineFile::readLines(
        folder.file(QStringLiteral("cisla/") + RegionTable::regions().last().fileName));
    const QString code = lastCodes.last().left(6);
    bool located = false;
    timeIt("code looked up in all 14 regions", std::max(1, repetitions / 10),
           [&] { located = RegionCodes::find(folder, code).has_value(); });
    std::printf("(%lld names found last, code %s %s)\n", static_cast<long long>(found),
                qPrintable(code), located ? "found" : "NOT FOUND");
    return located ? 0 : 1;
}
