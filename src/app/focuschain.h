#pragma once

#include <QHash>
#include <QObject>
#include <functional>

class QWidget;

// Keyboard conveniences of the ZPMZ tab: Enter (or, in the one-character
// record number and territory code boxes, any typed character) moves the focus
// to the next field of the usual order of filling in. The key still reaches the
// field it was typed into (a typed character before the focus moves, so that
// it replaces a box's selected text); an optional action runs before the focus
// moves. A one-character box the chain moves into has its text selected.
class FocusChain : public QObject
{
    Q_OBJECT
public:
    enum class Trigger
    {
        Enter,
        AnyKey
    };

    explicit FocusChain(QObject* parent = nullptr) : QObject(parent) {}

    void add(QWidget* from, Trigger trigger, QWidget* to, std::function<void()> action = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveTo(QWidget* to);

    struct Link
    {
        Trigger trigger;
        QWidget* to;
        std::function<void()> action;
    };
    QHash<QObject*, Link> m_links;
    bool m_delivering = false;
};
