#pragma once

#include "coversform.h"

struct StoredSettings;

// Report form of the covers of the geometric plan, A4 portrait. It is never shifted.
class TForm8 : public CoversForm
{
    Q_OBJECT

public:
    // Creation loads the covers logo.
    TForm8(TForm3& previewWindow, const ProgramFolder& folder, const StoredSettings& settings,
           Dialogs& dialogs, QObject* parent = nullptr);
    TForm8(const ProgramFolder& folder, const StoredSettings& settings, Dialogs& dialogs,
           QObject* parent = nullptr);
    static PageSetup pageSetup();
};
