#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace spacehound {

// A list of engine records shown by a view, one row per record, with one role per named field. The owning
// model changes it on the main thread: a new list that equals the old one changes nothing (unless the model
// asks for a reset), an insert or a replaced row is signalled as such, and anything else resets the view.
template <class Record> class RecordListModel : public QAbstractListModel {
public:
    struct Role {
        QByteArray name;
        std::function<QVariant(const Record&)> value;
    };

    explicit RecordListModel(std::vector<Role> roles, QObject* parent = nullptr)
        : QAbstractListModel(parent)
        , m_roles(std::move(roles))
    {
    }

    [[nodiscard]] const std::vector<Record>& records() const { return m_records; }

    // True when the list changed.
    bool setRecords(std::vector<Record> records)
    {
        if (records == m_records)
            return false;
        reset(std::move(records));
        return true;
    }

    // Replaces the list and resets the views, even when the new list reads the same.
    void reset(std::vector<Record> records)
    {
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
    }

    void insert(int row, Record record)
    {
        beginInsertRows({}, row, row);
        m_records.insert(m_records.begin() + row, std::move(record));
        endInsertRows();
    }

    void replace(int row, Record record)
    {
        m_records[static_cast<std::size_t>(row)] = std::move(record);
        Q_EMIT dataChanged(index(row), index(row));
    }

    // Tells the views that every row's values may read differently now.
    void refreshAll()
    {
        if (!m_records.empty())
            Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_records.size());
    }

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override
    {
        const auto field = static_cast<std::size_t>(role - Qt::UserRole - 1);
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
            || field >= m_roles.size())
            return {};
        return m_roles[field].value(m_records[static_cast<std::size_t>(index.row())]);
    }

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names;
        for (std::size_t field = 0; field < m_roles.size(); ++field)
            names.insert(Qt::UserRole + 1 + static_cast<int>(field), m_roles[field].name);
        return names;
    }

private:
    std::vector<Role> m_roles;
    std::vector<Record> m_records;
};

} // namespace spacehound
