#include "searchpopup.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScreen>

namespace {
constexpr int visibleRows = 12;
constexpr int positionRole = Qt::UserRole;
} // namespace

SearchPopup::SearchPopup(QWidget* field) : QListWidget(field), m_field(field)
{
    // A window of its own, so that it may reach below the field's window,
    // that never takes the focus from the field.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setObjectName(QStringLiteral("SearchPopup"));
}

void SearchPopup::offer(const QStringList& texts, const QList<int>& positions)
{
    clear();
    if (texts.isEmpty()) {
        hide();
        return;
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto* item = new QListWidgetItem(texts.at(i), this);
        item->setData(positionRole, positions.value(i, -1));
    }
    setCurrentRow(-1);
    setFont(m_field->font());
    const int rowHeight = std::max(sizeHintForRow(0), fontMetrics().height());
    const int rows = std::min<int>(int(texts.size()), visibleRows);
    const int frame = 2 * frameWidth();
    resize(m_field->width(), rows * rowHeight + frame);
    // Under the field, or above it where the screen ends below.
    QPoint at = m_field->mapToGlobal(QPoint(0, m_field->height()));
    if (const QScreen* screen = m_field->screen();
        screen && at.y() + height() > screen->availableGeometry().bottom())
        at = m_field->mapToGlobal(QPoint(0, -height()));
    move(at);
    show();
}

int SearchPopup::highlightedPosition() const
{
    const QListWidgetItem* item = currentItem();
    return isVisible() && item && item->isSelected() ? item->data(positionRole).toInt() : -1;
}

void SearchPopup::moveHighlight(int step)
{
    if (count() == 0)
        return;
    const int row = currentItem() && currentItem()->isSelected()
                        ? std::clamp(currentRow() + step, 0, count() - 1)
                        : (step > 0 ? 0 : count() - 1);
    setCurrentRow(row);
    scrollToItem(item(row));
    emit highlighted(item(row)->data(positionRole).toInt(), item(row)->text());
}

bool SearchPopup::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
        // Where the window system hands the keyboard to the window under the
        // pointer, keys typed over the drop-down still belong to the field.
        QCoreApplication::sendEvent(m_field, event);
        return true;
    default:
        return QListWidget::event(event);
    }
}

void SearchPopup::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (const QListWidgetItem* entry = itemAt(event->position().toPoint())) {
        const int position = entry->data(positionRole).toInt();
        hide();
        emit picked(position);
    }
}
