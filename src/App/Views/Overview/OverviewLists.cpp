#include "OverviewLists.hpp"

namespace spacehound {

QVariant OverviewLegendList::value(const LegendRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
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

QHash<int, QByteArray> OverviewLegendList::roleNames() const
{
    return { { KeyRole, "key" }, { LabelRole, "label" }, { AmountRole, "amount" },
        { IsCategoryRole, "isCategory" }, { TooltipRole, "tooltip" } };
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

QHash<int, QByteArray> ScanProgressItemList::roleNames() const
{
    return { { NameRole, "name" }, { IsDirectoryRole, "isDirectory" }, { SizeTextRole, "sizeText" },
        { FractionRole, "fraction" } };
}

QVariant BiggestItemList::value(const BiggestRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case NameRole:
        return row.name;
    case PathRole:
        return row.path;
    case SizeTextRole:
        return row.sizeText;
    case FractionRole:
        return row.fraction;
    }
    return {};
}

QHash<int, QByteArray> BiggestItemList::roleNames() const
{
    return { { NameRole, "name" }, { PathRole, "path" }, { SizeTextRole, "sizeText" },
        { FractionRole, "fraction" } };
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

QHash<int, QByteArray> RecentCleanupList::roleNames() const
{
    return { { TitleRole, "title" }, { DateTextRole, "dateText" }, { SizeTextRole, "sizeText" },
        { RestoredRole, "restored" } };
}

} // namespace spacehound
