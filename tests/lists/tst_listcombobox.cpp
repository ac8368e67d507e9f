// The main window's list combos: filled, extended, picked from and cleared
// exactly as a plain combo box is, without their model ever being exchanged.
#include "comboitems.h"
#include "listcombobox.h"

#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>
#include <functional>

namespace {

using Step = std::function<void(QComboBox&)>;

// What the user and the program see of a combo.
QStringList seen(const QComboBox& combo)
{
    QStringList state{QString::number(combo.currentIndex()), combo.currentText()};
    for (int i = 0; i < combo.count(); ++i)
        state << combo.itemText(i);
    return state;
}

} // namespace

class TestListComboBox : public QObject
{
    Q_OBJECT

private slots:
    void behavesAsAPlainCombo_data();
    void behavesAsAPlainCombo();
};

void TestListComboBox::behavesAsAPlainCombo_data()
{
    QTest::addColumn<QList<Step>>("steps");

    const Step fill = [](QComboBox& combo) {
        ComboItems::replace(combo, {QStringLiteral("Kladno"), QStringLiteral("Čáslav")});
    };
    const Step typed = [](QComboBox& combo) { combo.setEditText(QStringLiteral("Kol")); };
    QTest::newRow("filled, the typed text kept") << QList<Step>{typed, fill};
    QTest::newRow("filled again") << QList<Step>{
        fill, [](QComboBox& combo) { ComboItems::replace(combo, {QStringLiteral("Beroun")}); }};
    QTest::newRow("item added to an empty list") << QList<Step>{
        typed, [](QComboBox& combo) { ComboItems::append(combo, QStringLiteral("Měření")); }};
    QTest::newRow("item added after a pick")
        << QList<Step>{fill, [](QComboBox& combo) { ComboItems::selectOrDeselect(combo, 1); },
                       [](QComboBox& combo) { ComboItems::append(combo, QStringLiteral("Nový")); }};
    QTest::newRow("picked, then none picked")
        << QList<Step>{fill, [](QComboBox& combo) { ComboItems::selectOrDeselect(combo, 0); },
                       [](QComboBox& combo) { ComboItems::selectOrDeselect(combo, 5); }};
    QTest::newRow("deselected, the text kept")
        << QList<Step>{fill, [](QComboBox& combo) { ComboItems::selectOrDeselect(combo, 1); },
                       [](QComboBox& combo) { ComboItems::deselectKeepingText(combo); }};
    QTest::newRow("cleared") << QList<Step>{fill, typed,
                                            [](QComboBox& combo) { ComboItems::clear(combo); }};
}

void TestListComboBox::behavesAsAPlainCombo()
{
    QFETCH(QList<Step>, steps);
    QComboBox plain;
    ListComboBox list;
    for (QComboBox* combo : std::initializer_list<QComboBox*>{&plain, &list}) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    // Watched: an exchanged model is deleted.
    const QPointer<QAbstractItemModel> model = list.model();
    const QPointer<QCompleter> completer = list.lineEdit()->completer();

    for (const Step& step : steps) {
        step(plain);
        step(list);
        QCOMPARE(seen(list), seen(plain));
    }
    QVERIFY(model && completer);
    QCOMPARE(list.model(), model.data());
    QCOMPARE(list.lineEdit()->completer(), completer.data());
    QCOMPARE(completer->model(), model.data());
}

QTEST_MAIN(TestListComboBox)
#include "tst_listcombobox.moc"
