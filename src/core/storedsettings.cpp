/*
 * Reads the startup settings into a StoredSettings value in one opening of the settings file. If
 * the file cannot be opened, only the error text is kept and every field stays at its default.
 */
#include "storedsettings.h"

#include "commanderror.h"
#include "settingsfile.h"

StoredSettings StoredSettings::read(const QString& path)
{
    StoredSettings stored;
    SettingsFile file(path);
    // A failed open returns at once with readError set, so no key is read.
    try {
        file.open();
    } catch (const CommandError& error) {
        stored.readError = error.text();
        return stored;
    }
    // find gives nullopt for a missing key, so the window keeps its own default. The logos and
    // yes/no options are always given a value.
    stored.KP = file.find(Settings::KP);
    stored.ROK = file.find(Settings::ROK);
    stored.Kraj = file.find(Settings::Kraj);
    for (std::size_t i = 0; i < Settings::ZadostGP.size(); ++i)
        stored.ZadostGP[i] = file.find(Settings::ZadostGP[i]);
    stored.Logo2 = file.readText(Settings::Logo2);
    stored.Logo1 = file.readText(Settings::Logo1);
    stored.Pamatovat = file.readYesNo(Settings::Pamatovat);
    stored.Doplnovat = file.readYesNo(Settings::Doplnovat);
    stored.Roztahnout = file.readYesNo(Settings::Roztahnout);
    stored.Transparenti = file.readYesNo(Settings::Transparenti);
    for (std::size_t i = 0; i < Settings::Posun.size(); ++i)
        stored.Posun[i] = file.findInteger(Settings::Posun[i]);
    const std::optional<int> left = file.findInteger(Settings::OknoVlevo);
    const std::optional<int> top = file.findInteger(Settings::OknoNahore);
    // The position is restored only when both coordinates were read; with one missing or
    // unreadable, windowPosition stays empty.
    if (left && top)
        stored.windowPosition = QPoint(*left, *top);
    return stored;
}
