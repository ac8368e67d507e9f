#pragma once

#include "benchtiming.h"
#include "pagerenderer.h"
#include "pdfa2b.h"
#include "pdfexport.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QString>

namespace BenchTiming {

// Times one page as every output makes it: PDF/A in memory, the preview's
// repaint of a 1920 x 1080 screen at 100 % (left edge of the page at
// screenLeft) and fitted to the screen height, and a 300 dpi image.
inline void timePage(const QString& name, const ReportPage& page, const QString& title,
                     int screenLeft)
{
    const int runs = 21;
    const auto line = [&](const char* what) { return (name + QLatin1String(what)).toUtf8(); };
    qint64 pdfBytes = 0;
    report(line(" to PDF/A (in memory)").constData(),
           measure(runs,
                   [&] {
                       QBuffer buffer;
                       buffer.open(QIODevice::WriteOnly);
                       writePdf(page, title, buffer);
                       pdfBytes = buffer.size();
                   }),
           runs);
    std::printf("%-50s %lld bytes\n", "  PDF size", static_cast<long long>(pdfBytes));
    // What saving adds to Qt's drawing: the rewrite to PDF 1.7 / PDF/A-2b.
    QBuffer drawn;
    drawn.open(QIODevice::WriteOnly);
    writePdf(page, title, drawn);
    qint64 convertedBytes = 0;
    report(line(" PDF/A-1b to PDF/A-2b").constData(),
           measure(runs, [&] { convertedBytes = PdfA2b::fromPdfA1b(drawn.data()).pdf.size(); }),
           runs);
    report(line(" to PDF/A-2b (in memory)").constData(),
           measure(runs, [&] { pdfBytes = makePdf(page, title).bytes.size(); }), runs);
    std::printf("%-50s %lld bytes\n", "  PDF/A-2b size", static_cast<long long>(pdfBytes));
    Q_UNUSED(convertedBytes);

    QImage screen(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const auto repaint = [&](int left, double pixelsPerMm) {
        screen.fill(Qt::gray);
        QPainter painter(&screen);
        painter.translate(left, 10);
        renderPage(painter, page, pixelsPerMm);
    };
    report(line(" to 1920x1080 image at 100 %").constData(),
           measure(runs, [&] { repaint(screenLeft, 96 / 25.4); }), runs);
    report(line(" to 1920x1080 image, whole page").constData(),
           measure(runs, [&] { repaint(screenLeft + 17, 1060 / 297.0); }), runs);
    report(line(" to 300 dpi image").constData(),
           measure(5,
                   [&] {
                       const QImage image = renderPageImage(page, 300);
                       Q_UNUSED(image);
                   }),
           5);
}

} // namespace BenchTiming
