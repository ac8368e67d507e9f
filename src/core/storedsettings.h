#pragma once

#include "settingskeys.h"

#include <QPoint>
#include <QString>
#include <array>
#include <optional>

// What the windows take from zr.ini when they are made at the start, read
// in one opening before the first of them. A value that is missing stays
// empty (std::nullopt), so each window keeps its own default: a field's
// current text, an element's layout position.
// Keys read later in a run (the last job, the update server, a logo before
// it is edited) are read from the file when they are needed.
struct StoredSettings
{
    // [Nastaveni]
    std::optional<QString> KP;
    std::optional<QString> ROK;
    std::optional<QString> Kraj;
    QString Logo1; // missing: empty
    QString Logo2;
    bool Pamatovat = true; // missing: "ANO"
    bool Doplnovat = true;
    bool Roztahnout = true;
    bool Transparenti = true;
    // [ZadostGP], in the order of Settings::ZadostGP.
    std::array<std::optional<QString>, Settings::ZadostGP.size()> ZadostGP;
    // [Posun], in the order of Settings::Posun; none where a value is no integer.
    std::array<std::optional<int>, Settings::Posun.size()> Posun;
    // [Okno]: the main window's last place, when both coordinates are there.
    std::optional<QPoint> windowPosition;
    // Why the file, though there, could not be read ("Cannot open file ...");
    // empty when it was read or is missing. The main window reports it once,
    // and the file is then never written over.
    QString readError;

    static StoredSettings read(const QString& path);
};
