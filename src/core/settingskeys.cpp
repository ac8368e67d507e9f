/*
 * Builds the list of every settings key once, in a fixed order: the [Nastaveni] keys, the
 * [ZadostGP] and [Posun] arrays, then [Programy], [Okno] and [Podpis].
 */
#include "settingskeys.h"

namespace Settings {

const QList<SettingKey>& all()
{
    // A lambda fills the function-local static on the first call, and every later call returns
    // that same list.
    static const QList<SettingKey> keys = [] {
        QList<SettingKey> list{KP,        ROK,        Kraj,         Logo1,    Logo2,    Pamatovat,
                               Doplnovat, Roztahnout, Transparenti, Posledni, SlozkaPDF};
        list.append(QList<SettingKey>(ZadostGP.begin(), ZadostGP.end()));
        list.append(QList<SettingKey>(Posun.begin(), Posun.end()));
        list.append({ZRS, Server, OknoVlevo, OknoNahore});
        list.append({PodpisZdroj, PodpisSoubor, PodpisModul, PodpisToken, PodpisCertifikat,
                     CasoveRazitko, CasoveRazitkoUzivatel});
        return list;
    }();
    return keys;
}

} // namespace Settings
