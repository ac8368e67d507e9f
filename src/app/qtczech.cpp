#include "qtczech.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installQtCzechTranslation()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qtbase_cs" covers the widgets, print support and the standard dialogs.
    if (!translator->load(QStringLiteral("qtbase_cs"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
