#pragma once

#include <QByteArray>
#include <QImage>
#include <functional>

class QPDF;

// Pictures of a saved page that are much smaller as JPEG (DCT, which PDF/A-2b
// allows) are stored so: a photographic logo made the page several times too
// large for the office's filing. Line art and small logos keep their own
// pixels, losslessly, as Qt drew them.
namespace PdfPictures {

// The qualities tried, from the best down to the floor, 70: there a
// photograph-like test picture, as the pages show it at 300 dpi, still keeps
// a PSNR of 41 dB and an SSIM of 0.976 (bench_photologo measures it).
inline constexpr int qualities[] = {90, 85, 80, 75, 70};
// A picture whose lossless stream is no larger than this stays lossless
// whatever JPEG would save: a small logo costs the page little.
inline constexpr qsizetype smallPicture = 16'000;
// A picture becomes JPEG only when that takes its stream to less than half:
// line art with a few colours compresses as well losslessly, and JPEG
// would blur its edges.
inline constexpr int lossyGain = 2;

// A picture as JPEG at the given quality (1 to 100).
QByteArray jpeg(const QImage& picture, int quality);

struct Stored
{
    QByteArray pdf;  // the file as written
    int quality = 0; // the JPEG quality of its converted pictures; 0: none converted
};

// Tries the qualities from the best down until write() gives a file of at
// most budget bytes, each picture converted when it is worth it at that
// quality; returns the first that fits, else the smallest made.
Stored fit(QPDF& pdf, qint64 budget, const std::function<QByteArray()>& write);

} // namespace PdfPictures
