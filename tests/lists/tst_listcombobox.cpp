// The main window's combos: the list combos filled, extended, picked from
// and cleared exactly as a plain combo box is, without their model ever being
// exchanged; and every combo the same as a plain one with its pop-up list
// built only when it is first opened.
#include "comboitems.h"
#include "lazypopupcombobox.h"
#include "listcombobox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

using Step = std::function<void(QComboBox&)>;

// What the user and the program see of a combo.
QStringList seen(const QComboBox& combo)
{
    // Current index, current text, then every item text, so comparing two of these compares
    // everything the user and the program can read from a combo.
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
    void popupListIsBuiltAtFirstOpening_data();
    void popupListIsBuiltAtFirstOpening();
};

// Each row is a sequence of steps run in turn on a plain QComboBox and on a ListComboBox, with
// both compared after every step.
void TestListComboBox::behavesAsAPlainCombo_data()
{
    QTest::addColumn<QList<Step>>("steps");

    const Step fill = [](QComboBox& combo) {
        ComboItems::replace(combo, {QStringLiteral("Kladno"), QStringLiteral("Čáslav")});
    };
    // Sets only the edit text, with no matching item.
    const Step typed = [](QComboBox& combo) { combo.setEditText(QStringLiteral("Kol")); };
    QTest::newRow("filled, the typed text kept") << QList<Step>{typed, fill};
    QTest::newRow("filled again") << QList<Step>{
        fill, [](QComboBox& combo) { ComboItems::replace(combo, {QStringLiteral("Beroun")}); }};
    QTest::newRow("item added to an empty list") << QList<Step>{
        typed, [](QComboBox& combo) { ComboItems::append(combo, QStringLiteral("Měření")); }};
    QTest::newRow("item added after a pick")
        << QList<Step>{fill, [](QComboBox& combo) { ComboItems::selectOrDeselect(combo, 1); },
                       [](QComboBox& combo) { ComboItems::append(combo, QStringLiteral("Nový")); }};
    // Index 5 is out of range for the two items, so this step checks how a deselection through a
    // bad index looks next to a plain combo.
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
        // NoInsert keeps typed text from becoming a new item, so both combos hold only the items
        // the steps give them.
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
    // The list combo must still use the very model it started with, and its completer must still
    // work on that model.
    QCOMPARE(list.model(), model.data());
    QCOMPARE(list.lineEdit()->completer(), completer.data());
    QCOMPARE(completer->model(), model.data());
}

void TestListComboBox::popupListIsBuiltAtFirstOpening_data()
{
    // Rows cover a list combo versus the lazy base combo, editable versus drop-down, and the font
    // set before or after editability.
    QTest::addColumn<bool>("listCombo");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("fontFirst");
    QTest::newRow("editable list combo") << true << true << false;
    QTest::newRow("editable list combo, font given first") << true << true << true;
    QTest::newRow("drop-down list combo") << true << false << false;
    QTest::newRow("editable combo") << false << true << false;
    QTest::newRow("drop-down combo") << false << false << false;
}

