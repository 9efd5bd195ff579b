#include "TabFocus.hpp"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <optional>
#include <vector>

#include "App/ViewCore/ScrollKeys.hpp"
#include "FlickableView.hpp"

namespace spacehound {

namespace {

// How far a focused control stays from the edges of the area it is scrolled into: room for its focus ring.
constexpr double margin = 12;
// Rows without a control that Tab passes over before it leaves a list: a list of such rows is one stop.
constexpr int rowsSearched = 200;
// ListView.Contain: the row is brought fully into view, moving as little as needed.
constexpr int containMode = 4;

bool isInside(const QQuickItem& item, const QQuickItem* ancestor)
{
    return ancestor && ancestor->isAncestorOf(&item);
}

QQuickItem* contentItemOf(const QQuickItem& flickable)
{
    return flickable.property("contentItem").value<QQuickItem*>();
}

void show(const QQuickItem& item, QQuickItem& flickable)
{
    const QRectF span = item.mapRectToItem(&flickable, QRectF(0, 0, item.width(), item.height()));
    const double y = contentYShowing(FlickableView::vertical(flickable), span.top(), span.bottom(), margin);
    if (y != flickable.property("contentY").toDouble())
        flickable.setProperty("contentY", y);
    const double x = contentYShowing(FlickableView::horizontal(flickable), span.left(), span.right(), margin);
    if (x != flickable.property("contentX").toDouble())
        flickable.setProperty("contentX", x);
}

// Scrolls every area that holds `item`, the innermost first, so that each shows it.
void bringIntoView(const QQuickItem& item)
{
    for (QQuickItem* area = item.parentItem(); area; area = area->parentItem()) {
        if (area->inherits("QQuickFlickable") && isInside(item, contentItemOf(*area)))
            show(item, *area);
    }
}

// The shown, enabled items of `item`'s tree that Tab stops at, in the order of Qt's Tab chain.
void collectTabStops(QQuickItem* item, std::vector<QQuickItem*>& stops)
{
    if (!item->isVisible() || !item->isEnabled())
        return;
    if (item->activeFocusOnTab())
        stops.push_back(item);
    for (QQuickItem* child : item->childItems())
        collectTabStops(child, stops);
}

// A list's rows in Tab order, each by its position: the header at -1, the rows, the footer at `count()`.
class ListRows {
public:
    explicit ListRows(QQuickItem& list)
        : m_list(list)
        , m_content(contentItemOf(list))
    {
    }

    [[nodiscard]] int count() const { return m_list.property("count").toInt(); }

    // The row at `position`, made and brought into view first when it was not made yet and rows can hold
    // Tab stops; null for none.
    [[nodiscard]] QQuickItem* row(int position) const
    {
        if (position < 0)
            return item("headerItem");
        if (position >= count())
            return item("footerItem");
        QQuickItem* made = madeRow(position);
        if (!made && rowsHoldStops()) {
            QMetaObject::invokeMethod(
                &m_list, "positionViewAtIndex", Q_ARG(int, position), Q_ARG(int, containMode));
            made = madeRow(position);
        }
        return made;
    }

    struct Row {
        QQuickItem* item = nullptr;
        int position = 0;
    };

    // The row that holds `focus`, or nothing when `focus` lies in no row (a section heading, say).
    [[nodiscard]] std::optional<Row> rowHolding(QQuickItem& focus) const
    {
        QQuickItem* row = &focus;
        while (row && row->parentItem() != m_content)
            row = row->parentItem();
        if (!row)
            return std::nullopt;
        if (row == item("headerItem"))
            return Row { row, -1 };
        if (row == item("footerItem"))
            return Row { row, count() };
        int index = -1;
        const QPointF centre = row->position() + QPointF(row->width() / 2, row->height() / 2);
        QMetaObject::invokeMethod(
            &m_list, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, centre.x()), Q_ARG(qreal, centre.y()));
        return index < 0 ? std::nullopt : std::optional(Row { row, index });
    }

private:
    [[nodiscard]] QQuickItem* item(const char* name) const
    {
        return m_list.property(name).value<QQuickItem*>();
    }

    // Whether any row made now has a Tab stop: a list whose rows have none (one stop for the whole list,
    // whose arrow keys pick a row) is not scrolled through in search of one.
    [[nodiscard]] bool rowsHoldStops() const
    {
        const QQuickItem* header = item("headerItem");
        const QQuickItem* footer = item("footerItem");
        for (QQuickItem* row : m_content ? m_content->childItems() : QList<QQuickItem*>()) {
            std::vector<QQuickItem*> stops;
            if (row != header && row != footer)
                collectTabStops(row, stops);
            if (!stops.empty())
                return true;
        }
        return false;
    }

