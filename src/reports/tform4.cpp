/*
 * Keeps the covers' shiftable elements in place by their left edges, converted between band
 * millimetres and report pixels through the page setup. Every operation walks shiftableElements()
 * in the same order: storeShift writes each position under its key, and applyStoredShift pairs the
 * element at each index with the stored Posun entry at that index. Construction applies the stored
 * shift at once through FormCreate.
 */
#include "tform4.h"

#include "settingsfile.h"
#include "storedsettings.h"

#include <algorithm>
#include <limits>

TForm4::TForm4(const StoredSettings& settings, QObject* parent)
    : CoversForm(CoversLayout::A3, pageSetup(), parent)
{
    FormCreate(settings);
}

TForm4::TForm4(TForm3& previewWindow, const StoredSettings& settings, QObject* parent)
    : TForm4(settings, parent)
{
    setPreviewWindow(previewWindow);
}

PageSetup TForm4::pageSetup()
{
    return {
        Paper::A3, Orientation::Landscape, {10_mm, 10_mm, 10_mm, 10_mm}, {400.1_mm, 276.8_mm}, 50};
}

void TForm4::FormCreate(const StoredSettings& settings)
{
    applyStoredShift(settings);
}

int TForm4::positionOf(AnyElementId element) const
{
    const ReportPage& page = QuickRep1.page();
    return page.setup().toReportPixels(page.geometryOf(element).left);
}

void TForm4::setShiftPosition(AnyElementId element, int pixels)
{
    ReportPage& page = QuickRep1.page();
    page.geometryOf(element).left = page.setup().fromReportPixels(pixels);
}

int TForm4::shiftPosition(const QString& key) const
{
    for (const ShiftableElement& shiftable : shiftableElements()) {
        if (shiftable.key.keyName() == key)
            return positionOf(shiftable.element);
    }
    // An unknown key is not ignored: it throws std::out_of_range naming the key.
    throw std::out_of_range("no shift key " + key.toStdString());
}

void TForm4::moveShifted(int pixels, bool withLogo)
{
    for (const ShiftableElement& shiftable : shiftableElements()) {
        // Elements marked as logo move only when withLogo is set.
        if (!shiftable.logo || withLogo) {
            // A position stops at the limits of the integer the settings file holds.
            const qint64 moved = qint64(positionOf(shiftable.element)) + pixels;
            setShiftPosition(shiftable.element,
                             int(std::clamp<qint64>(moved, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max())));
        }
    }
}

void TForm4::putShiftBack()
{
    for (const ShiftableElement& shiftable : shiftableElements()) {
        // Elements without a put-back position keep where they are.
        if (shiftable.putBackPosition)
            setShiftPosition(shiftable.element, *shiftable.putBackPosition);
    }
}

void TForm4::storeShift(SettingsFile& settings) const
{
    for (const ShiftableElement& shiftable : shiftableElements())
        settings.writeInteger(shiftable.key, positionOf(shiftable.element));
}

void TForm4::applyStoredShift(const StoredSettings& settings)
{
    const QList<ShiftableElement>& shiftable = shiftableElements();
    for (qsizetype i = 0; i < shiftable.size(); ++i) {
        // An empty optional, a value that did not read as an integer, leaves that element where it
        // is.
        if (const std::optional<int> stored = settings.Posun[std::size_t(i)])
            setShiftPosition(shiftable[i].element, *stored);
    }
}
