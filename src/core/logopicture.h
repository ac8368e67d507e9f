#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// A logo picture file as the window shows it. Bitmaps can be drawn
// transparent: the colour of their bottom-left pixel is left out. Other
// formats are always drawn as they are.
class LogoPicture
{
public:
    // Pictures larger than this are refused before any pixel is read: a logo
    // never needs them and they would only exhaust the memory.
    static constexpr qint64 maxPixels = 100'000'000;
    // Nor is a file larger than this read: a logo of the largest size a page
    // shows, even as an uncompressed bitmap, takes a few megabytes.
    static constexpr qint64 maxFileSize = 64 * 1024 * 1024;

    // A logo file's picture, or why there is none.
    struct Decoded
    {
        QImage image;
        bool bitmap = false;
        QString error;
    };
    // The checks and the decoding of load() on the bytes read from path; any
    // thread may call it.
    static Decoded decode(const QString& path, const QByteArray& data);

    // False when the path is empty, the file is missing, is no regular file,
    // is larger than maxFileSize, is no picture, is cut short or claims more
    // pixels than it holds or than maxPixels; the picture held so far stays
    // and errorString() says why, in Czech, naming the file. The file is read
    // once, and not at all when the start read it ahead unchanged.
    bool load(const QString& path);

    // The picture loader's Czech message about the last failed load.
    const QString& errorString() const { return m_error; }

    bool isNull() const { return m_image.isNull(); }
    const QImage& image() const { return m_image; }
    QPixmap pixmap(bool transparent) const;

private:
    bool fail(const QString& error);
    static QString tooLarge(const QString& shown, qint64 size);

    QImage m_image;
    bool m_bitmap = false;
    // The window redraws the logo at every option change; each way of
    // drawing it is made once.
    mutable QPixmap m_opaque;
    mutable QPixmap m_transparent;
    QString m_error;
};
