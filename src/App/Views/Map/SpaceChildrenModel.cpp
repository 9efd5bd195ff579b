/*
 * Lists the children of the explorer's centre as node numbers and reads names, sizes and staging
 * from the explorer when a view asks for them. readRows gathers the numbers together with the
 * count, total and centre. A tree change goes through reload, which resets the model; changes of
 * centre, colouring or sizes go through refresh, which edits the rows in place. Both announce the
 * derived texts and the selected row once the rows are settled.
 */
#include "SpaceChildrenModel.hpp"

#include <algorithm>
#include <vector>

#include "App/Models/CountFormatter.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/ViewCore/OverlaidTree.hpp"
#include "App/Views/AppBinding.hpp"
#include "SpaceExplorer.hpp"

namespace spacehound {

namespace {

QString text(const std::string& bytes)
{
    return QString::fromStdString(bytes);
}

QString bytesText(std::uint64_t bytes)
{
    return ModelText::bytes(bytes);
}

} // namespace

SpaceChildrenModel::SpaceChildrenModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void SpaceChildrenModel::setExplorer(SpaceExplorer* next)
{
    if (!rebind(m_explorer, next, this))
        return;
    if (m_explorer) {
        connect(m_explorer, &SpaceExplorer::focusChanged, this, &SpaceChildrenModel::focusChanged);
        connect(m_explorer, &SpaceExplorer::treeChanged, this, &SpaceChildrenModel::reload);
        connect(m_explorer, &SpaceExplorer::coloringChanged, this, &SpaceChildrenModel::refresh);
        connect(m_explorer, &SpaceExplorer::sizesChanged, this, &SpaceChildrenModel::refresh);
    }
    Q_EMIT explorerChanged();
    reload();
}

void SpaceChildrenModel::focusChanged()
{
    // A focus change with the same centre can only move the selection, so the rows are left alone.
    if (m_explorer && m_explorer->center() != m_center)
        refresh();
    else
        Q_EMIT selectedRowChanged();
}

void SpaceChildrenModel::reload()
{
    // Node numbers belong to one tree, so rows from the former tree cannot be matched with the new
    // ones by number.
    beginResetModel();
    m_rows = readRows();
    endResetModel();
    Q_EMIT rowsChanged();
    Q_EMIT selectedRowChanged();
}

void SpaceChildrenModel::refresh()
{
    // Taken before readRows, which overwrites m_center.
    const std::int32_t previousCenter = m_center;
    replaceRows(readRows());
    Q_EMIT rowsChanged();
    if (m_center != previousCenter)
        Q_EMIT centerReplaced();
    Q_EMIT selectedRowChanged();
}

std::vector<std::int32_t> SpaceChildrenModel::readRows()
{
    // Without a tree these values stand, so the texts describe an empty list instead of the former
    // centre.
    m_childCount = 0;
    m_total = 0;
    m_center = -1;
    if (!m_explorer || !m_explorer->hasTree())
        return {};
    const ScanTree& tree = *m_explorer->tree();
    m_center = m_explorer->center();
    std::vector<std::int32_t> scratch;
    const auto children
        = OverlaidTree(tree, m_explorer->scan()->overlay()).visibleChildren(m_center, scratch);
    // Counted before the cut to maxRows: with 1,000 visible children there are 300 rows, and
    // leftOutText speaks of the other 700.
    m_childCount = static_cast<std::int64_t>(children.size());
    m_total = m_explorer->effectiveSize(m_center);
    return { children.begin(),
        children.begin() + static_cast<std::ptrdiff_t>(std::min(children.size(), maxRows)) };
}

// Matches rows by position, not by node. From 5 rows to 3, rows 3 to 4 are removed and 0 to 2
// overwritten; from 3 to 5, rows 0 to 2 are overwritten and 3 to 4 inserted.
void SpaceChildrenModel::replaceRows(std::vector<std::int32_t> rows)
{
    const std::size_t kept = std::min(rows.size(), m_rows.size());
    if (rows.size() < m_rows.size()) {
        beginRemoveRows({}, static_cast<int>(kept), static_cast<int>(m_rows.size()) - 1);
        m_rows.resize(kept);
        endRemoveRows();
    }
    std::copy(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(kept), m_rows.begin());
    if (rows.size() > kept) {
        beginInsertRows({}, static_cast<int>(kept), static_cast<int>(rows.size()) - 1);
        // The first kept entries were copied above, so this move changes nothing before the
        // announced range.
        m_rows = std::move(rows);
        endInsertRows();
    }
    // Sent even where the node number is the same, because its size, category or staging may have
    // changed and the model stores none of them. With no kept rows there is no range to name.
    if (kept > 0)
        Q_EMIT dataChanged(index(0), index(static_cast<int>(kept) - 1));
}

QString SpaceChildrenModel::countText() const
{
    return text(CountFormatter::items(m_childCount));
}

QString SpaceChildrenModel::sizeText() const
{
    return bytesText(m_total);
}

QString SpaceChildrenModel::leftOutText() const
{
    const auto leftOut = m_childCount - static_cast<std::int64_t>(m_rows.size());
    return leftOut > 0 ? text(CountFormatter::counted(leftOut, "smaller item", "smaller items")) : QString();
}

int SpaceChildrenModel::selectedRow() const
{
    if (!m_explorer || !m_explorer->focus().selected)
        return -1;
    // Searches the listed rows only, so a selected child past the first 300 gives -1.
    const auto found = std::find(m_rows.begin(), m_rows.end(), *m_explorer->focus().selected);
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

int SpaceChildrenModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SpaceChildrenModel::nodeAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[static_cast<std::size_t>(row)] : -1;
}

QVariant SpaceChildrenModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, which nodeAt answers with -1, so it ends in the check below.
    const int node = nodeAt(index.row());
    if (node < 0 || !m_explorer || !m_explorer->hasTree())
        return {};
    const ScanTree& tree = *m_explorer->tree();
    const std::uint64_t size = m_explorer->effectiveSize(node);
    const auto category = m_explorer->nodeColoring().inheritedCategory(node, tree);
    switch (role) {
    case NodeRole:
        return node;
    case NameRole:
        return ModelText::display(tree.name(node));
    case PathRole:
        return ModelText::exactBytes(tree.path(node));
    case SizeTextRole:
        return bytesText(size);
    case FractionRole:
        // A child of 50 bytes in a centre of 200 gives 0.25; the minimum of 1 avoids dividing by
        // zero in an empty centre.
        return static_cast<double>(size) / static_cast<double>(std::max<std::uint64_t>(m_total, 1));
    case CategoryRole:
        return category ? text(std::string(rawValue(*category))) : QString();
    case IsStagedRole:
        return m_explorer->isStaged(node);
    case IsDirectoryRole:
        return tree.isDirectory(node);
    case AccessibleValueRole:
        return category
            ? bytesText(size) + QStringLiteral(", reclaimable ") + text(std::string(title(*category)))
            : bytesText(size);
    default:
        return {};
    }
}

QHash<int, QByteArray> SpaceChildrenModel::roleNames() const
{
    return { { NodeRole, "node" }, { NameRole, "name" }, { PathRole, "path" }, { SizeTextRole, "sizeText" },
        { FractionRole, "fraction" }, { CategoryRole, "category" }, { IsStagedRole, "isStaged" },
        { IsDirectoryRole, "isDirectory" }, { AccessibleValueRole, "accessibleValue" } };
}

} // namespace spacehound
