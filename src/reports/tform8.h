#pragma once

#include "coversform.h"

// Report form of the covers of the geometric plan, A4 portrait. It is never shifted.
class TForm8 : public CoversForm
{
    Q_OBJECT

public:
    // The covers logo comes from the main window's logos (Logos::setCoversReports).
    explicit TForm8(TForm3& previewWindow, QObject* parent = nullptr);
    explicit TForm8(QObject* parent = nullptr);
    static PageSetup pageSetup();
};
