#include "pdfsize.h"

#include "dialogs.h"

#include <QString>
#include <algorithm>

namespace PdfSize {

qint64 perPage(qint64 bytes, int pages)
{
    const qint64 count = std::max(1, pages);
    return (bytes + count - 1) / count;
}

qint64 kilobytes(qint64 bytes)
{
    return (bytes + 999) / 1000;
}

bool mayWrite(Dialogs& dialogs, qint64 bytes, int pages, qint64 limit)
{
    const qint64 size = perPage(bytes, pages);
    if (size <= limit)
        return true;
    const QString question = QStringLiteral("Soubor bude mít %1 kB na stránku; podatelna přijímá "
                                            "nejvýše %2 kB na stránku. Přesto uložit?")
                                 .arg(kilobytes(size))
                                 .arg(kilobytes(limit));
    return dialogs.message(Dialogs::Kind::Confirmation, question,
                           {Dialogs::Button::Yes, Dialogs::Button::No},
                           Dialogs::Button::No) == Dialogs::Button::Yes;
}

} // namespace PdfSize
