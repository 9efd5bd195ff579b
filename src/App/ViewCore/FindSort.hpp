#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

// How the find page's results table orders its rows: by the columns the person clicked, the latest
// first, each ascending or descending. Plain functions over the rows' values.
namespace spacehound::FindSort {

enum class Column { name, size, kind, modified, where };

struct Key {
    Column column = Column::name;
    bool ascending = true;

    friend bool operator==(const Key&, const Key&) = default;
};

// The comparators in the order they are asked; empty keeps the search's order.
using Order = std::vector<Key>;

// A click on a column's header: that column goes first, ascending; when it already is first, its
// direction turns.
[[nodiscard]] Order clicked(Order order, Column column);

// The values a row is sorted by.
struct Row {
    std::string_view name; // bytes
    std::uint64_t size = 0;
    std::string_view kindTitle;
    double modified = 0; // seconds since 1970
    std::string_view folder; // bytes
};

// Compares two kind titles as the person's language sorts them: negative, 0 or positive.
using TextCompare = std::function<int(std::string_view, std::string_view)>;

// The positions of `rows` in `order`: the first key that tells two rows apart decides, and rows equal
// under every key keep their positions (names and folders by their bytes, kinds by `kindCompare`).
[[nodiscard]] std::vector<std::size_t> sorted(
    std::span<const Row> rows, const Order& order, const TextCompare& kindCompare);

// The table's column widths for the width it has: Name, Size, Kind and Modified at their ideal widths
// (300, 90, 90, 110) while "Where" keeps at least `whereMinimum`; on a narrower table they give up width
// down to their minimums (180, 70, 70, 90), the name first, then the date, the kind and the size.
struct ColumnWidths {
    double name = 0;
    double size = 0;
    double kind = 0;
    double modified = 0;
    double where = 0;

    friend bool operator==(const ColumnWidths&, const ColumnWidths&) = default;
};
inline constexpr double whereMinimum = 120;
[[nodiscard]] ColumnWidths columnWidths(double tableWidth);

} // namespace spacehound::FindSort
