#pragma once

#include <QObject>
#include <QValidator>

class QLineEdit;
class QWidget;

// One-line fields never hold a line break: text pasted or set into them keeps
// what comes before its first line break (CR, LF or a zero character), as a
// one-line field on Windows does, and the rest of the field stays as it was.
class SingleLineFields : public QObject
{
    Q_OBJECT
public:
    // Guards every line edit below root, those of editable combo boxes included.
    static void install(QWidget* root);

    // The field's new text once an insertion into before is cut at its first
    // line break; cursor receives the position after the kept insertion.
    static QString cut(const QString& before, const QString& after, int* cursor = nullptr);

private:
    explicit SingleLineFields(QLineEdit* edit);
    void guard();

    QLineEdit* m_edit;
    QString m_last;
    bool m_typed = false;
};

// Limits what the user types into a field to a number of characters, while a
// longer text set by the program (a reopened job) stays whole. Qt keeps a text
// the program sets even when it is not acceptable, and refuses an edit that
// would turn an acceptable text into one that is not.
class TypedLengthLimit : public QValidator
{
public:
    TypedLengthLimit(int maximum, QObject* parent) : QValidator(parent), m_maximum(maximum) {}
    State validate(QString& input, int& position) const override;
    // The typing limit of a field, or 0 when it has none.
    static int of(const QLineEdit& edit);

private:
    int m_maximum;
};
