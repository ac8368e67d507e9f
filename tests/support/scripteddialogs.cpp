/*
 * Implements the scripted dialog double. Each expect call appends an Expectation to a single
 * queue, and each dialog the code under test raises takes the queue's head, in order. show accepts
 * a Box or BoxPrefix head and checks kind, text, buttons and default button against it. The file
 * dialogs and execModal accept only a head of their own step and otherwise record a problem
 * without taking anything. Mismatches are gathered in m_problems rather than failing at once, and
 * problems() reports them together with any expectations still queued.
 */
#include "scripteddialogs.h"

#include <QTest>

// Gives the lower-case word used in problem messages; the trailing empty return covers a value
// outside the four handled enumerators.
QString describe(Dialogs::Kind kind)
{
    switch (kind) {
    case Dialogs::Kind::Information:
        return QStringLiteral("information");
    case Dialogs::Kind::Warning:
        return QStringLiteral("warning");
    case Dialogs::Kind::Confirmation:
        return QStringLiteral("confirmation");
    case Dialogs::Kind::Error:
        return QStringLiteral("error");
    }
    return {};
}

ScriptedDialogs::~ScriptedDialogs()
{
    // A test that failed already says why; its leftovers would only add noise.
    if (!QTest::currentTestFunction() || QTest::currentTestFailed())
        return;
    // Reached only inside a running test function that has not failed yet. qFail is given this
    // file and line, so the report points here rather than into the test.
    if (const QString found = problems(); !found.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("dialogs: ") + found), __FILE__, __LINE__);
}

ScriptedDialogs& ScriptedDialogs::expect(Kind kind, const QString& text, Button answer,
                                         const QList<Button>& buttons,
                                         std::optional<Button> defaultButton)
{
    // A Box step, whose text show compares exactly; empty buttons and an unset default button make
    // show skip those two checks.
    m_queue.append({Step::Box, kind, text, answer, buttons, defaultButton, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectPrefix(Kind kind, const QString& prefix, Button answer)
{
    m_queue.append({Step::BoxPrefix, kind, prefix, answer, {}, {}, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectOpenFile(const QString& answer)
{
    // Kind and answer play no part for file steps. The path travels in text, and an empty path is
    // what openFileName returns as a cancel.
    m_queue.append({Step::OpenFile, Kind::Information, answer, Button::Ok, {}, {}, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectSaveFile(const QString& answer)
{
    m_queue.append({Step::SaveFile, Kind::Information, answer, Button::Ok, {}, {}, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectModal(std::function<int(QDialog&)> script)
{
    // The text stays empty, so a modal window that never came is listed as "expected but never
    // shown: " with nothing after it.
    m_queue.append({Step::Modal, Kind::Information, {}, Button::Ok, {}, {}, std::move(script)});
    return *this;
}

// Returns the queue's head only when it is of the requested step, without removing it; callers
// take it off themselves. A null result leaves the queue untouched, so later dialogs can still
// match.
ScriptedDialogs::Expectation* ScriptedDialogs::next(Step step)
{
    if (m_queue.isEmpty() || m_queue.first().step != step)
        return nullptr;
    if (step == Step::Box && m_queue.first().step == Step::BoxPrefix)
        return nullptr;
    return &m_queue.first();
}

Dialogs::Button ScriptedDialogs::show(const Box& box)
{
    const auto& [kind, text, buttons, defaultButton] = box;
    // Recorded before any check, so shown holds every box, matched or not.
    shown.append(box);
    // A head of another step, a file dialog or modal window, is not taken here: the box is
    // reported and the queue stays as it was.
    if (m_queue.isEmpty() ||
        (m_queue.first().step != Step::Box && m_queue.first().step != Step::BoxPrefix)) {
        m_problems << QStringLiteral("unexpected %1 box: \"%2\"").arg(describe(kind), text);
        // With no script to answer, the last button is returned, or Ok when there are none; for
        // example, buttons {Yes, No} give No.
        return buttons.isEmpty() ? Button::Ok : buttons.last();
    }
    // The head is taken even on a mismatch, so one wrong box does not shift every later
    // expectation.
    const Expectation expected = m_queue.takeFirst();
    const bool textMatches =
        expected.step == Step::Box ? text == expected.text : text.startsWith(expected.text);
    if (expected.kind != kind || !textMatches)
        m_problems << QStringLiteral("expected %1 box \"%2\", got %3 box \"%4\"")
                          .arg(describe(expected.kind), expected.text, describe(kind), text);
    if (!expected.buttons.isEmpty() && expected.buttons != buttons)
        m_problems << QStringLiteral("box \"%1\" has other buttons than expected").arg(text);
    if (expected.defaultButton && *expected.defaultButton != defaultButton)
        m_problems << QStringLiteral("box \"%1\" has another default button").arg(text);
    // The scripted answer is returned even when the box lacks that button, so the code under test
    // goes on while the problem is recorded.
    if (!buttons.contains(expected.answer))
        m_problems << QStringLiteral("box \"%1\" has no button for the scripted answer").arg(text);
    return expected.answer;
}

QString ScriptedDialogs::openFileName(const FileRequest& request)
{
    fileRequests.append(request);
    if (!next(Step::OpenFile)) {
        m_problems << QStringLiteral("unexpected open dialog \"%1\"").arg(request.title);
        return {};
    }
    return m_queue.takeFirst().text;
}

QString ScriptedDialogs::saveFileName(const FileRequest& request)
{
    fileRequests.append(request);
    if (!next(Step::SaveFile)) {
        m_problems << QStringLiteral("unexpected save dialog \"%1\"").arg(request.title);
        return {};
    }
    return m_queue.takeFirst().text;
}

int ScriptedDialogs::execModal(QDialog& dialog)
{
    if (!next(Step::Modal)) {
        m_problems << QStringLiteral("unexpected modal window \"%1\"").arg(dialog.windowTitle());
        return QDialog::Rejected;
    }
    // Taken off the queue before the script runs, so a window the script opens meets the next
    // expectation rather than this one.
    const auto script = m_queue.takeFirst().script;
    // The window is shown so the script can act on visible widgets, and hidden again afterwards;
    // the script's return value stands in place of a result from exec.
    dialog.show();
    const int result = script(dialog);
    dialog.hide();
    return result;
}

bool ScriptedDialogs::startProgram(const QString& program, const QStringList& arguments,
                                   const QString&)
{
    // Nothing is started. The command line is recorded as one space-joined string and success is
    // reported; for example, program "a" with arguments {"-x", "y"} gives "a -x y".
    startedPrograms << (QStringList{program} + arguments).join(u' ');
    return true;
}

QString ScriptedDialogs::problems() const
{
    QStringList all = m_problems;
    // Expectations still queued count as problems, so a dialog that never came fails the test too.
    for (const Expectation& left : m_queue)
        all << QStringLiteral("expected but never shown: %1").arg(left.text);
    return all.join(u'\n');
}
