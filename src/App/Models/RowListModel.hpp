#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QVariant>

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace spacehound {

// One role of a list: its number in the model's role enum and the name views read it by.
struct ListRole {
    int role;
    const char* name;
};

// The base of every list a model or a presenter shows: one row per `Row`, made and changed on the main
// thread. `Derived` declares its role enum, the table `static constexpr ListRole roles[]` naming each role
// once (or a `roleTable()` of its own, as RowFieldListModel below), and `QVariant value(const Row&, int role)
// const`; with a `countChanged()` signal it is told when the number of rows changes.
//
// Two ways to change the rows. `assign` takes a new list: one that equals the old changes nothing, anything
// else resets the views; `insert` and `replace` change one row and say so. `setRows` matches rows by their
// unique `key` instead: it keeps the delegates of the rows the list starts and ends with, in place
// (updated where their values differ), and replaces only the rows between in one removal and one
// insertion, so that expanding a group, showing all of it or checking a box keeps every other delegate and
// the view's scroll position, even over thousands of rows; a repeated key resets the views.
template <class Derived, class Row> class RowListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] const std::vector<Row>& rows() const { return m_rows; }
    [[nodiscard]] int count() const { return static_cast<int>(m_rows.size()); }

    // True when the list changed.
    bool assign(std::vector<Row> rows)
    {
        if (rows == m_rows)
            return false;
        reset(std::move(rows));
        return true;
    }

    // Replaces the list and resets the views, even when the new list reads the same.
    void reset(std::vector<Row> rows)
    {
        const int before = count();
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        countMayHaveChanged(before);
    }

    void insert(int row, Row value)
    {
        beginInsertRows({}, row, row);
        m_rows.insert(m_rows.begin() + row, std::move(value));
        endInsertRows();
        countMayHaveChanged(count() - 1);
    }

    void replace(int row, Row value)
    {
        m_rows[static_cast<std::size_t>(row)] = std::move(value);
        Q_EMIT dataChanged(index(row), index(row));
    }

    // Tells the views that every row's values may read differently now.
    void refreshAll()
    {
        if (!m_rows.empty())
            Q_EMIT dataChanged(index(0), index(count() - 1));
    }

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
        countMayHaveChanged(before);
    }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : count();
    }

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        return derived().value(m_rows[static_cast<std::size_t>(index.row())], role);
    }

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names;
        for (const auto& role : derived().roleTable())
            names.insert(role.role, role.name);
        return names;
    }

    // The roles with their names, `Derived::roles` unless `Derived` has a table of its own.
    [[nodiscard]] std::span<const ListRole> roleTable() const { return Derived::roles; }

private:
    [[nodiscard]] const Derived& derived() const { return *static_cast<const Derived*>(this); }

    void countMayHaveChanged(int before)
    {
        if constexpr (requires(Derived & list) { list.countChanged(); }) {
            if (count() != before)
                Q_EMIT static_cast<Derived*>(this)->countChanged();
        }
    }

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

// A role of a list that a model keeps of its records: its number, its name, and how it reads a record,
// with the model at hand for what the record alone does not say (such as whether it is selected).
template <class Owner, class Row> struct RowField {
    int role;
    const char* name;
    QVariant (*value)(const Owner& owner, const Row& row);
};

// A model's list of its records, read through the model's table of fields: the table lists the model's
// role enum in order from Qt::UserRole + 1, so that a role finds its field at once.
template <class Owner, class Row>
class RowFieldListModel : public RowListModel<RowFieldListModel<Owner, Row>, Row> {
public:
    using Field = RowField<Owner, Row>;

    RowFieldListModel(const Owner& owner, std::span<const Field> fields, QObject* parent = nullptr)
        : RowListModel<RowFieldListModel<Owner, Row>, Row>(parent)
        , m_owner(owner)
        , m_fields(fields)
    {
        for (std::size_t at = 0; at < m_fields.size(); ++at)
            Q_ASSERT(m_fields[at].role == Qt::UserRole + 1 + static_cast<int>(at));
    }

    [[nodiscard]] std::span<const Field> roleTable() const { return m_fields; }

    [[nodiscard]] QVariant value(const Row& row, int role) const
    {
        const auto at = static_cast<std::size_t>(role - Qt::UserRole - 1);
        return at < m_fields.size() ? m_fields[at].value(m_owner, row) : QVariant();
    }

private:
    const Owner& m_owner;
    std::span<const Field> m_fields;
};

} // namespace spacehound
