#include "pdfname.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Each box holds one digit; a box left blank (or holding a space) counts as
// 0 in the record number. Anything else: none.
QString digits(const auto& boxes, bool blankIsZero)
{
    QString number;
    bool any = false;
    for (const QString& box : boxes) {
        const QString trimmed = box.trimmed();
        if (trimmed.isEmpty() && blankIsZero) {
            number += u'0';
            continue;
        }
        if (trimmed.size() != 1 || !isDigit(trimmed.front()))
            return {};
        number += trimmed;
        any = true;
    }
    return any ? number : QString();
}

} // namespace

QString plainPdfName(const QString& title)
{
    // "Ž" is "Z" and a combining caron: the base letters stay.
    const QString decomposed = title.trimmed().normalized(QString::NormalizationForm_KD);
    QString name;
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || isDigit(c) || c == u'-' ||
            c == u'_' || c == u'.')
            name += c;
        else if (c.isSpace())
            name += u'_';
        else
            name += u'-';
    }
    // A name of dots alone would be no name.
    if (std::all_of(name.begin(), name.end(), [](QChar c) { return c == u'.'; }))
        name = QStringLiteral("tisk");
    return name + QStringLiteral(".pdf");
}

QString proposedPdfName(const JobNumbers& numbers, const QString& document, const QString& title)
{
    const QString code = digits(numbers.territoryCode, false);
    const QString record = digits(numbers.recordNumber, true);
    if (code.isEmpty() || record.isEmpty())
        return plainPdfName(title);
    return QStringLiteral("%1_ZPMZ_%2_%3.pdf").arg(code, record, document);
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}
