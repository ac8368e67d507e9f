#include "qtczech.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstring>

namespace {

// Texts of Qt's dialogs that its Czech translation (Qt 6.4) leaves in
// English: the printer set-up dialog's page range and two-sided printing,
// and the kinds of entry in the file dialog.
struct Missing
{
    const char* context;
    const char* english;
    const char* czech;
};

const Missing missing[] = {
    {"QPrintSettingsOutput", "Pages", "Strany"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers "
     "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Zadejte strany nebo rozsahy stran oddělené čárkami. Rozsah tvoří dvě čísla spojená "
     "pomlčkou. Např. 3,5-7,9 vytiskne strany 3, 5, 6, 7 a 9."},
    {"QPrintSettingsOutput", "Double Sided Printing", "Oboustranný tisk"},
    {"QPrintSettingsOutput", "Off", "Vypnuto"},
    {"QPrintSettingsOutput", "Long side binding", "Vazba na delší straně"},
    {"QPrintSettingsOutput", "Short side binding", "Vazba na kratší straně"},
    {"QAbstractFileIconProvider", "Folder", "Složka"},
    {"QAbstractFileIconProvider", "Drive", "Jednotka"},
};

// Installed after Qt's translation, so asked first; what it does not know it
// leaves to Qt's.
class MissingCzechTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (!context || !sourceText)
            return {};
        for (const Missing& text : missing) {
            if (std::strcmp(context, text.context) == 0 &&
                std::strcmp(sourceText, text.english) == 0)
                return QString::fromUtf8(text.czech);
        }
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

bool installQtCzechTranslation()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qtbase_cs" covers the widgets, print support and the standard dialogs.
    if (!translator->load(QStringLiteral("qtbase_cs"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator) &&
           QCoreApplication::installTranslator(new MissingCzechTexts(QCoreApplication::instance()));
}
