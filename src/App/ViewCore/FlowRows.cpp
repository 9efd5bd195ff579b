/*
 * Wraps children into rows greedily, measures the rows and computes each child's position. `place`
 * breaks the rows itself, while `size` measures rows it is given, so the two agree only if those
 * rows came from the same children, width and spacing.
 */
#include "App/ViewCore/FlowRows.hpp"

#include <algorithm>
#include <cmath>

namespace spacehound::FlowRows {

std::vector<Row> breakIntoRows(const std::vector<Size>& children, double maxWidth, double spacing)
{
    std::vector<Row> rows;
    if (children.empty())
        return rows;
    Row current;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Size& child = children[i];
        const double candidate
            = current.indices.empty() ? child.width : current.width + spacing + child.width;
        // With widths 50, 60 and 30, a limit of 100 and gaps of 10, the second child would reach
        // 120 and wraps, and the third lands on exactly 100 and stays. The emptiness check stops
        // an oversized first child from pushing an empty row.
        if (candidate > maxWidth && !current.indices.empty()) {
            rows.push_back(std::move(current));
            current = Row {};
        }
        // Computed afresh because the row may just have been replaced, which makes `candidate` out
        // of date.
        current.width = current.indices.empty() ? child.width : current.width + spacing + child.width;
        current.height = std::max(current.height, child.height);
        current.indices.push_back(i);
    }
    rows.push_back(std::move(current));
    return rows;
}

Size size(const std::vector<Row>& rows, double maxWidth, double rowSpacing)
{
    Size total;
    for (const Row& row : rows) {
        total.width = std::max(total.width, row.width);
        total.height += row.height;
    }
    // With no rows, the unsigned `size() - 1` would wrap to a huge number.
    if (!rows.empty())
        total.height += rowSpacing * static_cast<double>(rows.size() - 1);
    if (std::isfinite(maxWidth))
        total.width = maxWidth;
    return total;
}

std::vector<Placement> place(
    const std::vector<Size>& children, double maxWidth, double spacing, double rowSpacing)
{
    std::vector<Placement> placements(children.size());
    double top = 0;
    for (const Row& row : breakIntoRows(children, maxWidth, spacing)) {
        double x = 0;
        for (std::size_t index : row.indices) {
            // A child 20 high in a row 30 high sits 5 below the row's top.
            placements[index] = { x, top + (row.height - children[index].height) / 2 };
            x += children[index].width + spacing;
        }
        top += row.height + rowSpacing;
    }
    return placements;
}

} // namespace spacehound::FlowRows
