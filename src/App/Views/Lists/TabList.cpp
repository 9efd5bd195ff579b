/*
 * Hands the given tabs to the base list once, at construction, and answers each role with the
 * matching field of a row.
 */
#include "TabList.hpp"

#include <utility>

namespace spacehound {

TabList::TabList(std::vector<TabRow> tabs, QObject* parent)
    : RowListModel(parent)
{
    setRows(std::move(tabs));
}

QVariant TabList::value(const TabRow& row, int role) const
{
    switch (static_cast<Role>(role)) {
    case TitleRole:
        return row.title;
    case SymbolRole:
        return row.symbol;
    }
    return {};
}

} // namespace spacehound
