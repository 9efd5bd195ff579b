/*
 * Converts skipped items and restore failures into display rows, and answers the role lookups of
 * the three sheet lists. The rowsOf functions keep the input's order and make one row per entry,
 * while staged rows arrive ready-made from ConfirmCleanupModel. Each value() maps a role to one
 * field of a row.
 */
#include "SheetLists.hpp"

#include "App/Models/ModelText.hpp"
#include "App/ViewCore/CleanupTexts.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

std::vector<SkippedItemRow> SkippedItemList::rowsOf(const std::vector<SkippedItem>& items)
{
    std::vector<SkippedItemRow> rows;
    rows.reserve(items.size());
    for (const SkippedItem& item : items) {
        // The name is only the path's last component, so two items can share a name; the key tells
        // them apart.
        rows.push_back({ .key = ModelText::exactBytes(item.path),
            .name = ModelText::display(Paths::lastComponent(item.path)),
            .reason = QString::fromStdString(item.reason.summary()) });
    }
    return rows;
}

QVariant SkippedItemList::value(const SkippedItemRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case KeyRole:
    case PathRole:
        return row.key;
    case NameRole:
        return row.name;
    case ReasonRole:
        return row.reason;
    }
    // A role outside the enum matches no case and gets an invalid QVariant.
    return {};
}

std::vector<RestoreFailureRow> RestoreFailureList::rowsOf(const std::vector<RestoreFailure>& failures)
{
    std::vector<RestoreFailureRow> rows;
    rows.reserve(failures.size());
    for (const RestoreFailure& failure : failures) {
        // Keyed by id, unlike the two lists that use the path.
        rows.push_back({ .key = QByteArray::fromStdString(failure.itemID.uuidString()),
            .name = ModelText::display(CleanupTexts::displayName(failure.path)),
            .reason = QString::fromStdString(failure.message) });
    }
    return rows;
}

QVariant RestoreFailureList::value(const RestoreFailureRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case KeyRole:
        // The id is plain text, so it goes out as a string; the path keys of the other lists stay
        // bytes, since a path need not be valid UTF-8.
        return QString::fromUtf8(row.key);
    case NameRole:
        return row.name;
    case ReasonRole:
        return row.reason;
    }
    return {};
}

QVariant StagedItemList::value(const StagedItemRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case KeyRole:
    case PathRole:
        return row.key;
    case NameRole:
        return row.name;
    case DetailRole:
        return row.detail;
    case SizeTextRole:
        return row.sizeText;
    case SectionRole:
        return row.section;
    case KeepLabelRole:
        return row.keepLabel;
    case KeptRole:
        return row.kept;
    }
    return {};
}

} // namespace spacehound
