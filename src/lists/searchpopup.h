#pragma once

#include <QListWidget>

// The drop-down under a field that offers what the typed text finds. It never
// takes the keyboard focus: the user goes on typing in the field, which moves
// the highlight with the arrow keys and picks with Enter; a click picks too.
class SearchPopup : public QListWidget
{
    Q_OBJECT

public:
    // Shown under field, as a window of its own; deleted with the field.
    explicit SearchPopup(QWidget* field);

    // Offers texts, each standing for the list position of the same index,
    // with nothing highlighted; an empty offer hides the drop-down.
    void offer(const QStringList& texts, const QList<int>& positions);

    // The list position of the highlighted entry, or -1.
    int highlightedPosition() const;
    // Moves the highlight by step entries (negative: up), stopping at the
    // ends; from no highlight, down goes to the first entry and up to the last.
    void moveHighlight(int step);

signals:
    void highlighted(int position, const QString& text);
    void picked(int position);

protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* m_field;
};
