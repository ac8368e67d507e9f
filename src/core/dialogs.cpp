/*
 * Implements the Dialogs seam with real Qt widgets, each parented to m_parent: message boxes are
 * built from the seam's buttons with Czech captions and Qt roles, file dialogs turn bare patterns
 * into named filters, modal windows run through exec and programs start detached. Every box
 * carries the program's title.
 */
#include "dialogs.h"

#include "version.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

const QString& Dialogs::applicationTitle()
{
    return programTitle();
}

namespace {

QString buttonText(Dialogs::Button button)
{
    switch (button) {
    case Dialogs::Button::Ok:
        return QStringLiteral("OK");
    case Dialogs::Button::Yes:
        // The ampersand marks the letter that presses the button with Alt.
        return QStringLiteral("&Ano");
    case Dialogs::Button::No:
        return QStringLiteral("&Ne");
    case Dialogs::Button::Cancel:
        return QStringLiteral("Zrušit");
    }
    // Reached only for a value outside the enum.
    return {};
}

QMessageBox::ButtonRole buttonRole(Dialogs::Button button)
{
    switch (button) {
    case Dialogs::Button::Ok:
    case Dialogs::Button::Yes:
        return QMessageBox::AcceptRole;
    case Dialogs::Button::No:
        return QMessageBox::RejectRole;
    case Dialogs::Button::Cancel:
        return QMessageBox::RejectRole;
    }
    return QMessageBox::AcceptRole;
}

QMessageBox::Icon icon(Dialogs::Kind kind)
{
    switch (kind) {
    case Dialogs::Kind::Information:
        return QMessageBox::Information;
    case Dialogs::Kind::Warning:
        return QMessageBox::Warning;
    case Dialogs::Kind::Confirmation:
        return QMessageBox::Question;
    case Dialogs::Kind::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QString filterText(const QStringList& filters)
{
    // "*.bmp" becomes "*.bmp (*.bmp)", so the dialog shows the pattern as its name.
    QStringList entries;
    for (const QString& filter : filters)
        entries << QStringLiteral("%1 (%1)").arg(filter);
    // Entries are joined with Qt's ";;" separator: {"*.bmp", "*.jpg"} gives "*.bmp (*.bmp);;*.jpg
    // (*.jpg)".
    return entries.join(QStringLiteral(";;"));
}

} // namespace

Dialogs::Button WidgetDialogs::show(const Box& shown)
{
    const QList<Button>& buttons = shown.buttons;
    // Starts with no buttons; the seam's list is added one by one so that each Qt button can be
    // mapped back to the seam's value.
    QMessageBox box(icon(shown.kind), applicationTitle(), shown.text, QMessageBox::NoButton,
                    m_parent);
    QList<QPair<QAbstractButton*, Button>> made;
    for (Button button : buttons) {
        made.append({box.addButton(buttonText(button), buttonRole(button)), button});
        // A default that is not among the buttons is never set, which leaves the choice to Qt.
        if (button == shown.defaultButton)
            box.setDefaultButton(static_cast<QPushButton*>(made.last().first));
    }
    box.exec();
    // The clicked Qt button is looked up among those made, to return the seam's value.
    for (const auto& [widget, button] : made) {
        if (box.clickedButton() == widget)
            return button;
    }
    // Closed by Escape or the title bar: the last button is the refusing one.
    return buttons.isEmpty() ? Button::Cancel : buttons.last();
}

QString WidgetDialogs::openFileName(const FileRequest& request)
{
    QFileDialog dialog(m_parent, request.title, request.directory, filterText(request.filters));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only one file that already exists can be chosen.
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Cancel, or no file selected, gives the empty text that callers read as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString WidgetDialogs::saveFileName(const FileRequest& request)
{
    QFileDialog dialog(m_parent, request.title, request.directory, filterText(request.filters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt appends this suffix when the typed name has none.
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

int WidgetDialogs::execModal(QDialog& dialog)
{
    return dialog.exec();
}

bool WidgetDialogs::startProgram(const QString& program, const QStringList& arguments,
                                 const QString& workingDirectory)
{
    // True when the program could be started; its outcome is not awaited.
    return QProcess::startDetached(program, arguments, workingDirectory);
}
