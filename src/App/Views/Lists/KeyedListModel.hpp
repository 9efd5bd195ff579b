#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace spacehound {

// Rows for a view, each a map of named values whose "key" identifies the row. A new list keeps the
// delegates of the rows that stay, so their view state (an expanded row, a scroll position) survives:
// rows that keep their key are updated in place, rows that left are removed and new ones inserted, as long
// as the rows both lists share keep their order; any other change resets the view. Made and fed by a
// presenter on the main thread.
class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // `roles` names the values of a row besides "key", which every row has.
    explicit KeyedListModel(const QStringList& roles, QObject* parent = nullptr);

    // Keys must be unique; a list with a repeated key resets the view.
    void setRows(QList<QVariantMap> rows);
    [[nodiscard]] const QList<QVariantMap>& rows() const { return m_rows; }
    [[nodiscard]] int count() const { return static_cast<int>(m_rows.size()); }
    // The row at `row`, or an empty map; for tests and for code that has an index.
    Q_INVOKABLE [[nodiscard]] QVariantMap get(int row) const;
    // The position of the row with `key`, or -1.
    Q_INVOKABLE [[nodiscard]] int indexOf(const QVariant& key) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The key as bytes, as rows compare it.
    [[nodiscard]] static QByteArray keyOf(const QVariantMap& row);

Q_SIGNALS:
    void countChanged();

private:
    [[nodiscard]] bool keepsOrder(const QList<QVariantMap>& rows) const;
    void removeLeaving(const QList<QVariantMap>& rows);
    void insertArriving(const QList<QVariantMap>& rows);
    void updateInPlace(const QList<QVariantMap>& rows);

    QList<QByteArray> m_roles;
    QList<QVariantMap> m_rows;
};

} // namespace spacehound
