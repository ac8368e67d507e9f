// Times saving the ZPMZ title page and the A3 and A4 covers with a logo that
// compresses as badly as a photograph (a fractal, noise; 720 x 477 and
// 8000 x 5000 pixels): as before, with the logo lossless (Qt's drawing made
// PDF/A-2b), and as saved now, the logo as JPEG where that is worth it.
// Prints the medians, the sizes, the JPEG quality and the resolution chosen.
// Then how close JPEG keeps a picture at each quality tried: the fractal as
// the A3 covers and the ZPMZ page show it at 300 dpi, and noise, encoded as
// the PDF stores them, against their own pixels (PSNR over the RGB samples,
// SSIM of the luma in 8 x 8 windows).
#include "pdfa2b.h"
#include "pdfexport.h"
#include "pdfpictures.h"
#include "pictures.h"
#include "samplesheet.h"

#include "benchtiming.h"

#include <QApplication>
#include <QBuffer>
#include <cmath>
#include <cstdio>

using namespace BenchTiming;

namespace {

double psnr(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 3; ++i)
            sum += double(p[i] - q[i]) * double(p[i] - q[i]);
    }
    const double mse = sum / (3.0 * x.width() * x.height());
    return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

// The mean structural similarity of the luma over 8 x 8 windows.
double ssim(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage y = b.convertToFormat(QImage::Format_Grayscale8);
    const double c1 = std::pow(0.01 * 255, 2), c2 = std::pow(0.03 * 255, 2);
    double total = 0;
    int windows = 0;
    for (int top = 0; top + 8 <= x.height(); top += 8) {
        for (int left = 0; left + 8 <= x.width(); left += 8) {
            double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
            for (int r = top; r < top + 8; ++r) {
                const uchar* p = x.constScanLine(r);
                const uchar* q = y.constScanLine(r);
                for (int c = left; c < left + 8; ++c) {
                    sx += p[c];
                    sy += q[c];
                    sxx += double(p[c]) * p[c];
                    syy += double(q[c]) * q[c];
                    sxy += double(p[c]) * q[c];
                }
            }
            const double n = 64, mx = sx / n, my = sy / n;
            const double vx = sxx / n - mx * mx, vy = syy / n - my * my, cov = sxy / n - mx * my;
            total +=
                (2 * mx * my + c1) * (2 * cov + c2) / ((mx * mx + my * my + c1) * (vx + vy + c2));
            ++windows;
        }
    }
    return total / windows;
}

QByteArray losslessPdf(const ReportPage& page, const QString& title)
{
    QBuffer drawn;
    drawn.open(QIODevice::WriteOnly);
    writePdf(page, title, drawn);
    return PdfA2b::fromPdfA1b(drawn.data()).pdf;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = 5;
    const QList<QPair<const char*, SampleDocument>> documents{
        {"ZPMZ", SampleDocument::Zpmz},
        {"A3 covers", SampleDocument::CoversA3},
        {"A4 covers", SampleDocument::CoversA4}};
    for (const QSize size : {QSize(720, 477), QSize(8000, 5000)}) {
        for (const bool noise : {false, true}) {
            const QImage logo = noise ? noisePicture(size) : fractalPicture(size);
            for (const auto& [name, document] : documents) {
                const SampleSheet sheet = sampleSheet(document, logo);
                const QByteArray line = QStringLiteral("%1 %2x%3, %4")
                                            .arg(noise ? "noise" : "fractal")
                                            .arg(size.width())
                                            .arg(size.height())
                                            .arg(QLatin1String(name))
                                            .toUtf8();
                qsizetype before = 0;
                report((line + ": lossless (before)").constData(),
                       measure(runs, [&] { before = losslessPdf(sheet.page, sheet.title).size(); }),
                       runs);
                PdfFile saved;
                report((line + ": saved now").constData(),
                       measure(runs, [&] { saved = makePdf(sheet.page, sheet.title); }), runs);
                std::printf("  sizes: %lld -> %lld bytes (JPEG quality %d, %g dpi)\n",
                            static_cast<long long>(before),
                            static_cast<long long>(saved.bytes.size()), saved.pictureQuality,
                            saved.pictureDotsPerInch);
            }
        }
    }

    // The A3 covers show the top 32 mm of a 196 mm wide logo; the ZPMZ page
    // the top 23 mm of a 53 mm wide one.
    const QList<QPair<const char*, QImage>> shown{
        {"fractal 8000x5000 as the A3 covers show it at 300 dpi",
         fractalPicture(QSize(8000, 5000))
             .convertToFormat(QImage::Format_RGB32)
             .scaled(2315, 1447, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
             .copy(0, 0, 2315, 378)},
        {"fractal 720x477 as the ZPMZ page shows it at 300 dpi",
         fractalPicture(QSize(720, 477))
             .convertToFormat(QImage::Format_RGB32)
             .scaled(626, 415, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
             .copy(0, 0, 626, 272)},
        {"noise 720x477 as the covers show it (96 dpi)",
         noisePicture(QSize(720, 477)).convertToFormat(QImage::Format_RGB32).copy(0, 0, 720, 122)}};
    for (const auto& [name, picture] : shown) {
        std::printf("\n%s, %d x %d:\n", name, picture.width(), picture.height());
        const QImage original = picture.convertToFormat(QImage::Format_RGB888);
        for (const int quality : PdfPictures::qualities) {
            const QByteArray jpeg = PdfPictures::jpeg(original, quality);
            const QImage decoded = QImage::fromData(jpeg, "JPEG");
            std::printf("  quality %3d: %8lld bytes, PSNR %.2f dB, SSIM %.4f\n", quality,
                        static_cast<long long>(jpeg.size()), psnr(original, decoded),
                        ssim(original, decoded));
        }
    }
    return 0;
}
