/*
 * Reads a PDF held in memory with qpdf and collects facts a test can compare against expectations.
 * These are trailer and catalog entries, the document information strings, the XMP metadata
 * stream, the first output intent, form signature fields, and a list of constructs that PDF/A does
 * not allow. PdfFacts::of looks up the fixed entries directly on the trailer and the root. It then
 * walks every object reachable from the root through visit, and the callback counts font
 * descriptors and annotations and appends findings to forbidden. A qpdf exception ends the reading
 * and stores its message in error; facts gathered before the throw are kept.
 */
#include "pdffacts.h"

#include <functional>
#include <set>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace {

// Gives the object's text as UTF-8 when it is a PDF string, and a null QString for any other kind
// of object, so a missing or non-string entry leaves the field empty.
QString utf8(QPDFObjectHandle object)
{
    return object.isString() ? QString::fromStdString(object.getUTF8Value()) : QString();
}

// Every object reachable from object, each indirect one once.
void visit(QPDFObjectHandle object, const std::function<void(QPDFObjectHandle)>& each,
           std::set<QPDFObjGen>& seen)
{
    // Only indirect objects have an object and generation number, so only they are recorded; this
    // stops cycles such as a page's /Parent leading back to its /Pages node. Direct objects are
    // visited each time they are met.
    if (object.isIndirect()) {
        if (seen.count(object.getObjGen()))
            return;
        seen.insert(object.getObjGen());
    }
    // The callback sees each object before its children, so for a stream it gets the stream itself
    // and has to reach for its dictionary.
    each(object);
    if (object.isArray()) {
        for (auto& item : object.aitems())
            visit(item, each, seen);
    } else if (object.isDictionary() || object.isStream()) {
        // A stream's keys live in its dictionary; the stream data is not read during the walk.
        QPDFObjectHandle dictionary = object.isStream() ? object.getDict() : object;
        for (auto& entry : dictionary.ditems())
            visit(entry.second, each, seen);
    }
}

} // namespace