void TestListComboBox::popupListIsBuiltAtFirstOpening()
{
    QFETCH(bool, listCombo);
    QFETCH(bool, editable);
    QFETCH(bool, fontFirst);
    // Set up as the main window sets up its fields: made editable (through
    // the box's own type, as the generated form code does), then given the
    // fields' font and blue text; the font first where a caller does that.
    QComboBox plain;
    // Both types are held through the LazyPopupComboBox pointer, so the same checks apply to
    // either.
    std::unique_ptr<LazyPopupComboBox> lazy =
        listCombo ? std::make_unique<ListComboBox>() : std::make_unique<LazyPopupComboBox>();
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(13);
    font.setItalic(true);
    // Each combo gets the same geometry, 40 items, font, editability and blue text, in the order
    // the row asks for.
    const auto setUp = [&](QComboBox& combo, const std::function<void(bool)>& makeEditable) {
        combo.setGeometry(10, 10, 160, 21);
        QStringList names;
        for (int i = 0; i < 40; ++i)
            names << QStringLiteral("Území %1").arg(i);
        ComboItems::replace(combo, names);
        if (fontFirst)
            combo.setFont(font);
        makeEditable(editable);
        if (!fontFirst)
            combo.setFont(font);
        QPalette palette = combo.palette();
        palette.setColor(QPalette::Text, Qt::blue);
        combo.setPalette(palette);
    };
    setUp(plain, [&](bool on) { plain.setEditable(on); });
    setUp(*lazy, [&](bool on) { lazy->setEditable(on); });

    // Before any opening the pop-up list does not exist, yet everything checked next must already
    // match the plain combo.
    QVERIFY(!lazy->hasPopupList());
    QCOMPARE(lazy->isEditable(), plain.isEditable());
    QCOMPARE(lazy->focusPolicy(), plain.focusPolicy());
    QCOMPARE(lazy->sizeHint(), plain.sizeHint());
    if (editable) {
        QCOMPARE(lazy->lineEdit()->font(), plain.lineEdit()->font());
        QCOMPARE(lazy->lineEdit()->palette().color(QPalette::Text), QColor(Qt::blue));
        QCOMPARE(lazy->lineEdit()->hasFrame(), plain.lineEdit()->hasFrame());
        QCOMPARE(lazy->lineEdit()->geometry(), plain.lineEdit()->geometry());
        const QCompleter* completer = lazy->lineEdit()->completer();
        QVERIFY(completer);
        QCOMPARE(completer->completionMode(), plain.lineEdit()->completer()->completionMode());
        QCOMPARE(completer->caseSensitivity(), plain.lineEdit()->completer()->caseSensitivity());
        // The completer must complete from the combo's own model.
        QCOMPARE(completer->model(), lazy->model());
    }

    // Each list opened in turn: a pop-up closes when another window shows.
    struct Opened
    {
        QFont font;
        QColor text;
        int rows;
        Qt::ScrollBarPolicy scrollBar;
        QByteArray delegate;
        QSize size;
        QRect fourthRow;
    };
    // QVERIFY and QTRY_VERIFY return from the enclosing function on failure, so they sit in
    // immediately called lambdas because open itself returns an Opened. A failure is picked up
    // after both calls.
    const auto open = [](QComboBox& combo) {
        combo.show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(&combo)); }();
        combo.showPopup();
        const QAbstractItemView& list = *combo.view();
        [&] { QTRY_VERIFY(list.isVisible()); }();
        // Records what a user sees of the opened list: font, text colour, row count, scroll bar
        // policy, delegate class, pop-up window size and where the fourth row is drawn.
        const Opened opened{list.font(),
                            list.palette().color(QPalette::Text),
                            list.model()->rowCount(),
                            list.verticalScrollBarPolicy(),
                            list.itemDelegate()->metaObject()->className(),
                            list.window()->size(),
                            list.visualRect(list.model()->index(3, 0))};
        combo.hidePopup();
        combo.hide();
        return opened;
    };
    const Opened expected = open(plain);
    const Opened actual = open(*lazy);
    // A failed wait leaves the recorded values meaningless, so the comparisons are skipped.
    if (QTest::currentTestFailed())
        return;
    // Opening once must have built the pop-up list.
    QVERIFY(lazy->hasPopupList());
    QCOMPARE(actual.font, expected.font);
    // A size of 13 confirms the font given to the combo reached the list, and not just a default
    // that happens to match.
    QCOMPARE(actual.font.pointSize(), 13);
    QCOMPARE(actual.text, expected.text);
    QCOMPARE(actual.rows, 40);
    QCOMPARE(actual.scrollBar, expected.scrollBar);
    QCOMPARE(actual.delegate, expected.delegate);
    QCOMPARE(actual.size, expected.size);
    QCOMPARE(actual.fourthRow, expected.fourthRow);
}

QTEST_MAIN(TestListComboBox)
#include "tst_listcombobox.moc"
