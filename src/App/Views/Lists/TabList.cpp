#include "TabList.hpp"

#include <utility>

namespace spacehound {

TabList::TabList(std::vector<TabRow> tabs, QObject* parent)
    : KeyedRows(parent)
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

QHash<int, QByteArray> TabList::roleNames() const
{
    return { { TitleRole, "title" }, { SymbolRole, "symbol" } };
}

} // namespace spacehound
