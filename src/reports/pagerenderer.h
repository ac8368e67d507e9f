#pragma once

#include "reportpage.h"

#include <QImage>
#include <optional>

class QPainter;
class QPaintDevice;

// The one place where a report page becomes device units. Preview, printer,
// PDF and test images all paint through renderPage.
//
// Paints the whole page with the paper's top-left corner at the painter's
// origin, at pixelsPerMm device units per millimetre. Fonts are sized for the
// painter's device, so a zoomed preview gets text drawn from outlines, not a
// scaled bitmap.
//
// A picture wider than its box (and not stretched into it) is made as wide
// as the box, keeping its proportions; only the part of a picture that shows
// in its box is drawn.
struct RenderOptions
{
    // Pictures finer than this, in dots per inch of their printed size, are
    // scaled down smoothly first: a PDF needs no more, and stays small.
    std::optional<double> pictureDotsPerInch;
};
void renderPage(QPainter& painter, const ReportPage& page, double pixelsPerMm,
                const RenderOptions& options = {});

enum class OutputResult
{
    Done,
    DeviceRefused
};

// Paints the page on a paged device (printer, PDF writer) whose origin is the
// paper's corner, at the device's own resolution.
OutputResult renderPageOn(QPaintDevice& device, const ReportPage& page,
                          const RenderOptions& options = {});

// The finest resolution, in dots per inch of its printed size, at which a
// picture of the page shows when no limit is set; none without pictures.
std::optional<double> finestPictureDotsPerInch(const ReportPage& page);

// The page, or a window of it in paper millimetres, as an image of the given
// resolution; the image carries that resolution.
QImage renderPageImage(const ReportPage& page, double dotsPerInch,
                       std::optional<RectMm> window = std::nullopt);
