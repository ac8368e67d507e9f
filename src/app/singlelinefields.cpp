#include "singlelinefields.h"

#include <QLineEdit>
#include <QWidget>

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == u'\0' || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

qsizetype firstLineBreak(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isLineBreak(text.at(i)))
            return i;
    }
    return -1;
}

} // namespace

void SingleLineFields::install(QWidget* root)
{
    for (QLineEdit* edit : root->findChildren<QLineEdit*>())
        new SingleLineFields(edit);
}

SingleLineFields::SingleLineFields(QLineEdit* edit)
    : QObject(edit), m_edit(edit), m_last(edit->text())
{
    // Qt tells an edit of the user before the change itself.
    connect(edit, &QLineEdit::textEdited, this, [this] { m_typed = true; });
    connect(edit, &QLineEdit::textChanged, this, &SingleLineFields::guard);
}

QString SingleLineFields::cut(const QString& before, const QString& after, int* cursor)
{
    // The inserted part is what lies between the text the two have in common
    // at their start and at their end.
    qsizetype prefix = 0;
    const qsizetype shorter = qMin(before.size(), after.size());
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    QString inserted = after.mid(prefix, after.size() - prefix - suffix);
    const qsizetype lineBreak = firstLineBreak(inserted);
    if (lineBreak >= 0)
        inserted.truncate(lineBreak);
    QString result = after.left(prefix) + inserted + after.right(suffix);
    // Whatever came before held no line break, but be sure of it.
    if (const qsizetype left = firstLineBreak(result); left >= 0)
        result.truncate(left);
    if (cursor)
        *cursor = int(qMin(prefix + inserted.size(), result.size()));
    return result;
}

void SingleLineFields::guard()
{
    const QString text = m_edit->text();
    const bool typed = std::exchange(m_typed, false);
    const qsizetype lineBreak = firstLineBreak(text);
    if (lineBreak < 0) {
        m_last = text;
        return;
    }
    // A paste keeps the rest of the field; a text the program sets is cut as a whole.
    int cursor = int(lineBreak);
    const QString kept = typed ? cut(m_last, text, &cursor) : text.left(lineBreak);
    m_last = kept;
    m_edit->setText(kept);
    m_edit->setCursorPosition(cursor);
}

QValidator::State TypedLengthLimit::validate(QString& input, int& /*position*/) const
{
    return input.size() <= m_maximum ? Acceptable : Invalid;
}

int TypedLengthLimit::of(const QLineEdit& edit)
{
    const auto* limit = dynamic_cast<const TypedLengthLimit*>(edit.validator());
    return limit ? limit->m_maximum : 0;
}
