#include "SettingsLists.hpp"

namespace spacehound {

QVariant ExcludedFolderList::value(const ExcludedFolderRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case KeyRole:
    case PathRole:
        return row.key;
    case TextRole:
        return row.text;
    }
    return {};
}

QHash<int, QByteArray> ExcludedFolderList::roleNames() const
{
    return {
        { KeyRole, "key" },
        { PathRole, "path" },
        { TextRole, "text" },
    };
}

} // namespace spacehound
