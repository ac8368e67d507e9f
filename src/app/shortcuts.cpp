/*
 * Binds keys of the main window to the buttons that already do the same thing: each key works
 * through a window-level QShortcut that clicks its button only while the button is enabled, and
 * the button's tooltip gains the key's name. Ctrl+P picks its button by the current tab, and
 * Ctrl+Q closes the window directly.
 */
#include "shortcuts.h"

#include "ui_tform1.h"

#include <QShortcut>

namespace Shortcuts {

namespace {

// The hint keeps its words and gains the key: "Uložit sestavu (Ctrl+S)".
void nameKey(QAbstractButton* button, const QKeySequence& keys)
{
    const QString key = keys.toString(QKeySequence::NativeText);
    const QString hint = button->toolTip();
    // A button without a tooltip shows only the key's text.
    button->setToolTip(hint.isEmpty() ? key : hint + QStringLiteral(" (") + key + u')');
}

void press(QAbstractButton* button)
{
    // A disabled button is left unclicked, so a key never does what the window does not offer at
    // that moment.
    if (button->isEnabled())
        button->click();
}

void bind(QMainWindow& window, const QKeySequence& keys, QAbstractButton* button)
{
    auto* shortcut = new QShortcut(keys, &window);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] { press(button); });
    nameKey(button, keys);
}

} // namespace

void install(QMainWindow& window, Ui::TForm1& ui)
{
    bind(window, QKeySequence(Qt::CTRL | Qt::Key_N), ui.Bitcis1);
    bind(window, QKeySequence(Qt::CTRL | Qt::Key_O), ui.Bitotev);
    bind(window, QKeySequence(Qt::CTRL | Qt::Key_S), ui.Bitulo);
    bind(window, QKeySequence(Qt::Key_F1), ui.BitBtn10);

    // "Tisk" of whichever tab is in front.
    const QKeySequence printKeys(Qt::CTRL | Qt::Key_P);
    QAbstractButton* const printButtons[] = {ui.BitTisk1, ui.BitBtn4, ui.BitBtn3};
    for (QAbstractButton* button : printButtons)
        nameKey(button, printKeys);
    auto* print = new QShortcut(printKeys, &window);
    // The array is copied into the lambda, but ui is held by reference and must outlive the
    // window's shortcuts. Tab 0 presses BitTisk1, tab 1 BitBtn4, tab 2 BitBtn3; any other index
    // does nothing.
    QObject::connect(print, &QShortcut::activated, &window, [&ui, printButtons] {
        const int tab = ui.PageControl1->currentIndex();
        if (tab >= 0 && tab < int(std::size(printButtons)))
            press(printButtons[tab]);
    });

    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &window);
    // Goes through the window's own close(), so its close handling runs just as for the title
    // bar's button.
    QObject::connect(quit, &QShortcut::activated, &window, &QMainWindow::close);
}

} // namespace Shortcuts
