#pragma once

#include "coversform.h"

class SettingsFile;
struct StoredSettings;

// Report form of the covers of the geometric plan, A3 landscape. The front
// cover lies on the right half of the band. Its texts, and if wished the
// logo and the logo line, can be shifted sideways to suit the printer.
class TForm4 : public CoversForm
{
    Q_OBJECT

public:
    // Creation applies the stored printer shift; the covers logo comes from
    // the main window's logos (Logos::setCoversReports).
    TForm4(TForm3& previewWindow, const StoredSettings& settings, QObject* parent = nullptr);
    explicit TForm4(const StoredSettings& settings, QObject* parent = nullptr);
    static PageSetup pageSetup();

    // The left edge of a shiftable element, in report pixels, by its "Posun" key.
    int shiftPosition(const QString& key) const;
    // Moves the 14 texts by pixels (negative: left), the logo and the logo
    // line too when withLogo. A position stops at the ends of the integer
    // the settings file holds.
    void moveShifted(int pixels, bool withLogo);
    // "Původní nastavení": the texts to the layout, the logo to 384, the logo line stays.
    void putShiftBack();
    // "Uložit": every position under its key, in the keys' order.
    void storeShift(SettingsFile& settings) const;
    // Each stored position that read as an integer; others keep their place.
    void applyStoredShift(const StoredSettings& settings);

private:
    void FormCreate(const StoredSettings& settings);
    void setShiftPosition(AnyElementId element, int pixels);
    int positionOf(AnyElementId element) const;
};
