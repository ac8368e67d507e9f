#include "logopicture.h"

#include "readahead.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <limits>
#include <mutex>

namespace {

// Qt's own limit would refuse some pictures below maxPixels; ours speaks first.
constexpr int allocationLimitMb = 512;

quint32 le32(const QByteArray& data, int at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}
quint16 le16(const QByteArray& data, int at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

// The size a bitmap's header announces; Qt's reader gives none for sizes it
// refuses to handle.
QSize bitmapSize(const QByteArray& header)
{
    if (header.size() < 26 || !header.startsWith("BM") || le32(header, 14) < 40)
        return {};
    const qint64 width = static_cast<qint32>(le32(header, 18));
    const qint64 height = qAbs(static_cast<qint64>(static_cast<qint32>(le32(header, 22))));
    if (width <= 0 || width > INT_MAX || height > INT_MAX)
        return {};
    return QSize(int(width), int(height));
}

// An uncompressed bitmap must hold every row its header announces.
bool bitmapIsShort(const QByteArray& header, qint64 fileSize)
{
    if (header.size() < 34 || !header.startsWith("BM"))
        return false;
    const quint32 dataOffset = le32(header, 10);
    const quint32 infoSize = le32(header, 14);
    if (infoSize < 40)
        return false; // the old core header: too rare to check
    const qint64 width = static_cast<qint32>(le32(header, 18));
    const qint64 height = qAbs(static_cast<qint64>(static_cast<qint32>(le32(header, 22))));
    const quint16 bitsPerPixel = le16(header, 28);
    const quint32 compression = le32(header, 30);
    if (compression != 0 && compression != 3)
        return false; // run-length coded data has no fixed size
    if (width <= 0 || bitsPerPixel == 0)
        return false; // the reader refuses such a header itself
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    // A header may promise more than any file can hold; the product must not
    // overflow on the way to saying so.
    if (height > (std::numeric_limits<qint64>::max() - qint64(dataOffset)) / rowBytes)
        return true;
    return fileSize < qint64(dataOffset) + rowBytes * height;
}

// A JPEG file ends its picture with the end-of-image marker after the
// first scan; a file cut short has none, and the decoder would quietly fill
// the missing part with grey.
bool jpegIsCut(const QByteArray& data)
{
    if (!data.startsWith("\xFF\xD8"))
        return false;
    qsizetype at = 2;
    // Walk the header segments (which may hold a thumbnail with markers of
    // its own) up to the first scan.
    while (at + 4 <= data.size()) {
        if (static_cast<quint8>(data[at]) != 0xFF)
            return true;
        const quint8 marker = static_cast<quint8>(data[at + 1]);
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        const qsizetype length = qFromBigEndian<quint16>(data.constData() + at + 2);
        if (marker == 0xDA)
            return data.indexOf("\xFF\xD9", at + 2 + length) < 0;
        at += 2 + length;
    }
    return true;
}

// The format a logo's first bytes announce. Named to the reader, it spares
// loading every image plugin to ask each whether it knows the file.
QByteArray announcedFormat(const QByteArray& data)
{
    if (data.startsWith("BM"))
        return QByteArrayLiteral("bmp");
    if (data.startsWith("\xFF\xD8\xFF"))
        return QByteArrayLiteral("jpeg");
    return {};
}

// The same logo is shown by the main window and by both covers reports; its
// file is decoded once while its bytes stay the same. Only a digest of the
// bytes is kept, not the bytes; BLAKE2 makes it in a small part of the time
// SHA-256 takes, which on a large bitmap cost more than decoding it.
class RecentPictures
{
public:
    static QByteArray digestOf(const QByteArray& data)
    {
        return QCryptographicHash::hash(data, QCryptographicHash::Blake2b_256);
    }

    QImage find(const QByteArray& digest) const
    {
        const std::lock_guard lock(m_mutex);
        for (const Entry& entry : m_entries) {
            if (entry.digest == digest)
                return entry.image;
        }
        return {};
    }
    void add(const QByteArray& digest, const QImage& image)
    {
        const std::lock_guard lock(m_mutex);
        if (m_entries.size() == 2)
            m_entries.removeFirst();
        m_entries.append({digest, image});
    }

private:
    struct Entry
    {
        QByteArray digest;
        QImage image;
    };
    // Logos are also decoded on the start's read-ahead thread.
    mutable std::mutex m_mutex;
    QList<Entry> m_entries;
};

RecentPictures& recentPictures()
{
    static RecentPictures pictures;
    return pictures;
}

} // namespace

bool LogoPicture::fail(const QString& error)
{
    m_error = error;
    return false;
}

namespace {

QString readerReason(QImageReader::ImageReaderError error)
{
    switch (error) {
    case QImageReader::FileNotFoundError:
        return QStringLiteral("soubor nebyl nalezen");
    case QImageReader::DeviceError:
        return QStringLiteral("soubor nelze přečíst");
    case QImageReader::UnsupportedFormatError:
        return QStringLiteral("tento druh obrázku nelze načíst");
    case QImageReader::InvalidDataError:
        return QStringLiteral("data obrázku jsou poškozená");
    case QImageReader::UnknownError:
        break;
    }
    return QStringLiteral("neznámá chyba");
}

QString megabytes(qint64 bytes)
{
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

} // namespace

LogoPicture::Decoded LogoPicture::decode(const QString& path, const QByteArray& data)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto failed = [](const QString& error) { return Decoded{{}, false, error}; };

