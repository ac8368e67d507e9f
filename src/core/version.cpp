/*
 * Builds the version texts from the build's version macros, each once, and keeps them in a
 * function-local static.
 */
#include "version.h"

// One digit each keeps the text unambiguous: minor 1 with patch 10 and minor 11 with patch 0 would
// both read "3.110".
static_assert(ZEMLAR_VERSION_MINOR < 10 && ZEMLAR_VERSION_PATCH < 10,
              "a version text has one digit each for the minor version and the patch");

const QString& programVersion()
{
    static const QString version = QStringLiteral("%1.%2%3")
                                       .arg(ZEMLAR_VERSION_MAJOR)
                                       .arg(ZEMLAR_VERSION_MINOR)
                                       .arg(ZEMLAR_VERSION_PATCH);
    return version;
}

const QString& programTitle()
{
    // The minor version is padded to two digits and the patch is left out, so 3.0.2 gives "Zemlar
    // 3.00".
    static const QString title = QStringLiteral("Zemlar %1.%2")
                                     .arg(ZEMLAR_VERSION_MAJOR)
                                     .arg(ZEMLAR_VERSION_MINOR, 2, 10, QLatin1Char('0'));
    return title;
}

const QString& creditLine()
{
    return programTitle();
}
