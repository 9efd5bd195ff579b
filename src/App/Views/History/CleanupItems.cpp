/*
 * Builds the two lists inside an expanded cleanup card. The presenter and the cleanup id arrive
 * separately and in either order; each change runs refresh(), which looks the cleanup up among the
 * presenter's cards and rebuilds both lists from it. Until both are known, or when the id matches
 * no shown cleanup, the lists are empty. The helpers above the class work out an item's status
 * first, and its menu follows from that status.
 */
#include "CleanupItems.hpp"

#include "App/Models/ActivityModel.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Views/AppBinding.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound {

namespace {

QString text(std::string_view utf8)
{
    // The length is passed along because a string_view need not end in a null byte.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

CleanupItems::Status status(
    const ActivityModel& activity, const CleanupTransaction& cleanup, std::size_t index)
{
    // Restored is tested first, so a put-back item never reads as gone just because it is no
    // longer in the Trash. The index must lie within the cleanup's items.
    if (cleanup.items[index].isRestored())
        return CleanupItems::Status::putBack;
    // Until the Trash was looked at, an item counts as still there.
    return !activity.isCounted(cleanup) || activity.isRestorable(cleanup, index)
        ? CleanupItems::Status::inTrash
        : CleanupItems::Status::gone;
}

// A put-back item is shown where it came back, when that was recorded; one still in the Trash is shown
// there.
CleanupItems::ItemMenu menuFor(const TrashedItem& item, CleanupItems::Status status)
{
    if (status == CleanupItems::Status::putBack)
        return item.restoredPath && !item.restoredPath->empty() ? CleanupItems::ItemMenu::restoredFile
                                                                : CleanupItems::ItemMenu::none;
    return status == CleanupItems::Status::inTrash ? CleanupItems::ItemMenu::trash
                                                   : CleanupItems::ItemMenu::none;
}

MovedItemRow itemRow(const TrashedItem& item, CleanupItems::Status status, const std::string& home)
{
    // An item with no recorded place gets an empty path here, and the tooltip below stays empty as
    // well.
    const std::string restoredTo = item.restoredPath.value_or(std::string());
    return {
        .key = QByteArray::fromStdString(item.id.uuidString()),
        .name = ModelText::display(Paths::lastComponent(item.originalPath)),
        .place = ModelText::display(Paths::abbreviatingHome(item.originalPath, home)),
        .sizeText = ModelText::bytes(item.allocatedSize),
        .category = text(rawValue(item.category)),
        .status = static_cast<int>(status),
        .tooltip = item.restoredPath
            ? "Restored to " + ModelText::display(Paths::abbreviatingHome(restoredTo, home))
            : QString(),
        .restoredPath = ModelText::exactBytes(restoredTo),
        .trashPath = ModelText::exactBytes(item.trashPath),
        .menu = static_cast<int>(menuFor(item, status)),
    };
}

} // namespace

CleanupItems::CleanupItems(QObject* parent)
    : QObject(parent)
{
}

void CleanupItems::setPresenter(HistoryPresenter* presenter)
{
    if (!rebind(m_presenter, presenter, this))
        return;
    // Tested after the rebind, as the presenter may have been set to null; refresh() then empties
    // the lists.
    if (m_presenter)
        connect(m_presenter, &HistoryPresenter::cleanupsChanged, this, &CleanupItems::refresh);
    // The lists are filled before the signal, so whoever reacts to it reads the new presenter's
    // items.
    refresh();
    Q_EMIT presenterChanged();
}

void CleanupItems::setCleanupID(const QString& id)
{
    if (id == m_cleanupID)
        return;
    m_cleanupID = id;
    refresh();
    Q_EMIT cleanupIDChanged();
}

void CleanupItems::refresh()
{
    const AppModel* app = m_presenter ? m_presenter->app() : nullptr;
    // A copy of the cleanup, so the rows below are all built from one state of it.
    const std::optional<CleanupTransaction> cleanup
        = app ? m_presenter->cards()->transaction(m_cleanupID) : std::nullopt;
    std::vector<MovedItemRow> items;
    if (cleanup) {
        const std::string home = Paths::home();
        // Runs by index because the activity is asked about an item by its position in the
        // cleanup. The rows keep that order.
        for (std::size_t index = 0; index < cleanup->items.size(); ++index)
            items.push_back(itemRow(cleanup->items[index], status(*app->activity(), *cleanup, index), home));
    }
    // Set even when no cleanup was found, so the rows of the one shown before don't stay behind.
    m_items.setRows(std::move(items));
    m_skipped.setRows(cleanup ? SkippedItemList::rowsOf(cleanup->skipped) : std::vector<SkippedItemRow> {});
}

} // namespace spacehound