    // A format the first bytes announce is decoded from those very bytes;
    // any other is left to the reader, which also goes by the file's suffix.
    QBuffer buffer;
    QImageReader reader;
    if (const QByteArray announced = announcedFormat(data); !announced.isEmpty()) {
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setFormat(announced);
        // Left on, detection would load every plugin to ask it about the format.
        reader.setAutoDetectImageFormat(false);
    } else {
        reader.setFileName(path);
    }
    reader.setAllocationLimit(allocationLimitMb);
    // The format is known only before the read.
    const QByteArray format = reader.format();
    if (format.isEmpty())
        return failed(QStringLiteral("Soubor „%1“ není obrázek, který lze načíst "
                                     "(logo má být bitmapa BMP nebo JPEG).")
                          .arg(shown));

    QSize size = reader.size();
    if (!size.isValid() && format == "bmp")
        size = bitmapSize(data.left(64));
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels)
        return failed(
            QStringLiteral("Obrázek „%1“ je příliš velký: %2 × %3 pixelů (nejvýše %4 milionů).")
                .arg(shown)
                .arg(size.width())
                .arg(size.height())
                .arg(maxPixels / 1'000'000));
    if ((format == "bmp" && bitmapIsShort(data.left(64), data.size())) ||
        (format == "jpeg" && jpegIsCut(data)))
        return failed(
            QStringLiteral("Obrázek „%1“ je poškozený: soubor končí předčasně.").arg(shown));

    const QByteArray digest = RecentPictures::digestOf(data);
    QImage image = recentPictures().find(digest);
    if (image.isNull()) {
        image = reader.read();
        if (image.isNull())
            return failed(QStringLiteral("Obrázek „%1“ nelze načíst: %2.")
                              .arg(shown, readerReason(reader.error())));
        recentPictures().add(digest, image);
    }
    return {std::move(image), format == "bmp", {}};
}

bool LogoPicture::load(const QString& path)
{
    m_error.clear();
    const QString shown = QDir::toNativeSeparators(path);
    if (path.isEmpty())
        return fail(QStringLiteral("Není zadán žádný soubor s logem."));
    // Only a regular file of a size a logo can have is read: a link to a
    // device or a pipe would never end, a huge file would fill the memory.
    const QFileInfo info(path);
    if (!info.exists())
        return fail(QStringLiteral("Soubor s logem „%1“ neexistuje.").arg(shown));
    if (info.isDir())
        return fail(QStringLiteral("„%1“ je složka, ne soubor s logem.").arg(shown));
    if (!info.isFile())
        return fail(QStringLiteral("„%1“ není běžný soubor, logo z něj nelze načíst.").arg(shown));
    if (info.size() > maxFileSize)
        return fail(tooLarge(shown, info.size()));

    // Made ahead at the start from this very file, unchanged since: not read again.
    std::optional<Decoded> decoded = ReadAhead::takeLogo(path);
    if (!decoded) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(
                file.error() == QFileDevice::PermissionsError || !info.isReadable()
                    ? QStringLiteral("Soubor s logem „%1“ nelze otevřít: chybí oprávnění ke čtení.")
                          .arg(shown)
                    : QStringLiteral("Soubor s logem „%1“ nelze otevřít (%2).")
                          .arg(shown, file.errorString()));
        // It may have grown since it was looked at: never more than the limit is read.
        const QByteArray data = file.read(maxFileSize + 1);
        if (file.error() != QFileDevice::NoError)
            return fail(QStringLiteral("Soubor s logem „%1“ nelze přečíst (%2).")
                            .arg(shown, file.errorString()));
        if (data.size() > maxFileSize)
            return fail(tooLarge(shown, file.size()));
        decoded = decode(path, data);
    }
    if (decoded->image.isNull())
        return fail(decoded->error);
    m_image = std::move(decoded->image);
    m_bitmap = decoded->bitmap;
    m_opaque = QPixmap();
    m_transparent = QPixmap();
    return true;
}

QString LogoPicture::tooLarge(const QString& shown, qint64 size)
{
    return QStringLiteral("Soubor s logem „%1“ je příliš velký (%2 MB, nejvýše %3 MB).")
        .arg(shown, megabytes(size), megabytes(maxFileSize));
}

QPixmap LogoPicture::pixmap(bool transparent) const
{
    if (!transparent || !m_bitmap || m_image.isNull()) {
        if (m_opaque.isNull())
            m_opaque = QPixmap::fromImage(m_image);
        return m_opaque;
    }
    if (m_transparent.isNull()) {
        // One pass that clears every pixel of the corner's colour; a mask
        // made from the pixmap and set on it took four.
        QImage image = m_image.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = image.pixel(0, image.height() - 1);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::replace(line, line + image.width(), key, QRgb(0));
        }
        m_transparent = QPixmap::fromImage(std::move(image));
    }
    return m_transparent;
}
