#pragma once

#include "dialogs.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Test double of the dialog seam: a queue of expected boxes and dialogs. Each
// box shown is recorded; one that nothing expected, or one whose kind, text or
// buttons differ from the next expectation, is recorded as a mismatch. Tests
// check with VERIFY_DIALOGS where they want to know at that point; in any
// case the double fails the test when it goes, if anything went wrong.
class ScriptedDialogs : public Dialogs
{
public:
    ScriptedDialogs() = default;
    // Fails the running test when a box came that nothing expected or an
    // expected one never came, even where the test never asked.
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Expect a box; the text is compared exactly. Buttons are checked when
    // given, and the default button when given too.
    ScriptedDialogs& expect(Kind kind, const QString& text, Button answer,
                            const QList<Button>& buttons = {},
                            std::optional<Button> defaultButton = std::nullopt);
    // Expect a box of the given kind whose text starts with prefix.
    ScriptedDialogs& expectPrefix(Kind kind, const QString& prefix, Button answer = Button::Ok);
    // Expect an open or save dialog; answer with this path (empty = cancel).
    ScriptedDialogs& expectOpenFile(const QString& answer);
    ScriptedDialogs& expectSaveFile(const QString& answer);
    // Expect a modal window; the script acts on it and returns its result code.
    ScriptedDialogs& expectModal(std::function<int(QDialog&)> script);

    Button show(const Box& box) override;
    QString openFileName(const FileRequest& request) override;
    QString saveFileName(const FileRequest& request) override;
    int execModal(QDialog& dialog) override;
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory) override;

    // Empty when everything expected came and nothing else did; otherwise says what went wrong.
    QString problems() const;

    QList<Box> shown;                // every box, in order
    QList<FileRequest> fileRequests; // every file dialog, in order
    QStringList startedPrograms;     // program + arguments joined by spaces

private:
    enum class Step
    {
        Box,
        BoxPrefix,
        OpenFile,
        SaveFile,
        Modal
    };
    struct Expectation
    {
        Step step;
        Kind kind = Kind::Information;
        QString text;
        Button answer = Button::Ok;
        QList<Button> buttons;
        std::optional<Button> defaultButton;
        std::function<int(QDialog&)> script;
    };
    Expectation* next(Step step);

    QList<Expectation> m_queue;
    QStringList m_problems;
};

QString describe(Dialogs::Kind kind);

// In a QtTest function: fails the test when the double saw anything unexpected.
#define VERIFY_DIALOGS(dialogs)                                                                    \
    do {                                                                                           \
        const QString problems_ = (dialogs).problems();                                            \
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_));                                      \
    } while (false)
