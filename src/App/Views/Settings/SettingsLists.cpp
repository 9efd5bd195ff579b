/*
 * Key and path roles share the row's exact bytes; an unknown role gives an invalid QVariant.
 */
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

} // namespace spacehound
