#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// Every modal box, file dialog, modal window and started program goes through
// this seam, so that tests can answer them with a scripted double.
class Dialogs
{
public:
    enum class Kind
    {
        Information,
        Warning,
        Confirmation,
        Error
    };
    enum class Button
    {
        Ok,
        Yes,
        No,
        Cancel
    };

    struct FileRequest
    {
        QString title;
        QString directory;
        QStringList filters; // e.g. "*.zpm"
        QString fileName;    // proposed or last chosen file
        QString defaultSuffix;
        // Save dialogs only: false when the caller asks its own overwrite question.
        bool confirmOverwrite = true;
    };

    // A message box: its kind, its text, its buttons in order, and the button
    // Enter presses (the first one unless a question's safe answer is another).
    struct Box
    {
        Kind kind = Kind::Information;
        QString text;
        QList<Button> buttons;
        Button defaultButton = Button::Ok;
    };

    static const QString& applicationTitle();

    virtual ~Dialogs() = default;

    // Shows the box; returns the button pressed.
    virtual Button show(const Box& box) = 0;
    // A box whose first button is the default.
    Button message(Kind kind, const QString& text, const QList<Button>& buttons)
    {
        return show({kind, text, buttons, buttons.isEmpty() ? Button::Ok : buttons.first()});
    }
    Button message(Kind kind, const QString& text, const QList<Button>& buttons,
                   Button defaultButton)
    {
        return show({kind, text, buttons, defaultButton});
    }
    // Returns the chosen path, or an empty text when the user cancelled.
    virtual QString openFileName(const FileRequest& request) = 0;
    virtual QString saveFileName(const FileRequest& request) = 0;
    // Runs a window modally and returns its result code.
    virtual int execModal(QDialog& dialog) = 0;
    // Starts another program in a normal window without waiting for it.
    virtual bool startProgram(const QString& program, const QStringList& arguments,
                              const QString& workingDirectory) = 0;

    void information(const QString& text) { message(Kind::Information, text, {Button::Ok}); }
    void warning(const QString& text) { message(Kind::Warning, text, {Button::Ok}); }
    // The default error box for failures that no handler catches.
    void error(const QString& text) { message(Kind::Error, text, {Button::Ok}); }
};

// The real boxes and dialogs, parented to a window.
class WidgetDialogs : public Dialogs
{
public:
    explicit WidgetDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    Button show(const Box& box) override;
    QString openFileName(const FileRequest& request) override;
    QString saveFileName(const FileRequest& request) override;
    int execModal(QDialog& dialog) override;
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory) override;

private:
    QWidget* m_parent;
};
