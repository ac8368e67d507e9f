#include "pdfa2b.h"

#include "pdfpictures.h"

#include <QDateTime>
#include <QRegularExpression>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

namespace PdfA2b {

namespace {

QString textOf(QPDFObjectHandle info, const char* key)
{
    if (!info.isDictionary() || !info.hasKey(key) || !info.getKey(key).isString())
        return {};
    return QString::fromStdString(info.getKey(key).getUTF8Value());
}

// "D:20261213124747Z" or "D:20261213124747+01'00'" as XMP wants it:
// "2026-12-13T12:47:47Z", "2026-12-13T12:47:47+01:00".
QString xmpDate(const QString& pdfDate)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^D:(\d{4})(\d{2})(\d{2})(\d{2})(\d{2})(\d{2})(Z|([+-])(\d{2})'?(\d{2})'?)?)"));
    const QRegularExpressionMatch m = form.match(pdfDate);
    if (!m.hasMatch())
        return {};
    QString date = QStringLiteral("%1-%2-%3T%4:%5:%6")
                       .arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4),
                            m.captured(5), m.captured(6));
    if (m.captured(7) == u"Z")
        date += u'Z';
    else if (!m.captured(8).isEmpty())
        date += m.captured(8) + m.captured(9) + u':' + m.captured(10);
    return date;
}

QString escaped(QString text)
{
    return text.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"))
        .replace(u'"', QStringLiteral("&quot;"));
}

QByteArray metadata(const QString& title, const QString& creator, const QString& producer,
                    const QString& created, const QString& modified)
{
    QString xmp = QStringLiteral(
        "<?xpacket begin='\uFEFF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "  <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "    <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
        "      <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
        "    </rdf:Description>\n"
        "    <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
        "        xmp:CreatorTool=\"%2\" xmp:CreateDate=\"%3\" xmp:ModifyDate=\"%4\"/>\n"
        "    <rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"\n"
        "        pdf:Producer=\"%5\"/>\n"
        "    <rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\"\n"
        "        pdfaid:part=\"2\" pdfaid:conformance=\"B\"/>\n"
        "  </rdf:RDF>\n"
        "</x:xmpmeta>\n"
        "<?xpacket end='w'?>");
    xmp = xmp.arg(escaped(title), escaped(creator), created, modified, escaped(producer));
    return xmp.toUtf8();
}

} // namespace

Result fromPdfA1b(const QByteArray& pdfA1b, qint64 bytesPerPage)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("page.pdf", pdfA1b.constData(), size_t(pdfA1b.size()));

        QPDFObjectHandle root = pdf.getRoot();
        QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
        if (!info.isDictionary()) {
            info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            pdf.getTrailer().replaceKey("/Info", info);
        }
        // The document is made once: it was last changed when it was made.
        if (!info.hasKey("/ModDate") && info.hasKey("/CreationDate"))
            info.replaceKey("/ModDate", info.getKey("/CreationDate"));

        const QString created = xmpDate(textOf(info, "/CreationDate"));
        const QString modified = xmpDate(textOf(info, "/ModDate"));
        const QByteArray xmp = metadata(textOf(info, "/Title"), textOf(info, "/Creator"),
                                        textOf(info, "/Producer"), created, modified);
        QPDFObjectHandle stream = root.getKey("/Metadata");
        if (!stream.isStream()) {
            stream = pdf.makeIndirectObject(QPDFObjectHandle::newStream(&pdf));
            root.replaceKey("/Metadata", stream);
        }
        // Left uncompressed, as readers of the metadata expect.
        stream.replaceStreamData(xmp.toStdString(), QPDFObjectHandle::newNull(),
                                 QPDFObjectHandle::newNull());
        stream.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
        stream.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
        root.replaceKey("/Version", QPDFObjectHandle::newName("/1.7"));

        const int pages = int(pdf.getAllPages().size());
        const auto write = [&pdf] {
            QPDFWriter writer(pdf);
            writer.setOutputMemory();
            // Every other stream goes out exactly as Qt wrote it.
            writer.setStreamDataMode(qpdf_s_preserve);
            writer.setObjectStreamMode(qpdf_o_disable);
            writer.forcePDFVersion("1.7");
            writer.write();
            const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
            return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                              qsizetype(buffer->getSize()));
        };
        if (bytesPerPage <= 0)
            return {write(), {}, pages, 0};
        PdfPictures::Stored stored =
            PdfPictures::fit(pdf, bytesPerPage * std::max(1, pages), write);
        return {std::move(stored.pdf), {}, pages, stored.quality};
    } catch (const std::exception& error) {
        return {{}, QString::fromLocal8Bit(error.what()), 0, 0};
    }
}

} // namespace PdfA2b
