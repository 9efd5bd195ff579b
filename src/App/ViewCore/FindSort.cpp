/*
 * Orders table rows through a list of sort keys and fits the column widths to the table. A header
 * click goes through `clicked`, which returns the new key list, and `sorted` applies that list and
 * returns row positions, leaving the rows untouched. `columnWidths` is independent of both.
 */
#include "App/ViewCore/FindSort.hpp"

#include <algorithm>
#include <numeric>

namespace spacehound::FindSort {

namespace {

template <class T> int compareValues(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareBy(Column column, const Row& a, const Row& b, const TextCompare& kindCompare)
{
    switch (column) {
    case Column::name:
        return compareValues(a.name, b.name);
    case Column::size:
        return compareValues(a.size, b.size);
    case Column::kind:
        return kindCompare(a.kindTitle, b.kindTitle);
    case Column::modified:
        return compareValues(a.modified, b.modified);
    case Column::where:
        break;
    }
    return compareValues(a.folder, b.folder);
}

} // namespace

Order clicked(Order order, Column column)
{
    // From size ascending, a click on name gives name then size, both ascending; a second click on
    // name turns it to descending and leaves size as it was.
    if (!order.empty() && order.front().column == column) {
        order.front().ascending = !order.front().ascending;
        return order;
    }
    // Dropping the column's older key keeps it from appearing twice, where the later one could
    // never decide.
    std::erase_if(order, [&](const Key& key) { return key.column == column; });
    order.insert(order.begin(), Key { column, true });
    return order;
}

std::vector<std::size_t> sorted(std::span<const Row> rows, const Order& order, const TextCompare& kindCompare)
{
    std::vector<std::size_t> positions(rows.size());
    std::iota(positions.begin(), positions.end(), std::size_t { 0 });
    if (order.empty())
        return positions;
    // Direction is applied per key instead of by reversing the result, so the stable sort keeps
    // tied rows in their incoming order even when descending.
    std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
        for (const Key& key : order) {
            const int comparison = compareBy(key.column, rows[a], rows[b], kindCompare);
            if (comparison != 0)
                return key.ascending ? comparison < 0 : comparison > 0;
        }
        return false;
    });
    return positions;
}

ColumnWidths columnWidths(double tableWidth)
{
    ColumnWidths widths { 300, 90, 90, 110, 0 };
    struct Give {
        double ColumnWidths::*column;
        double minimum;
    };
    constexpr Give order[] = { { &ColumnWidths::name, 180 }, { &ColumnWidths::modified, 90 },
        { &ColumnWidths::kind, 70 }, { &ColumnWidths::size, 70 } };
    const auto fixed = [&] { return widths.name + widths.size + widths.kind + widths.modified; };
    // The ideal widths add up to 590, so nothing is missing from 710 upwards. At 600, 110 is
    // missing and the name column alone gives it, going to 190. The four columns can give 180 in
    // all, so below 530 the columns together are wider than the table.
    double missing = fixed() + whereMinimum - std::max(tableWidth, 0.0);
    for (const Give& give : order) {
        if (missing <= 0)
            break;
        const double taken = std::min(missing, widths.*give.column - give.minimum);
        widths.*give.column -= taken;
        missing -= taken;
    }
    // `fixed` is called again because the loop has changed the widths it adds up.
    widths.where = std::max(whereMinimum, tableWidth - fixed());
    return widths;
}

} // namespace spacehound::FindSort
