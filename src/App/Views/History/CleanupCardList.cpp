/*
 * Puts the cards' texts and states over the activity model's list without copying it. Rows,
 * inserts and removals come through the identity proxy from the source list, while data() answers
 * the card roles from the activity's transactions at the same row. Expanded and working marks live
 * in two sets keyed by cleanup id, so they don't depend on row numbers. A change to one mark
 * refreshes its row; a change in the Trash count or the restore failures refreshes all of them.
 */
#include "CleanupCardList.hpp"

#include <QLocale>

#include <algorithm>

#include "App/Models/ModelText.hpp"
#include "App/ViewCore/HistoryTexts.hpp"
#include "Platform/LocaleDates.hpp"

namespace spacehound {

namespace {

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// Ids come from the page as text; one that does not parse gives no value, and the callers then do
// nothing or answer with none.
std::optional<UUID> uuid(const QString& id)
{
    return UUID::fromString(id.toStdString());
}

} // namespace

CleanupCardList::CleanupCardList(QObject* parent)
    : QIdentityProxyModel(parent)
{
    // The proxy passes on its source's row changes and resets as its own signals, so listening to
    // itself keeps the count property right.
    for (const auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connect(this, signal, this, &CleanupCardList::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &CleanupCardList::countChanged);
}

void CleanupCardList::setActivity(ActivityModel* activity)
{
    // Without this, an activity that was replaced but still lives would go on refreshing the
    // cards.
    if (m_activity)
        disconnect(m_activity, nullptr, this, nullptr);
    // Set before the source model: changing the source resets the proxy, and a view that reads
    // rows during the reset needs data() to find the new activity.
    m_activity = activity;
    setSourceModel(activity ? activity->transactionList() : nullptr);
    if (activity) {
        connect(activity, &ActivityModel::trashRevisionChanged, this, &CleanupCardList::refreshAll);
        connect(activity, &ActivityModel::lastRestoreFailuresChanged, this, &CleanupCardList::refreshAll);
    }
    Q_EMIT countChanged();
}

std::optional<CleanupTransaction> CleanupCardList::transaction(const QString& id) const
{
    const std::optional<UUID> wanted = uuid(id);
    if (!m_activity || !wanted)
        return std::nullopt;
    const auto& shown = m_activity->transactions();
    const auto found = std::ranges::find(shown, *wanted, &CleanupTransaction::id);
    // Hands out a copy, so the caller's cleanup stays whole when the activity's list changes
    // later.
    return found == shown.end() ? std::nullopt : std::optional(*found);
}

std::optional<int> CleanupCardList::rowOf(const UUID& id) const
{
    if (!m_activity)
        return std::nullopt;
    const auto& shown = m_activity->transactions();
    const auto found = std::ranges::find(shown, id, &CleanupTransaction::id);
    return found == shown.end() ? std::nullopt : std::optional(static_cast<int>(found - shown.begin()));
}

void CleanupCardList::refreshRow(const UUID& id)
{
    // A cleanup that is no longer listed has no row, and its mark changes without a signal.
    if (const std::optional<int> row = rowOf(id))
        Q_EMIT dataChanged(index(*row, 0), index(*row, 0));
}

void CleanupCardList::toggleExpanded(const QString& id)
{
    const std::optional<UUID> cleanup = uuid(id);
    if (!cleanup)
        return;
    // erase() answers how many ids it took: 1 means the card was expanded and is now collapsed, 0
    // means it was collapsed and gets inserted.
    if (!m_expanded.erase(*cleanup))
        m_expanded.insert(*cleanup);
    refreshRow(*cleanup);
}

bool CleanupCardList::isExpanded(const QString& id) const
{
    const std::optional<UUID> cleanup = uuid(id);
    return cleanup && m_expanded.contains(*cleanup);
}

void CleanupCardList::setWorking(const UUID& id, bool working)
{
    // Both branches tell whether the set really changed, so marking a cleanup as working twice
    // refreshes its row once.
    const bool changed = working ? m_working.insert(id).second : m_working.erase(id) > 0;
    if (changed)
        refreshRow(id);
}

void CleanupCardList::collapseAll()
{
    if (m_expanded.empty())
        return;
    m_expanded.clear();
    refreshAll();
}

void CleanupCardList::refreshAll()
{
    // An empty list would give a last row of -1, which is no valid index.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

QVariant CleanupCardList::data(const QModelIndex& proxyIndex, int role) const
{
    // Roles below the cards' own belong to the source list and go to it unchanged. The cards'
    // roles start at Qt::UserRole + 100 to stay clear of them.
    if (role < Role::key || !m_activity || !proxyIndex.isValid())
        return QIdentityProxyModel::data(proxyIndex, role);
    const auto& shown = m_activity->transactions();
    // An index without a source row gives -1, which the cast turns into a huge number that the
    // range check below rejects.
    const auto row = static_cast<std::size_t>(mapToSource(proxyIndex).row());
    if (row >= shown.size())
        return {};
    const CleanupTransaction& cleanup = shown[row];
    // With 10 items of which 3 were put back, a cleanup not yet counted shows 10 - 3 = 7 as
    // restorable, so its undo is offered. Once counted, the activity's own number replaces the 7.
    const HistoryTexts::CleanupCounts counts { static_cast<std::int64_t>(cleanup.items.size()),
        cleanup.restoredCount(),
        // Until the Trash was looked at, nothing shows as gone.
        m_activity->isCounted(cleanup)
            ? m_activity->restorableCount(cleanup)
            : static_cast<std::int64_t>(cleanup.items.size()) - cleanup.restoredCount(),
        static_cast<std::int64_t>(cleanup.skipped.size()), cleanup.cutShort };
    switch (static_cast<Role>(role)) {
    case Role::key:
        return text(cleanup.id.uuidString());
    case Role::title:
        return text(HistoryTexts::cleanupTitle(counts.items, cleanup.source));
    case Role::subtitle:
        // The locale is read at each call, so refreshAll() is enough to show dates anew after it
        // changes.
        return text(HistoryTexts::cleanupSubtitle(
            LocaleDates::abbreviatedWithTime(cleanup.date, QLocale().name().toStdString()), counts));
    case Role::symbol:
        return text(HistoryTexts::cleanupSymbol(counts));
    case Role::fullyRestored:
        return counts.isFullyRestored();
    case Role::totalText:
        return ModelText::bytes(cleanup.totalBytes());
    case Role::showsUndo:
        return counts.restorable > 0;
    case Role::undoText:
        return text(HistoryTexts::undoLabel(counts));
    case Role::working:
        return m_working.contains(cleanup.id);
    case Role::expanded:
        return m_expanded.contains(cleanup.id);
    case Role::cutShort:
        return cleanup.cutShort;
    case Role::showsNotRestored:
        // The activity keeps failures for the last put back alone, so the id must match too;
        // otherwise every card would show them.
        return !m_activity->lastRestoreFailures().empty()
            && m_activity->lastRestoreTransactionID() == text(cleanup.id.uuidString());
    }
    return {};
}

QHash<int, QByteArray> CleanupCardList::roleNames() const
{
    // Replaces the names the proxy would take from its source, so delegates see the cards' roles
    // by name.
    return {
        { Role::key, "key" },
        { Role::title, "title" },
        { Role::subtitle, "subtitle" },
        { Role::symbol, "symbol" },
        { Role::fullyRestored, "fullyRestored" },
        { Role::totalText, "totalText" },
        { Role::showsUndo, "showsUndo" },
        { Role::undoText, "undoText" },
        { Role::working, "working" },
        { Role::expanded, "expanded" },
        { Role::cutShort, "cutShort" },
        { Role::showsNotRestored, "showsNotRestored" },
    };
}

} // namespace spacehound
