#pragma once

#include <cstddef>
#include <vector>

namespace spacehound {

// Rows of a flow layout: children placed left to right, wrapping onto a new row like words in a
// paragraph. Nothing is ever shrunk: a child wider than the row starts a row of its own and overflows.
namespace FlowRows {

struct Size {
    double width = 0;
    double height = 0;
};

struct Row {
    std::vector<std::size_t> indices; // positions of the row's children, in order
    double width = 0; // including the gaps
    double height = 0; // of the row's tallest child
};

struct Placement {
    double x = 0;
    double y = 0;
};

// Breaks children of the given ideal sizes into rows no wider than `maxWidth` (infinity: one row). A
// child whose right edge lands exactly on `maxWidth` still fits.
[[nodiscard]] std::vector<Row> breakIntoRows(
    const std::vector<Size>& children, double maxWidth, double spacing);

// The size of the whole layout: the given width when there is one (`maxWidth` finite), else the widest
// row's; the rows' heights and the gaps between them.
[[nodiscard]] Size size(const std::vector<Row>& rows, double maxWidth, double rowSpacing);

// The top-left corner of each child (by index), rows starting at the origin; a child shorter than its
// row is centred vertically in it.
[[nodiscard]] std::vector<Placement> place(
    const std::vector<Size>& children, double maxWidth, double spacing, double rowSpacing);

} // namespace FlowRows

} // namespace spacehound
