/*
 * Answers, for the page's five lists, which field of a row belongs to a role. The methods are
 * plain lookups that change nothing: the rows arrive already worded for display, and the role
 * names sit in the header's tables. A role that a list doesn't know gives an invalid QVariant.
 */
#include "ApplicationsLists.hpp"

namespace spacehound {

QVariant AppRowList::value(const AppRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case PathRole:
        return row.key;
    case NameRole:
        return row.name;
    case CaptionRole:
        return row.caption;
    case IsAppleRole:
        return row.isApple;
    case IsMeasuredRole:
        return row.isMeasured;
    case SizeTextRole:
        return row.sizeText;
    case IconSourceRole:
        return row.iconSource;
    }
    return {};
}

QVariant SupportFileList::value(const SupportFileRow& row, int role) const
{
    // Role numbers mean something only within their own list, as each enum starts again at
    // Qt::UserRole + 1: the third role is the place here, but the version line in AppUpdateList.
    switch (static_cast<Role>(role)) {
    case PathRole:
        return row.key;
    case NameRole:
        return row.name;
    case PlaceRole:
        return row.place;
    case SizeTextRole:
        return row.sizeText;
    case CheckedRole:
        return row.checked;
    }
    return {};
}

QVariant LeftoverList::value(const LeftoverRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case PathRole:
        return row.key;
    case NameRole:
        return row.name;
    case DetailRole:
        return row.detail;
    case SizeTextRole:
        return row.sizeText;
    case StagedRole:
        return row.staged;
    case CheckedRole:
        return row.checked;
    }
    return {};
}

QVariant AppUpdateList::value(const AppUpdateRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case PathRole:
        return row.key;
    case NameRole:
        return row.name;
    case VersionLineRole:
        return row.versionLine;
    case IconSourceRole:
        return row.iconSource;
    case UpdateStateRole:
        // The enum goes out as a plain int, so a view compares it with the values of
        // AppsModel.UpdateState.
        return static_cast<int>(row.updateState);
    case StatusTextRole:
        return row.statusText;
    case TooltipRole:
        return row.tooltip;
    }
    return {};
}

QVariant LoginItemList::value(const LoginItemRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case PlistPathRole:
        // The key is the path of the entry's file, given here as "plistPath" instead of "path".
        return row.key;
    case LabelRole:
        return row.label;
    case DetailRole:
        return row.detail;
    case SymbolRole:
        return row.symbol;
    case SectionRole:
        return row.section;
    case IsOnRole:
        return row.isOn;
    }
    return {};
}

} // namespace spacehound
