/*
 * Turns a field of a history row into the QVariant a view reads under a role. Each class's value()
 * switches over its own Role enum, and the names QML uses for the same roles stand in the class's
 * roles table. A new role therefore needs an enumerator, a table entry and a case here.
 */
#include "HistoryLists.hpp"

namespace spacehound {

QVariant MovedItemList::value(const MovedItemRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case KeyRole:
        return QString::fromUtf8(row.key);
    case NameRole:
        return row.name;
    case PlaceRole:
        return row.place;
    case SizeTextRole:
        return row.sizeText;
    case CategoryRole:
        return row.category;
    case StatusRole:
        return row.status;
    case TooltipRole:
        return row.tooltip;
    case RestoredPathRole:
        return row.restoredPath;
    case TrashPathRole:
        return row.trashPath;
    case MenuRole:
        return row.menu;
    }
    // Reached for a role outside the enum, such as Qt::DisplayRole: an invalid QVariant.
    return {};
}

QVariant LastingRuleList::value(const LastingRuleRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case KeyRole:
        return QString::fromUtf8(row.key);
    case TitleRole:
        return row.title;
    case CategoryRole:
        return row.category;
    case VerdictRole:
        return row.verdict;
    case VerdictIsWarningRole:
        return row.verdictIsWarning;
    case StayedShareRole:
        return row.stayedShare;
    case HasStayedRole:
        return row.hasStayed;
    case HasCameBackRole:
        return row.hasCameBack;
    case FiguresRole:
        return row.figures;
    }
    return {};
}

QVariant SavedSnapshotList::value(const SavedSnapshotRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case KeyRole:
        return QString::fromUtf8(row.key);
    case NameRole:
        return row.name;
    case DetailRole:
        return row.detail;
    case SizeTextRole:
        return row.sizeText;
    case PickedRole:
        return row.picked;
    }
    return {};
}

QVariant FolderChangeList::value(const FolderChangeRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case KeyRole:
        // The key stays raw bytes, where the lists above decode theirs from UTF-8: a path need not
        // be valid UTF-8, and decoding could change it so that it no longer matched.
        return row.key;
    case NameRole:
        return row.name;
    case PathRole:
        return row.path;
    case DeltaTextRole:
        return row.deltaText;
    }
    return {};
}

} // namespace spacehound
