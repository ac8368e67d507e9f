#include "fontfamilies.h"

#include "fontconfigpreload.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHash>
#include <QSet>
#include <QWidget>

namespace FontFamilies {

namespace {

QString lookUp(const QString& family)
{
    static const QHash<QString, QString> twins{
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
        // The application form's small print.
        {QStringLiteral("Calibri"), QStringLiteral("Carlito")},
    };
    const auto twin = twins.constFind(family);
    if (twin == twins.constEnd())
        return family;
    // One list of the installed families answers every question; asking
    // the database family by family costs a fontconfig query each.
    static const QSet<QString> present = [] {
        FontConfigPreload::finish();
        QSet<QString> names;
        for (QString name : QFontDatabase::families()) {
            // "Family [Foundry]" where two foundries make one family.
            if (const qsizetype foundry = name.indexOf(QStringLiteral(" ["));
                foundry > 0 && name.endsWith(u']'))
                name.truncate(foundry);
            names.insert(name.toCaseFolded());
        }
        return names;
    }();
    if (present.contains(family.toCaseFolded()) || !present.contains(twin->toCaseFolded()))
        return family;
    return *twin;
}

} // namespace

QString installed(const QString& family)
{
    // Pages ask for every text at every paint, and the installed fonts do
    // not change while the program runs. One table per thread, so no locking.
    thread_local QHash<QString, QString> resolved;
    auto found = resolved.constFind(family);
    if (found == resolved.constEnd())
        found = resolved.insert(family, lookUp(family));
    return *found;
}

namespace {

class FamilyKeeper : public QObject
{
public:
    explicit FamilyKeeper(QWidget& widget) : QObject(&widget), m_widget(widget) { keep(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_widget && event->type() == QEvent::FontChange)
            keep();
        return false;
    }

private:
    void keep()
    {
        QFont font = m_widget.font();
        const QString family = installed(font.family());
        // Setting the font sends the event again; then the family is installed.
        if (family != font.family()) {
            font.setFamilies({family});
            m_widget.setFont(font);
        }
    }

    QWidget& m_widget;
};

} // namespace

void keepInstalledFamily(QWidget& widget)
{
    widget.installEventFilter(new FamilyKeeper(widget));
}

} // namespace FontFamilies
