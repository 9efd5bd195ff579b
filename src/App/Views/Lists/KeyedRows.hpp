#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QSet>
#include <QVariantMap>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace spacehound {

// Typed rows for a view, each with a unique `key`; the base of a presenter's list model. `Derived`
// declares the role enum, `roleNames()`, `QVariant value(const Row&, int role) const` and a `countChanged()`
// signal. A new list keeps the delegates of the rows it starts and ends with, in place (updated where their
// values differ), and replaces only the rows between in one removal and one insertion: expanding a group,
// showing all of it or checking a box keeps every other delegate and the view's scroll position, even over
// thousands of rows. A repeated key resets the view. Made and fed by a presenter on the main thread.
template <class Derived, class Row> class KeyedRows : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] const std::vector<Row>& rows() const { return m_rows; }
    [[nodiscard]] int count() const { return static_cast<int>(m_rows.size()); }

    // The position of the row with `key`, or -1.
    [[nodiscard]] int indexOfKey(const QByteArray& key) const
    {
        const auto found = std::ranges::find(m_rows, key, &Row::key);
        return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
    }

    void setRows(std::vector<Row> rows)
    {
        const int before = count();
        if (hasRepeatedKey(rows)) {
            beginResetModel();
            m_rows = std::move(rows);
            endResetModel();
        } else {
            replaceChanged(std::move(rows));
        }
        if (count() != before)
            Q_EMIT static_cast<Derived*>(this)->countChanged();
    }

    // The row at `row` by role name, or an empty map when there is none.
    [[nodiscard]] QVariantMap valuesAt(int row) const
    {
        QVariantMap values;
        if (row < 0 || row >= count())
            return values;
        const QHash<int, QByteArray> names = roleNames();
        for (auto name = names.begin(); name != names.end(); ++name)
            values.insert(QString::fromUtf8(name.value()),
                static_cast<const Derived*>(this)->value(m_rows[static_cast<std::size_t>(row)], name.key()));
        return values;
    }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : count();
    }

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        return static_cast<const Derived*>(this)->value(m_rows[static_cast<std::size_t>(index.row())], role);
    }

private:
    [[nodiscard]] static bool hasRepeatedKey(const std::vector<Row>& rows)
    {
        QSet<QByteArray> keys;
        keys.reserve(static_cast<qsizetype>(rows.size()));
        for (const Row& row : rows)
            keys.insert(row.key);
        return keys.size() != static_cast<qsizetype>(rows.size());
    }

    void replaceChanged(std::vector<Row> rows)
    {
        const std::size_t shorter = std::min(m_rows.size(), rows.size());
        std::size_t head = 0;
        while (head < shorter && m_rows[head].key == rows[head].key)
            ++head;
        std::size_t tail = 0;
        while (
            tail < shorter - head && m_rows[m_rows.size() - 1 - tail].key == rows[rows.size() - 1 - tail].key)
            ++tail;
        // The rows kept at both ends, with their new values.
        updateRange(rows, 0, head, 0);
        updateRange(rows, m_rows.size() - tail, tail,
            static_cast<std::ptrdiff_t>(rows.size()) - static_cast<std::ptrdiff_t>(m_rows.size()));
        if (m_rows.size() - tail > head) {
            beginRemoveRows({}, static_cast<int>(head), static_cast<int>(m_rows.size() - tail - 1));
            m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(head),
                m_rows.end() - static_cast<std::ptrdiff_t>(tail));
            endRemoveRows();
        }
        if (rows.size() - tail > head) {
            beginInsertRows({}, static_cast<int>(head), static_cast<int>(rows.size() - tail - 1));
            m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(head),
                std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(head)),
                std::make_move_iterator(rows.end() - static_cast<std::ptrdiff_t>(tail)));
            endInsertRows();
        }
    }

    // Copies `length` rows from `rows` at `from + shift` onto the rows at `from`, telling the views of each
    // run of rows that changed.
    void updateRange(const std::vector<Row>& rows, std::size_t from, std::size_t length, std::ptrdiff_t shift)
    {
        std::size_t at = from;
        while (at < from + length) {
            if (m_rows[at] == rows[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + shift)]) {
                ++at;
                continue;
            }
            const std::size_t first = at;
            while (at < from + length
                && !(m_rows[at] == rows[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + shift)])) {
                m_rows[at] = rows[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + shift)];
                ++at;
            }
            Q_EMIT dataChanged(index(static_cast<int>(first)), index(static_cast<int>(at - 1)));
        }
    }

    std::vector<Row> m_rows;
};

} // namespace spacehound
