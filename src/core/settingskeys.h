#pragma once

#include <QLatin1StringView>
#include <QList>
#include <array>

// Every section and key of zr.ini the program owns: the one place that names
// them. Code reads and writes the settings file through these constants
// (SettingsFile takes them), so a key is spelt once.
struct SettingKey
{
    enum class Kind
    {
        Text,
        YesNo,  // "ANO" or "NE"; yes only when exactly "ANO"
        Integer // decimal, or hexadecimal after "0x", "0X" or "$"
    };

    const char* section;
    const char* key;
    Kind kind;
    // What a missing key reads as, where the table knows it. Where the
    // reader knows better it passes its own: a field's current text, an
    // element's position in the layout, the program's own version.
    const char* fallback;

    QLatin1StringView sectionName() const { return QLatin1StringView(section); }
    QLatin1StringView keyName() const { return QLatin1StringView(key); }
};

namespace Settings {

using Kind = SettingKey::Kind;

// [Nastaveni]: the main window's options and remembered values.
inline constexpr SettingKey KP{"Nastaveni", "KP", Kind::Text, ""};       // cadastral workplace
inline constexpr SettingKey ROK{"Nastaveni", "ROK", Kind::Text, ""};     // year
inline constexpr SettingKey Kraj{"Nastaveni", "Kraj", Kind::Text, ""};   // region
inline constexpr SettingKey Logo1{"Nastaveni", "Logo1", Kind::Text, ""}; // ZPMZ logo's path
inline constexpr SettingKey Logo2{"Nastaveni", "Logo2", Kind::Text, ""}; // covers logo's path
inline constexpr SettingKey Pamatovat{"Nastaveni", "Pamatovat", Kind::YesNo, "ANO"};
inline constexpr SettingKey Doplnovat{"Nastaveni", "Doplnovat", Kind::YesNo, "ANO"};
inline constexpr SettingKey Roztahnout{"Nastaveni", "Roztahnout", Kind::YesNo, "ANO"};
inline constexpr SettingKey Transparenti{"Nastaveni", "Transparenti", Kind::YesNo, "ANO"};
inline constexpr SettingKey Posledni{"Nastaveni", "Posledni", Kind::Text, ""}; // last job's path
// The folder a PDF was last saved to, which "Uložit PDF" proposes next.
inline constexpr SettingKey SlozkaPDF{"Nastaveni", "SlozkaPDF", Kind::Text, ""};

// [Okno]: where the main window's frame stood when it was last closed.
inline constexpr SettingKey OknoVlevo{"Okno", "Vlevo", Kind::Integer, ""};
inline constexpr SettingKey OknoNahore{"Okno", "Nahore", Kind::Integer, ""};

// [ZadostGP]: the applicant ("01" to "14") and the authorised person ("15"
// to "26") of the application, in the order of their fields.
inline constexpr std::array<SettingKey, 26> ZadostGP{{
    {"ZadostGP", "01", Kind::Text, ""}, {"ZadostGP", "02", Kind::Text, ""},
    {"ZadostGP", "03", Kind::Text, ""}, {"ZadostGP", "04", Kind::Text, ""},
    {"ZadostGP", "05", Kind::Text, ""}, {"ZadostGP", "06", Kind::Text, ""},
    {"ZadostGP", "07", Kind::Text, ""}, {"ZadostGP", "08", Kind::Text, ""},
    {"ZadostGP", "09", Kind::Text, ""}, {"ZadostGP", "10", Kind::Text, ""},
    {"ZadostGP", "11", Kind::Text, ""}, {"ZadostGP", "12", Kind::Text, ""},
    {"ZadostGP", "13", Kind::Text, ""}, {"ZadostGP", "14", Kind::Text, ""},
    {"ZadostGP", "15", Kind::Text, ""}, {"ZadostGP", "16", Kind::Text, ""},
    {"ZadostGP", "17", Kind::Text, ""}, {"ZadostGP", "18", Kind::Text, ""},
    {"ZadostGP", "19", Kind::Text, ""}, {"ZadostGP", "20", Kind::Text, ""},
    {"ZadostGP", "21", Kind::Text, ""}, {"ZadostGP", "22", Kind::Text, ""},
    {"ZadostGP", "23", Kind::Text, ""}, {"ZadostGP", "24", Kind::Text, ""},
    {"ZadostGP", "25", Kind::Text, ""}, {"ZadostGP", "26", Kind::Text, ""},
}};

// [Posun]: the printer shift of the A3 covers, each element's left edge in
// report pixels; a missing or unreadable one keeps the layout's position.
// "Logo2" here is the logo's position, not its path.
inline constexpr std::array<SettingKey, 16> Posun{{
    {"Posun", "Text1", Kind::Integer, ""},
    {"Posun", "Text2", Kind::Integer, ""},
    {"Posun", "Text3", Kind::Integer, ""},
    {"Posun", "Text4", Kind::Integer, ""},
    {"Posun", "Text5", Kind::Integer, ""},
    {"Posun", "Text6", Kind::Integer, ""},
    {"Posun", "Text7", Kind::Integer, ""},
    {"Posun", "Text8", Kind::Integer, ""},
    {"Posun", "Text9", Kind::Integer, ""},
    {"Posun", "Text10", Kind::Integer, ""},
    {"Posun", "Text11", Kind::Integer, ""},
    {"Posun", "Text12", Kind::Integer, ""},
    {"Posun", "Text13", Kind::Integer, ""},
    {"Posun", "Text14", Kind::Integer, ""},
    {"Posun", "Logo2", Kind::Integer, ""},
    {"Posun", "Logo-line", Kind::Integer, ""},
}};

// [Programy]: the installed version (missing: the program's own) and the
// update server's address, which overrides the one built in.
inline constexpr SettingKey ZRS{"Programy", "ZRS", Kind::Text, ""};
inline constexpr SettingKey Server{"Programy", "Server", Kind::Text, ""};

// [Podpis]: the certificate the last signature was made with, and the
// time-stamp server and account the user set. A password or PIN is never stored.
inline constexpr SettingKey PodpisZdroj{"Podpis", "Zdroj", Kind::Text, ""};   // "soubor" or "token"
inline constexpr SettingKey PodpisSoubor{"Podpis", "Soubor", Kind::Text, ""}; // the PKCS#12 file
inline constexpr SettingKey PodpisModul{"Podpis", "Modul", Kind::Text, ""};   // PKCS#11 module
inline constexpr SettingKey PodpisToken{"Podpis", "Token", Kind::Text, ""}; // token's serial number
inline constexpr SettingKey PodpisCertifikat{"Podpis", "Certifikat", Kind::Text, ""}; // its ID, hex
// An http or https address of an RFC 3161 server; empty: no time stamp.
inline constexpr SettingKey CasoveRazitko{"Podpis", "CasoveRazitko", Kind::Text, ""};
// The user name of the account on it; empty: no login. Its password is in the
// desktop's keyring, never here.
inline constexpr SettingKey CasoveRazitkoUzivatel{"Podpis", "CasoveRazitkoUzivatel", Kind::Text,
                                                  ""};

// Every key above, section by section.
const QList<SettingKey>& all();

} // namespace Settings

// The version file the update server gives has the settings file's format.
namespace VersionFile {

// The newest version on the server; missing: none.
inline constexpr SettingKey ZRS{"Programy", "ZRS", SettingKey::Kind::Text, ""};
// The installer's SHA-256 in hexadecimal, which a downloaded installer must have.
inline constexpr SettingKey SHA256{"Programy", "SHA256", SettingKey::Kind::Text, ""};
// The page a newer version is downloaded from, opened in the browser.
inline constexpr SettingKey Stranka{"Programy", "Stranka", SettingKey::Kind::Text, ""};

} // namespace VersionFile