PdfFacts PdfFacts::of(const QByteArray& bytes)
{
    PdfFacts facts;
    try {
        QPDF pdf;
        // Recoverable damage is not reported; damage qpdf cannot get past throws, and the message
        // ends up in facts.error.
        pdf.setSuppressWarnings(true);
        // The name only labels the in-memory input in qpdf's messages.
        pdf.processMemoryFile("file.pdf", bytes.constData(), size_t(bytes.size()));
        QPDFObjectHandle trailer = pdf.getTrailer();
        // Only the presence of /Encrypt counts, and /ID counts only when it is an array.
        facts.encrypted = trailer.hasKey("/Encrypt");
        facts.hasId = trailer.getKey("/ID").isArray();
        QPDFObjectHandle root = pdf.getRoot();
        // catalogVersion stays empty when the catalog has no /Version name.
        if (root.getKey("/Version").isName())
            facts.catalogVersion = QString::fromStdString(root.getKey("/Version").getName());

        // Each of these fields stays empty when its key is absent or holds something other than a
        // string.
        QPDFObjectHandle info = trailer.getKey("/Info");
        facts.title = utf8(info.getKey("/Title"));
        facts.creator = utf8(info.getKey("/Creator"));
        facts.producer = utf8(info.getKey("/Producer"));
        facts.creationDate = utf8(info.getKey("/CreationDate"));
        facts.modificationDate = utf8(info.getKey("/ModDate"));

        QPDFObjectHandle metadata = root.getKey("/Metadata");
        if (metadata.isStream()) {
            // A /Filter entry marks the XMP as compressed; getStreamData decodes it, so metadata
            // holds the XML text either way.
            facts.metadataFiltered = metadata.getDict().hasKey("/Filter");
            const auto data = metadata.getStreamData();
            facts.metadata = QString::fromUtf8(reinterpret_cast<const char*>(data->getBuffer()),
                                               qsizetype(data->getSize()));
        }

        QPDFObjectHandle intents = root.getKey("/OutputIntents");
        if (intents.isArray()) {
            // All intents are counted, but only the first is inspected: its /S name and the /N
            // component count of its ICC profile, for example 3 for an RGB profile.
            facts.outputIntents = intents.getArrayNItems();
            if (facts.outputIntents > 0) {
                QPDFObjectHandle intent = intents.getArrayItem(0);
                if (intent.getKey("/S").isName())
                    facts.intentSubtype = QString::fromStdString(intent.getKey("/S").getName());
                QPDFObjectHandle profile = intent.getKey("/DestOutputProfile");
                if (profile.isStream() && profile.getDict().getKey("/N").isInteger())
                    facts.profileComponents = int(profile.getDict().getKey("/N").getIntValue());
            }
        }

        QPDFObjectHandle form = root.getKey("/AcroForm");
        if (form.isDictionary()) {
            // Only an explicit true is listed; an absent or false /NeedAppearances passes.
            if (form.getKey("/NeedAppearances").isBool() &&
                form.getKey("/NeedAppearances").getBoolValue())
                facts.forbidden << QStringLiteral("/NeedAppearances true");
            QPDFObjectHandle fields = form.getKey("/Fields");
            // Counts the entries of /Fields itself whose /FT is /Sig.
            if (fields.isArray())
                for (auto& field : fields.aitems())
                    if (field.getKey("/FT").isNameAndEquals("/Sig"))
                        ++facts.signatureFields;
        }
        // The presence of a /Perms dictionary in the catalog is what marks the document as
        // certified.
        facts.certified = root.getKey("/Perms").isDictionary();

        // The walk starts at the root, so objects reachable only from the trailer, such as /Info
        // or /Encrypt, are not scanned.
        std::set<QPDFObjGen> seen;
        visit(
            root,
            [&facts](QPDFObjectHandle object) {
                // Streams are judged by their dictionary; arrays and plain values stop here,
                // although visit still descends into arrays.
                QPDFObjectHandle dictionary = object.isStream() ? object.getDict() : object;
                if (!dictionary.isDictionary())
                    return;
                if (dictionary.getKey("/Type").isNameAndEquals("/FontDescriptor")) {
                    // A descriptor with none of the three font-file keys means the glyphs are not
                    // in the file. Each such descriptor adds its own entry, so forbidden can hold
                    // the same text several times.
                    ++facts.fontDescriptors;
                    if (!dictionary.hasKey("/FontFile") && !dictionary.hasKey("/FontFile2") &&
                        !dictionary.hasKey("/FontFile3"))
                        facts.forbidden << QStringLiteral("a font not embedded");
                }
                // Presence alone is enough, whatever the key's value.
                for (const char* key : {"/JavaScript", "/JS", "/EmbeddedFiles", "/Launch"})
                    if (dictionary.hasKey(key))
                        facts.forbidden << QString::fromLatin1(key);
                // /S /Transparency marks a transparency group dictionary, whether it sits on a
                // page or on a form XObject.
                if (dictionary.getKey("/S").isNameAndEquals("/Transparency"))
                    facts.forbidden << QStringLiteral("a transparency group");
                // The check applies when /Filter is a single name.
                if (dictionary.getKey("/Filter").isNameAndEquals("/LZWDecode"))
                    facts.forbidden << QStringLiteral("LZW");
                // Every annotation prints and shows; one with a size has its appearance.
                if (dictionary.getKey("/Type").isNameAndEquals("/Annot") &&
                    !dictionary.getKey("/Subtype").isNameAndEquals("/Popup")) {
                    // Popups are left out of the count and out of the flag and appearance checks.
                    ++facts.annotations;
                    QPDFObjectHandle flags = dictionary.getKey("/F");
                    // A missing or non-integer /F is treated as 0, which the check below reports.
                    const long long f = flags.isInteger() ? flags.getIntValue() : 0;
                    // Bit 4 must be set and bits 1, 2 and 32 clear. For example, /F 4 passes,
                    // while /F 0 or /F 6 is listed with its value.
                    if (!(f & 4) || (f & (1 | 2 | 32)))
                        facts.forbidden << QStringLiteral("an annotation with /F %1").arg(f);
                    QPDFObjectHandle rect = dictionary.getKey("/Rect");
                    bool sized = false;
                    if (rect.isArray() && rect.getArrayNItems() == 4) {
                        double v[4];
                        for (int i = 0; i < 4; ++i)
                            v[i] = rect.getArrayItem(i).getNumericValue();
                        // The annotation has a size unless both corners coincide. For example, [0
                        // 0 0 0] needs no /AP, but [10 10 20 20] does. A /Rect that is not a
                        // four-item array also counts as having no size.
                        sized = v[0] != v[2] || v[1] != v[3];
                    }
                    if (sized && !dictionary.hasKey("/AP"))
                        facts.forbidden << QStringLiteral("an annotation without appearance");
                }
            },
            seen);
    } catch (const std::exception& error) {
        // The message is read in the local 8-bit encoding.
        facts.error = QString::fromLocal8Bit(error.what());
    }
    // On failure this returns the fields set before the throw together with error.
    return facts;
}
