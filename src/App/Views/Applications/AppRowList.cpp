/*
 * Maps the apps list's roles to the fields of a row, and to the names that views use for them.
 */
#include "AppRowList.hpp"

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
    // A role outside the enum matches no case and gives an invalid QVariant.
    return {};
}

QHash<int, QByteArray> AppRowList::roleNames() const
{
    // A role added to the enum needs an entry here as well as a case in value().
    return {
        { PathRole, "path" },
        { NameRole, "name" },
        { CaptionRole, "caption" },
        { IsAppleRole, "isApple" },
        { IsMeasuredRole, "isMeasured" },
        { SizeTextRole, "sizeText" },
        { IconSourceRole, "iconSource" },
    };
}

} // namespace spacehound
