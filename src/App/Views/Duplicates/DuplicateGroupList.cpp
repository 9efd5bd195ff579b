/*
 * Holds finished row texts, identified by their hash, and replaces them with as little disturbance
 * to the views as it can. When the new rows are the old ones with some left out, just the missing
 * rows are removed and the rest are announced as changed. Any other difference, such as a new
 * group or another order, resets the list.
 */
#include "DuplicateGroupList.hpp"

namespace spacehound {

DuplicateGroupList::DuplicateGroupList(QObject* parent)
    : QAbstractListModel(parent)
{
}

void DuplicateGroupList::setRows(std::vector<Row> rows)
{
    if (rows == m_rows)
        return;
    const int before = count();
    if (onlyDrops(rows)) {
        removeDropped(rows);
        // After the removals both lists have the same hashes in the same places, so the new texts
        // can take over without a reset.
        m_rows = std::move(rows);
        if (!m_rows.empty())
            Q_EMIT dataChanged(index(0), index(count() - 1));
    } else {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    if (count() != before)
        Q_EMIT countChanged();
}

// Checks that the new hashes appear among the old in the same order. From A B C D, the rows A C
// pass, while C A fail because no A follows C. No new rows at all pass too, and every old row is
// then removed.
bool DuplicateGroupList::onlyDrops(const std::vector<Row>& rows) const
{
    if (m_rows.empty() || rows.size() > m_rows.size())
        return false;
    std::size_t old = 0;
    for (const Row& row : rows) {
        while (old < m_rows.size() && m_rows[old].hash != row.hash)
            ++old;
        if (old == m_rows.size())
            return false;
        // Steps past the match, so that one old row cannot stand for two new ones.
        ++old;
    }
    return true;
}

// Relies on onlyDrops() having said yes. With old rows A B C D and new rows A C, it removes D,
// keeps C, removes B and keeps A.
void DuplicateGroupList::removeDropped(const std::vector<Row>& rows)
{
    // From the end, so the positions still to remove stay valid.
    std::size_t kept = rows.size();
    for (int row = count() - 1; row >= 0; --row) {
        if (kept > 0 && rows[kept - 1].hash == m_rows[static_cast<std::size_t>(row)].hash) {
            --kept;
            continue;
        }
        beginRemoveRows({}, row, row);
        m_rows.erase(m_rows.begin() + row);
        endRemoveRows();
    }
}

int DuplicateGroupList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant DuplicateGroupList::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case HashRole:
        return row.hash;
    case LeadPathRole:
        return row.leadPath;
    case LeadNameRole:
        return row.leadName;
    case CopiesLineRole:
        return row.copiesLine;
    case ReclaimableTextRole:
        return row.reclaimableText;
    default:
        return {};
    }
}

QHash<int, QByteArray> DuplicateGroupList::roleNames() const
{
    return { { HashRole, "hash" }, { LeadPathRole, "leadPath" }, { LeadNameRole, "leadName" },
        { CopiesLineRole, "copiesLine" }, { ReclaimableTextRole, "reclaimableText" } };
}

} // namespace spacehound
