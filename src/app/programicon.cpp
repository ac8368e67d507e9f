/*
 * Builds the program's QIcon on an icon engine that holds, for each square side, only the path of
 * a PNG file, and reads a file the first time a size served by it is asked for. pixmap picks the
 * file, reads and decodes it, keeps the picture in m_read and scales it down to the request; paint
 * draws whatever pixmap returns. The file list comes from programIconFiles and is given to the
 * engine when the icon is made.
 */
#include "programicon.h"

#include "readahead.h"

#include <QFile>
#include <QIconEngine>
#include <QMap>
#include <QPainter>
#include <QPixmap>

namespace {

class LazyFileIconEngine : public QIconEngine
{
public:
    explicit LazyFileIconEngine(QMap<int, QString> files) : m_files(std::move(files)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        Q_UNUSED(state);
        // A non-square request is served by its smaller side; a zero or negative side gives a null
        // pixmap.
        const int side = std::min(size.width(), size.height());
        if (side <= 0 || m_files.isEmpty())
            return {};
        // The smallest picture at least as large as asked for, else the largest.
        auto it = m_files.lowerBound(side);
        if (it == m_files.end())
            --it;
        // operator[] inserts a null pixmap for a side not yet read, which marks it as to be read
        // now; a picture once read is kept and not read again.
        QPixmap& picture = m_read[it.key()];
        if (picture.isNull()) {
            QFile file(it.value());
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            // A picture ReadAhead already holds for this path is taken first; otherwise the bytes
            // read here are decoded as PNG.
            std::optional<QImage> image = ReadAhead::takeImage(it.value(), bytes);
            if (!image)
                image = ReadAhead::decodeImage(bytes, "png");
            picture = QPixmap::fromImage(std::move(*image));
        }
        // Smaller pictures are made from larger ones; none is ever enlarged.
        const int shown = std::min(side, it.key());
        QPixmap result = shown == it.key() ? picture
                                           : picture.scaled(shown, shown, Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation);
        // A disabled icon is the same picture drawn at 40% opacity onto a transparent pixmap of
        // equal size.
        if (mode == QIcon::Disabled) {
            QPixmap faded(result.size());
            faded.fill(Qt::transparent);
            QPainter painter(&faded);
            painter.setOpacity(0.4);
            painter.drawPixmap(0, 0, result);
            return faded;
        }
        return result;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // The requested side capped at the largest file's, which matches what pixmap returns,
        // since it never enlarges.
        const int side = std::min(size.width(), size.height());
        return m_files.isEmpty()
                   ? QSize()
                   : QSize(std::min(side, m_files.lastKey()), std::min(side, m_files.lastKey()));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : m_files.keys())
            sizes << QSize(side, side);
        return sizes;
    }

    // The copy takes both maps, so pictures already read come along with it.
    QIconEngine* clone() const override { return new LazyFileIconEngine(*this); }
    QString key() const override { return QStringLiteral("LazyFileIconEngine"); }

private:
    QMap<int, QString> m_files;
    QMap<int, QPixmap> m_read;
};

} // namespace

QMap<int, QString> programIconFiles()
{
    QMap<int, QString> files;
    // Each side maps to a resource file named with that number, so 16 gives
    // ":/zemlar/zemlar-16.png".
    for (int side : {16, 32, 48, 64, 256})
        files.insert(side, QStringLiteral(":/zemlar/zemlar-%1.png").arg(side));
    return files;
}

QIcon programIcon()
{
    return QIcon(new LazyFileIconEngine(programIconFiles()));
}
