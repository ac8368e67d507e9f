/*
 * Reads a PDF with QPDF, counts its pages and walks the AcroForm field tree, collecting each field
 * of type /Sig whose value is a dictionary along with that value's byte range, contents, subfilter
 * and /M time. collect recurses through /Kids and remembers visited indirect fields so reference
 * loops end, while inherited climbs /Parent at most 32 levels. The results are sorted by where
 * each signature's revision ends, so earlier signatures come first. pdfDate parses PDF date
 * strings and also serves /M.
 */
#include "pdfsignaturereader.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>
#include <set>

namespace {

QString text(QPDFObjectHandle value)
{
    // A missing or non-string value gives an empty QString.
    return value.isString() ? QString::fromStdString(value.getUTF8Value()) : QString();
}

// A field's entry, inherited from its parents where the field has none.
QPDFObjectHandle inherited(QPDFObjectHandle field, const char* key)
{
    // The limit of 32 levels stops a /Parent loop from running forever. A field with no key along
    // its chain gives a null object.
    for (int depth = 0; depth < 32 && field.isDictionary(); ++depth) {
        if (field.hasKey(key))
            return field.getKey(key);
        field = field.getKey("/Parent");
    }
    return QPDFObjectHandle::newNull();
}

PdfSignatureReader::Signature signatureOf(QPDFObjectHandle field, QPDFObjectHandle value)
{
    PdfSignatureReader::Signature signature;
    signature.field = text(field.getKey("/T"));
    QPDFObjectHandle range = value.getKey("/ByteRange");
    if (range.isArray())
        for (QPDFObjectHandle& number : range.aitems())
            signature.byteRange << (number.isInteger() ? qint64(number.getIntValue()) : -1);
    QPDFObjectHandle contents = value.getKey("/Contents");
    if (contents.isString())
        signature.contents = QByteArray::fromStdString(contents.getStringValue());
    QPDFObjectHandle subFilter = value.getKey("/SubFilter");
    if (subFilter.isName())
        signature.subFilter = QString::fromStdString(subFilter.getName()).mid(1);
    QPDFObjectHandle time = value.getKey("/M");
    if (time.isString())
        signature.signingTime =
            PdfSignatureReader::pdfDate(QByteArray::fromStdString(time.getStringValue()));
    return signature;
}

// Every signed signature field under these fields.
void collect(QPDFObjectHandle fields, std::set<QPDFObjGen>& seen,
             QList<PdfSignatureReader::Signature>& found)
{
    if (!fields.isArray())
        return;
    for (QPDFObjectHandle& field : fields.aitems()) {
        // Only indirect fields are remembered. A field reached a second time through /Kids or a
        // repeated reference is skipped, which also ends reference loops.
        if (!field.isDictionary() || (field.isIndirect() && !seen.insert(field.getObjGen()).second))
            continue;
        QPDFObjectHandle type = inherited(field, "/FT");
        QPDFObjectHandle value = inherited(field, "/V");
        if (type.isName() && type.getName() == "/Sig" && value.isDictionary())
            found << signatureOf(field, value);
        // The recursion also runs under signature fields, so kids anywhere in the tree are
        // searched.
        collect(field.getKey("/Kids"), seen, found);
    }
}

} // namespace

namespace PdfSignatureReader {

qint64 Signature::revisionEnd() const
{
    // The end of the bytes the signature covers. For example, [0 1000 9000 500] ends at 9500. A
    // malformed range gives -1, which sorts first.
    return byteRange.size() == 4 ? byteRange[2] + byteRange[3] : -1;
}

Document read(const QByteArray& pdf)
{
    Document document;
    try {
        QPDF file;
        file.setSuppressWarnings(true);
        file.processMemoryFile("signed.pdf", pdf.constData(), size_t(pdf.size()));
        document.pageCount = int(file.getAllPages().size());
        std::set<QPDFObjGen> seen;
        collect(file.getRoot().getKey("/AcroForm").getKey("/Fields"), seen, document.signatures);
    } catch (const std::exception& error) {
        document.error = QString::fromLocal8Bit(error.what());
        // On a parse failure the partly collected signatures are discarded. pageCount may already
        // have been set by then.
        document.signatures.clear();
    }
    // The stable sort keeps field order for signatures with equal ends.
    std::stable_sort(
        document.signatures.begin(), document.signatures.end(),
        [](const Signature& a, const Signature& b) { return a.revisionEnd() < b.revisionEnd(); });
    return document;
}

QDateTime pdfDate(const QByteArray& text)
{
    static const QRegularExpression date(
        QStringLiteral("^(?:D:)?(\\d{4})(\\d{2})?(\\d{2})?(\\d{2})?(\\d{2})?(\\d{2})?"
                       "(?:([Zz])|([+-])(\\d{2})'?(\\d{2})?'?)?$"));
    const auto match = date.match(QString::fromLatin1(text.trimmed()));
    if (!match.hasMatch())
        return {};
    // Missing parts default to month 1, day 1 and 00:00:00, so a year alone gives midnight on the
    // first of January.
    const auto part = [&](int index, int missing) {
        return match.captured(index).isEmpty() ? missing : match.captured(index).toInt();
    };
    const QDate day(part(1, 0), part(2, 1), part(3, 1));
    const QTime time(part(4, 0), part(5, 0), part(6, 0));
    if (!day.isValid() || !time.isValid())
        return {};
    // Without a zone the time is taken as UTC rather than guessed.
    int offset = 0;
    if (!match.captured(8).isEmpty())
        offset = (part(9, 0) * 60 + part(10, 0)) * 60 * (match.captured(8) == u"-" ? -1 : 1);
    // The date is built with a fixed-offset zone, then converted to UTC, so values from different
    // zones compare directly.
    return QDateTime(day, time, QTimeZone(offset)).toUTC();
}

} // namespace PdfSignatureReader