    [[nodiscard]] QQuickItem* madeRow(int index) const
    {
        QQuickItem* made = nullptr;
        QMetaObject::invokeMethod(&m_list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, made), Q_ARG(int, index));
        return made;
    }

    QQuickItem& m_list;
    QQuickItem* m_content;
};

// The nearest list that is `focus` or holds it in its rows.
QQuickItem* listAt(QQuickItem& focus)
{
    for (QQuickItem* item = &focus; item; item = item->parentItem()) {
        if (item->inherits("QQuickListView") && (item == &focus || isInside(focus, contentItemOf(*item))))
            return item;
    }
    return nullptr;
}

// The first Tab stop after (or before) `from` that lies outside `list`; null when the chain has none.
QQuickItem* firstOutside(const QQuickItem& list, QQuickItem& from, bool forward)
{
    QQuickItem* item = &from;
    for (;;) {
        item = item->nextItemInFocusChain(forward);
        if (!item || item == &from)
            return nullptr;
        if (item != &list && !list.isAncestorOf(item))
            return item;
    }
}

Qt::FocusReason reasonOf(bool forward)
{
    return forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
}

// Focuses the first Tab stop of the rows after (or before) `position`, in the list's order; false when
// none of the rows searched has one.
bool focusRowAfter(const ListRows& rows, int position, bool forward)
{
    const int step = forward ? 1 : -1;
    const int count = rows.count();
    for (int searched = 0; searched < rowsSearched; ++searched) {
        position += step;
        if (position < -1 || position > count)
            return false;
        QQuickItem* row = rows.row(position);
        if (!row)
            continue;
        std::vector<QQuickItem*> stops;
        collectTabStops(row, stops);
        if (!stops.empty()) {
            (forward ? stops.front() : stops.back())->forceActiveFocus(reasonOf(forward));
            return true;
        }
    }
    return false;
}

// Moves the focus from `focus`, inside `list`, to the next (or previous) Tab stop row by row, and out of
// the list past its ends; false where Qt's own Tab chain is right (within a row, from the list itself
// backwards).
bool stepWithinList(QQuickItem& list, QQuickItem& focus, bool forward)
{
    const ListRows rows(list);
    int position = -2; // before the header: the list itself has the focus
    if (&focus == &list) {
        if (!forward)
            return false;
    } else {
        const std::optional<ListRows::Row> row = rows.rowHolding(focus);
        if (!row)
            return false;
        QQuickItem* next = focus.nextItemInFocusChain(forward);
        if (next && isInside(*next, row->item))
            return false;
        position = row->position;
    }
    if (focusRowAfter(rows, position, forward))
        return true;
    QQuickItem* beyond = !forward && list.activeFocusOnTab() && list.isVisible() && list.isEnabled()
        ? &list
        : firstOutside(list, focus, forward);
    if (!beyond)
        return false;
    beyond->forceActiveFocus(reasonOf(forward));
    return true;
}

// Moves the focus on from `focus` where Qt's Tab chain would go wrong: within a list, and into a list
// from outside it (Qt would enter at whichever row was made first or last, not at the list's ends).
bool moveFocus(QQuickItem& focus, bool forward)
{
    if (focus.inherits("QQuickTextEdit"))
        return false;
    if (QQuickItem* list = listAt(focus))
        return stepWithinList(*list, focus, forward);
    QQuickItem* next = focus.nextItemInFocusChain(forward);
    QQuickItem* list = next ? listAt(*next) : nullptr;
    if (!list || list == next)
        return false;
    const ListRows rows(*list);
    return focusRowAfter(rows, forward ? -2 : rows.count() + 1, forward);
}

std::optional<bool> tabDirection(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    if (key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier)))
        return false;
    if (key.key() == Qt::Key_Tab)
        return true;
    return std::nullopt;
}

} // namespace

bool TabFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* item = qobject_cast<QQuickItem*>(watched);
        if (item && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            bringIntoView(*item);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* window = qobject_cast<QQuickWindow*>(watched);
    QQuickItem* focus = window ? window->activeFocusItem() : nullptr;
    const std::optional<bool> forward = focus ? tabDirection(*static_cast<QKeyEvent*>(event)) : std::nullopt;
    return forward && moveFocus(*focus, *forward);
}

} // namespace spacehound
