/*
 * Answers the lists' data requests by turning a role number into one field of the given row. A
 * role that no case names falls out of the switch and yields an invalid QVariant. The switches
 * have no default, which lets the compiler warn when a Role enumerator lacks a case.
 */
#include "OverviewLists.hpp"

namespace spacehound {

QVariant OverviewLegendList::value(const LegendRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    // Decoded to a QString because the page hands the id back as one, to enterLegendRow and
    // leaveLegendRow.
    case KeyRole:
        return QString::fromUtf8(row.key);
    case LabelRole:
        return row.label;
    case AmountRole:
        return row.amount;
    case IsCategoryRole:
        return row.isCategory;
    case TooltipRole:
        return row.tooltip;
    }
    return {};
}

QVariant ScanProgressItemList::value(const ProgressItemRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case NameRole:
        return row.name;
    case IsDirectoryRole:
        return row.isDirectory;
    case SizeTextRole:
        return row.sizeText;
    case FractionRole:
        return row.fraction;
    }
    return {};
}

QVariant BiggestItemList::value(const BiggestRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case NameRole:
        return row.name;
    // Goes out as raw bytes, since a path need not be valid UTF-8 and decoding could lose the
    // exact name.
    case PathRole:
        return row.path;
    case SizeTextRole:
        return row.sizeText;
    case FractionRole:
        return row.fraction;
    }
    return {};
}

QVariant RecentCleanupList::value(const RecentCleanupRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case TitleRole:
        return row.title;
    case DateTextRole:
        return row.dateText;
    case SizeTextRole:
        return row.sizeText;
    case RestoredRole:
        return row.restored;
    }
    return {};
}

} // namespace spacehound
