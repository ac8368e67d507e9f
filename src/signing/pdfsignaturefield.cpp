/*
 * Adds a signature field to a PDF by appending an incremental update. prepare reads the file with
 * QPDF only to find the trailer, the catalog and the first page. It then writes four objects as
 * text: a signature dictionary, a widget field, a copy of the page with the field added to
 * /Annots, and a copy of the catalog with /AcroForm. Its own xref section and a trailer with /Prev
 * follow. It then finds the zero-filled /Contents string and patches /ByteRange in place with
 * same-width numbers. The caller signs signedBytes(), and embed writes the hex DER into the
 * reserved zeros.
 */
#include "pdfsignaturefield.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <string>

namespace {

// The byte range's numbers are written into space kept for ten digits.
constexpr int rangeDigits = 10;

// A PDF text string: UTF-16BE with its byte order mark, in hex, so any
// letter of Czech survives in every reader.
QByteArray textString(const QString& text)
{
    // Each QChar is one UTF-16 code unit, so a surrogate pair is written as two units. For
    // example, "Č" (U+010C) becomes <FEFF010C>.
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : text) {
        utf16.append(char(c.unicode() >> 8));
        utf16.append(char(c.unicode() & 0xFF));
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

// D:YYYYMMDDHHmmSS+HH'mm', the signing time in the program's local time.
QByteArray pdfDate(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    // The offset is in minutes. For example, UTC+2 gives 120, which is written +02'00'.
    const int offset = local.offsetFromUtc() / 60;
    const QChar sign = offset < 0 ? u'-' : u'+';
    return QStringLiteral("(D:%1%2%3'%4')")
        .arg(local.toString(QStringLiteral("yyyyMMddHHmmss")), sign)
        .arg(qAbs(offset) / 60, 2, 10, QChar(u'0'))
        .arg(qAbs(offset) % 60, 2, 10, QChar(u'0'))
        .toLatin1();
}

// The offset the last "startxref" names.
qsizetype lastCrossReference(const QByteArray& pdf)
{
    const qsizetype at = pdf.lastIndexOf("startxref");
    if (at < 0)
        return -1;
    static const QRegularExpression number(QStringLiteral("^startxref\\s+(\\d+)"));
    // Only the 40 bytes from the last keyword are examined. -1 means either no keyword or no
    // number after it.
    const auto match = number.match(QString::fromLatin1(pdf.mid(at, 40)));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

QByteArray reference(const QPDFObjGen& object)
{
    return QByteArray::number(object.getObj()) + ' ' + QByteArray::number(object.getGen()) + " R";
}

} // namespace

namespace PdfSignatureField {

QByteArray Prepared::signedBytes() const
{
    // contentsAt is the "<" and contentsEnd lies just past ">", so the hex string and both its
    // delimiters are left out. This matches the /ByteRange written by prepare.
    return pdf.left(contentsAt) + pdf.mid(contentsEnd);
}

Prepared prepare(const QByteArray& pdf, const QString& reason, const QDateTime& signingTime,
                 qsizetype reserve)
{
    Prepared prepared;
    // The new trailer's /Prev must name the previous cross-reference section, so a file without
    // one is refused before parsing.
    const qsizetype previous = lastCrossReference(pdf);
    if (previous < 0) {
        prepared.error = QStringLiteral("The PDF has no cross-reference table.");
        return prepared;
    }
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processMemoryFile("unsigned.pdf", pdf.constData(), size_t(pdf.size()));
        QPDFObjectHandle trailer = document.getTrailer();
        QPDFObjectHandle root = document.getRoot();
        const std::vector<QPDFObjectHandle>& pages = document.getAllPages();
        // Refuses a file with no pages, a direct catalog, an existing /AcroForm or no /ID. The
        // catalog must be indirect because it is rewritten as a numbered object, and /ID is copied
        // into the new trailer.
        if (pages.empty() || !root.isIndirect() || root.hasKey("/AcroForm") ||
            !trailer.hasKey("/ID")) {
            prepared.error =
                QStringLiteral("The PDF is not a single unsigned page of the program.");
            return prepared;
        }
        QPDFObjectHandle page = pages.front();
        // The new objects take the numbers /Size and /Size+1. For example, /Size 12 gives
        // signature 12, field 13 and a new /Size of 14.
        const int size = trailer.getKey("/Size").getIntValueAsInt();
        const QPDFObjGen signature(size, 0);
        const QPDFObjGen field(size + 1, 0);

        // The page and the catalog as they are, with the field added.
        QByteArray annotations;
        // Existing annotations are copied as their unparsed text and the new field's reference is
        // appended, so nothing already on the page is lost.
        QPDFObjectHandle existing = page.getKey("/Annots");
        if (existing.isArray())
            for (QPDFObjectHandle& item : existing.aitems())
                annotations += QByteArray::fromStdString(item.unparse()) + ' ';
        annotations += reference(field);
        // /Annots is removed from the copy so that withEntry adds only the new array and the
        // dictionary gets no duplicate key.
        QPDFObjectHandle pageCopy = page.shallowCopy();
        pageCopy.removeKey("/Annots");
        QPDFObjectHandle rootCopy = root.shallowCopy();
        // Inserts before the last ">>" of the unparsed text. That is the dictionary's own closing,
        // because any nested dictionaries close earlier.
        const auto withEntry = [](QPDFObjectHandle dictionary, const QByteArray& entry) {
            QByteArray text = QByteArray::fromStdString(dictionary.unparse());
            text.insert(text.lastIndexOf(">>"), entry + ' ');
            return text;
        };

        std::map<int, QByteArray> bodies;
        // The three ten-zero slots hold the /ByteRange numbers until they are rewritten below.
        // reserve*2 zero hex digits give room for reserve DER bytes.
        bodies[signature.getObj()] =
            "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /ETSI.CAdES.detached /ByteRange [0 " +
            QByteArray(rangeDigits, '0') + ' ' + QByteArray(rangeDigits, '0') + ' ' +
            QByteArray(rangeDigits, '0') + "] /Contents <" + QByteArray(reserve * 2, '0') +
            "> /M " + pdfDate(signingTime) + " /Reason " + textString(reason) + " >>";
        // Invisible (no size) but printing, as PDF/A wants of every annotation.
        bodies[field.getObj()] = "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Podpis1) /V " +
                                 reference(signature) + " /F 4 /Rect [0 0 0 0] /P " +
                                 reference(page.getObjGen()) + " >>";
        // bodies is keyed by object number, so objects are written in ascending order. The xref
        // loop's grouping of consecutive runs relies on that order.
        bodies[page.getObjectID()] = withEntry(pageCopy, "/Annots [" + annotations + ']');
        bodies[root.getObjectID()] =
            withEntry(rootCopy, "/AcroForm << /Fields [" + reference(field) + "] /SigFlags 3 >>");

        QByteArray out = pdf;
        if (!out.endsWith('\n'))
            out.append('\n');
        // The page and the catalog keep their generation; the new objects have 0.
        const auto generationOf = [&](int number) {
            return number == page.getObjectID()   ? page.getGeneration()
                   : number == root.getObjectID() ? root.getGeneration()
                                                  : 0;
        };
        std::map<int, qsizetype> offsets;
        for (const auto& [number, body] : bodies) {
            // Each offset is taken before the "N G obj" header, because that is where an xref
            // entry must point.
            offsets[number] = out.size();
            out += QByteArray::number(number) + ' ' + QByteArray::number(generationOf(number)) +
                   " obj\n" + body + "\nendobj\n";
        }
        const qsizetype crossReference = out.size();
        out += "xref\n";
        // One subsection per run of consecutive object numbers.
        for (auto it = offsets.begin(); it != offsets.end();) {
            auto end = it;
            int next = it->first;
            while (end != offsets.end() && end->first == next) {
                ++end;
                ++next;
            }
            out +=
                QByteArray::number(it->first) + ' ' + QByteArray::number(next - it->first) + '\n';
            for (; it != end; ++it)
                out += QByteArray::number(it->second).rightJustified(10, '0') + ' ' +
                       QByteArray::number(generationOf(it->first)).rightJustified(5, '0') + " n \n";
        }
        QPDFObjectHandle newTrailer = QPDFObjectHandle::newDictionary();
        // Two objects were added, so /Size grows by two.
        newTrailer.replaceKey("/Size", QPDFObjectHandle::newInteger(size + 2));
        newTrailer.replaceKey("/Root", trailer.getKey("/Root"));
        if (trailer.hasKey("/Info"))
            newTrailer.replaceKey("/Info", trailer.getKey("/Info"));
        newTrailer.replaceKey("/ID", trailer.getKey("/ID"));
        newTrailer.replaceKey("/Prev", QPDFObjectHandle::newInteger(previous));
        out += "trailer\n" + QByteArray::fromStdString(newTrailer.unparse()) + "\nstartxref\n" +
               QByteArray::number(crossReference) + "\n%%EOF\n";

        // Where /Contents' hex string lies, and the byte range around it.
        const qsizetype signatureAt = offsets[signature.getObj()];
        // The search starts at the signature object so that an earlier "/Contents" in the original
        // file is not matched. "/Contents <" is 11 characters, so +10 lands on the "<".
        prepared.contentsAt = out.indexOf("/Contents <", signatureAt) + 10;
        prepared.contentsEnd = out.indexOf('>', prepared.contentsAt) + 1;
        // "/ByteRange [0 " is 14 characters, so rangeAt lands on the first ten-zero slot.
        const qsizetype rangeAt = out.indexOf("/ByteRange [0 ", signatureAt) + 14;
        const auto digits = [](qsizetype value) {
            return QByteArray::number(value).leftJustified(rangeDigits, ' ');
        };
        // Each number is left-justified to ten characters with spaces, so the three numbers and
        // two spaces take the same 32 bytes as the zeros and no offset moves. For example, 1234
        // becomes "1234" followed by six spaces.
        const QByteArray range = digits(prepared.contentsAt) + ' ' + digits(prepared.contentsEnd) +
                                 ' ' + digits(out.size() - prepared.contentsEnd);
        out.replace(rangeAt, range.size(), range);
        prepared.pdf = std::move(out);
    } catch (const std::exception& error) {
        // QPDF reports parse errors as exceptions. In that case pdf stays empty and only error is
        // set.
        prepared.error = QString::fromLocal8Bit(error.what());
    }
    return prepared;
}

bool embed(Prepared& prepared, const QByteArray& der)
{
    // capacity() counts the hex digits between "<" and ">" and halves them, so a DER value longer
    // than the reserve is refused without touching the file.
    if (der.size() > prepared.capacity())
        return false;
    const QByteArray hex = der.toHex().toUpper();
    // Writes just after "<". The zeros that are not overwritten stay as trailing padding, and
    // because the string keeps its length, /ByteRange and the signed bytes stay valid.
    prepared.pdf.replace(prepared.contentsAt + 1, hex.size(), hex);
    return true;
}

} // namespace PdfSignatureField
