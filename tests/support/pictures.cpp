#include "pictures.h"

#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// xorshift32: fast, and the same pixels on every machine.
class Grain
{
public:
    explicit Grain(quint32 seed) : m_state(seed) {}
    quint32 next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }

private:
    quint32 m_state;
};

// A lattice value of one octave of the plasma, from -1 to 1.
double latticeValue(int x, int y, int octave)
{
    quint32 h = quint32(x) * 374761393u + quint32(y) * 668265263u + quint32(octave) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return h / double(0xFFFFFFFFu) * 2 - 1;
}

// Fractal Brownian noise at (u, v), in widths of the picture: octaves of
// smoothly interpolated lattice values, each twice as fine and half as
// strong as the last. Its spectrum falls as a photograph's does.
double plasma(double u, double v)
{
    double sum = 0, amplitude = 1, cells = 4;
    for (int octave = 0; octave < 9; ++octave) {
        const double x = u * cells, y = v * cells;
        const int ix = int(std::floor(x)), iy = int(std::floor(y));
        const double fx = x - ix, fy = y - iy;
        const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
        const double top =
            latticeValue(ix, iy, octave) * (1 - sx) + latticeValue(ix + 1, iy, octave) * sx;
        const double bottom =
            latticeValue(ix, iy + 1, octave) * (1 - sx) + latticeValue(ix + 1, iy + 1, octave) * sx;
        sum += amplitude * (top * (1 - sy) + bottom * sy);
        amplitude /= 2;
        cells *= 2;
    }
    return sum;
}

} // namespace

QByteArray encodedPicture(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage fractalPicture(QSize size)
{
    QImage image(size, QImage::Format_Indexed8);
    // A landscape's colours: water, meadow, field, rock, snow.
    const QColor stops[] = {QColor(20, 40, 110), QColor(40, 120, 60), QColor(200, 190, 80),
                            QColor(120, 90, 60), QColor(245, 245, 250)};
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i) {
        const double at = i / 255.0 * 4;
        const int stop = std::min(3, int(at));
        const double f = at - stop;
        const QColor& a = stops[stop];
        const QColor& b = stops[stop + 1];
        colours << qRgb(int(a.red() + (b.red() - a.red()) * f),
                        int(a.green() + (b.green() - a.green()) * f),
                        int(a.blue() + (b.blue() - a.blue()) * f));
    }
    image.setColorTable(colours);

    // The plasma is computed on a grid of at most about 1000 points a row
    // and interpolated between them: a large picture takes a second, not a minute.
    const int step = std::max(1, (size.width() + 999) / 1000);
    const int columns = size.width() / step + 2;
    const int rows = size.height() / step + 2;
    std::vector<double> field(size_t(columns) * size_t(rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            field[size_t(r) * columns + c] =
                plasma(double(c * step) / size.width(), double(r * step) / size.width());

    Grain grain(2718);
    for (int y = 0; y < size.height(); ++y) {
        uchar* line = image.scanLine(y);
        const int r = y / step;
        const double fy = double(y % step) / step;
        for (int x = 0; x < size.width(); ++x) {
            const int c = x / step;
            const double fx = double(x % step) / step;
            const double* top = &field[size_t(r) * columns + c];
            const double* bottom = top + columns;
            const double value = (top[0] * (1 - fx) + top[1] * fx) * (1 - fy) +
                                 (bottom[0] * (1 - fx) + bottom[1] * fx) * fy;
            // A grain of a colour step either way, as a camera's sensor gives.
            const int noise = int(grain.next() % 3) - 1;
            line[x] = uchar(std::clamp(int(128 + value * 110) + noise, 0, 255));
        }
    }
    return image;
}

QImage noisePicture(QSize size)
{
    QImage image(size, QImage::Format_Indexed8);
    Grain grain(31415);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours << (grain.next() | 0xFF000000u);
    image.setColorTable(colours);
    for (int y = 0; y < size.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x)
            line[x] = uchar(grain.next() >> 24);
    }
    return image;
}
