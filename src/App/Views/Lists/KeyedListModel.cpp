/*
 * Holds rows as maps of named values and turns a new list into removals, insertions and updates,
 * or into a full reset. setRows makes that choice and, without a reset, runs three steps that edit
 * m_rows in sequence. Key comparisons go through keyOf, and data and roleNames share one numbering
 * taken from m_roles.
 */
#include "KeyedListModel.hpp"

#include <QSet>

namespace spacehound {

namespace {

const QByteArray keyRole = QByteArrayLiteral("key");

QSet<QByteArray> keySet(const QList<QVariantMap>& rows)
{
    QSet<QByteArray> keys;
    for (const QVariantMap& row : rows)
        keys.insert(KeyedListModel::keyOf(row));
    return keys;
}

} // namespace

KeyedListModel::KeyedListModel(const QStringList& roles, QObject* parent)
    : QAbstractListModel(parent)
{
    m_roles.append(keyRole);
    for (const QString& role : roles)
        m_roles.append(role.toUtf8());
}

QByteArray KeyedListModel::keyOf(const QVariantMap& row)
{
    // A byte array is taken as it is, since a detour through a string could alter bytes that are
    // not UTF-8. Other types compare by their text, so the number 5 and the string "5" are one
    // key.
    const QVariant key = row.value(QString::fromLatin1(keyRole));
    return key.userType() == QMetaType::QByteArray ? key.toByteArray() : key.toString().toUtf8();
}

void KeyedListModel::setRows(QList<QVariantMap> rows)
{
    const int before = count();
    if (keySet(rows).size() != rows.size() || !keepsOrder(rows)) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    } else {
        // The order counts: insertArriving takes a mismatch for a new row, which needs the leaving
        // rows gone, and updateInPlace compares by position.
        removeLeaving(rows);
        insertArriving(rows);
        updateInPlace(rows);
    }
    if (count() != before)
        Q_EMIT countChanged();
}

// Compares the shared keys in old and new order. From a, b, c to c, a, kept is a, c; the new c
// meets a, so the answer is false.
bool KeyedListModel::keepsOrder(const QList<QVariantMap>& rows) const
{
    const QSet<QByteArray> oldKeys = keySet(m_rows);
    const QSet<QByteArray> newKeys = keySet(rows);
    QList<QByteArray> kept;
    for (const QVariantMap& row : m_rows) {
        if (newKeys.contains(keyOf(row)))
            kept.append(keyOf(row));
    }
    qsizetype position = 0;
    for (const QVariantMap& row : rows) {
        if (oldKeys.contains(keyOf(row)) && kept.value(position++) != keyOf(row))
            return false;
    }
    return true;
}

void KeyedListModel::removeLeaving(const QList<QVariantMap>& rows)
{
    const QSet<QByteArray> staying = keySet(rows);
    // Going backwards keeps the indexes still to visit unchanged. Neighbours leave in one removal:
    // if only a and b stay of a, x, y, b, rows 1 to 2 go together.
    for (auto last = static_cast<int>(m_rows.size()) - 1; last >= 0; --last) {
        if (staying.contains(keyOf(m_rows[last])))
            continue;
        int first = last;
        while (first > 0 && !staying.contains(keyOf(m_rows[first - 1])))
            --first;
        beginRemoveRows({}, first, last);
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first;
    }
}

void KeyedListModel::insertArriving(const QList<QVariantMap>& rows)
{
    for (int position = 0; position < rows.size(); ++position) {
        // Rows before position already match. From a, c to a, b, c, position 1 holds c, so b is
        // inserted there and c then matches at 2.
        if (position < m_rows.size() && keyOf(m_rows[position]) == keyOf(rows[position]))
            continue;
        beginInsertRows({}, position, position);
        m_rows.insert(position, rows[position]);
        endInsertRows();
    }
}

void KeyedListModel::updateInPlace(const QList<QVariantMap>& rows)
{
    for (int position = 0; position < rows.size(); ++position) {
        if (m_rows[position] == rows[position])
            continue;
        m_rows[position] = rows[position];
        Q_EMIT dataChanged(index(position), index(position));
    }
}

QVariantMap KeyedListModel::get(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row] : QVariantMap();
}

int KeyedListModel::indexOf(const QVariant& key) const
{
    const QByteArray wanted = keyOf({ { QString::fromLatin1(keyRole), key } });
    for (int position = 0; position < m_rows.size(); ++position) {
        if (keyOf(m_rows[position]) == wanted)
            return position;
    }
    return -1;
}

int KeyedListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant KeyedListModel::data(const QModelIndex& index, int role) const
{
    // UserRole + 1 is field 0, the key; a built-in role such as DisplayRole gives a negative field
    // and so an invalid value.
    const int field = role - Qt::UserRole - 1;
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || field < 0
        || field >= m_roles.size())
        return {};
    return m_rows[index.row()].value(QString::fromUtf8(m_roles[field]));
}

QHash<int, QByteArray> KeyedListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int field = 0; field < m_roles.size(); ++field)
        names.insert(Qt::UserRole + 1 + field, m_roles[field]);
    return names;
}

} // namespace spacehound
