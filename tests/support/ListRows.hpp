#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QVariantMap>

namespace spacehound::test {

// The row `row` of a list by role name, read through the model as a view reads it; an empty map when there
// is no such row.
inline QVariantMap rowValues(const QAbstractItemModel& model, int row)
{
    QVariantMap values;
    const QModelIndex index = model.index(row, 0);
    if (!index.isValid())
        return values;
    const QHash<int, QByteArray> names = model.roleNames();
    for (auto name = names.begin(); name != names.end(); ++name)
        values.insert(QString::fromUtf8(name.value()), model.data(index, name.key()));
    return values;
}

} // namespace spacehound::test
