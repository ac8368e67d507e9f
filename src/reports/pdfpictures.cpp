#include "pdfpictures.h"

#include <QBuffer>
#include <QImageWriter>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstring>
#include <optional>
#include <vector>

namespace PdfPictures {

namespace {

// A picture Qt wrote losslessly that could go as JPEG: 8 bits of grey or
// RGB a sample, Flate or nothing, no mask, no decode array or predictor.
struct Candidate
{
    QPDFObjectHandle stream;
    QImage pixels;
    std::string lossless; // the stream's bytes as Qt wrote them
    QPDFObjectHandle filter;
    bool converted = false;
};

bool isName(QPDFObjectHandle object, const char* name)
{
    return object.isName() && object.getName() == name;
}

std::optional<Candidate> candidate(QPDFObjectHandle stream)
{
    QPDFObjectHandle dict = stream.getDict();
    if (!isName(dict.getKey("/Subtype"), "/Image"))
        return std::nullopt;
    for (const char* key : {"/SMask", "/Mask", "/Decode", "/DecodeParms", "/ImageMask"})
        if (dict.hasKey(key) && !dict.getKey(key).isNull())
            return std::nullopt;
    QPDFObjectHandle filter = dict.getKey("/Filter");
    if (!filter.isNull() && !isName(filter, "/FlateDecode"))
        return std::nullopt;
    QPDFObjectHandle space = dict.getKey("/ColorSpace");
    const int channels = isName(space, "/DeviceRGB") ? 3 : isName(space, "/DeviceGray") ? 1 : 0;
    QPDFObjectHandle bits = dict.getKey("/BitsPerComponent");
    QPDFObjectHandle width = dict.getKey("/Width");
    QPDFObjectHandle height = dict.getKey("/Height");
    if (channels == 0 || !bits.isInteger() || bits.getIntValue() != 8 || !width.isInteger() ||
        !height.isInteger() || width.getIntValue() <= 0 || height.getIntValue() <= 0 ||
        width.getIntValue() > 30000 || height.getIntValue() > 30000)
        return std::nullopt;

    Candidate found;
    found.stream = stream;
    found.filter = filter;
    const std::shared_ptr<Buffer> raw = stream.getRawStreamData();
    found.lossless.assign(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
    if (qsizetype(found.lossless.size()) <= smallPicture)
        return std::nullopt;
    const std::shared_ptr<Buffer> samples = stream.getStreamData(qpdf_dl_generalized);
    const int w = int(width.getIntValue());
    const int h = int(height.getIntValue());
    const size_t row = size_t(w) * size_t(channels);
    if (samples->getSize() != row * size_t(h))
        return std::nullopt;
    found.pixels = QImage(w, h, channels == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    if (found.pixels.isNull())
        return std::nullopt;
    for (int y = 0; y < h; ++y)
        std::memcpy(found.pixels.scanLine(y), samples->getBuffer() + row * size_t(y), row);
    return found;
}

// Every picture of the file, wherever it is drawn.
std::vector<Candidate> candidates(QPDF& pdf)
{
    std::vector<Candidate> found;
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
        if (!object.isStream())
            continue;
        if (std::optional<Candidate> picture = candidate(object))
            found.push_back(std::move(*picture));
    }
    return found;
}

} // namespace

QByteArray jpeg(const QImage& picture, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // Huffman tables made for the picture: a few per cent smaller, still
    // baseline JPEG, which every reader and PDF/A checker takes.
    writer.setOptimizedWrite(true);
    if (!writer.write(picture))
        return {};
    return bytes;
}

Stored fit(QPDF& pdf, qint64 budget, const std::function<QByteArray()>& write)
{
    std::vector<Candidate> pictures = candidates(pdf);
    const QByteArray drawn = write();
    Stored smallest{drawn, 0};
    if (pictures.empty())
        return smallest;
    for (const int quality : qualities) {
        bool converted = false;
        for (Candidate& picture : pictures) {
            const QByteArray lossy = jpeg(picture.pixels, quality);
            const bool worth =
                !lossy.isEmpty() && qsizetype(picture.lossless.size()) > lossyGain * lossy.size();
            if (worth) {
                picture.stream.replaceStreamData(lossy.toStdString(),
                                                 QPDFObjectHandle::newName("/DCTDecode"),
                                                 QPDFObjectHandle::newNull());
                picture.converted = true;
                converted = true;
            } else if (picture.converted) {
                picture.stream.replaceStreamData(picture.lossless, picture.filter,
                                                 QPDFObjectHandle::newNull());
                picture.converted = false;
            }
        }
        // Nothing worth converting: the file as Qt drew it.
        Stored tried = converted ? Stored{write(), quality} : Stored{drawn, 0};
        const bool fits = tried.pdf.size() <= budget;
        if (fits || tried.pdf.size() < smallest.pdf.size())
            smallest = std::move(tried);
        if (fits)
            break;
    }
    return smallest;
}

} // namespace PdfPictures
