#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "App/Views/Lists/KeyedRows.hpp"

namespace spacehound {

struct AppRow;

// The apps tab's list: one row per application the filter lets through, largest first, keyed by its path.
// Filled by the ApplicationsPresenter on the main thread.
class AppRowList : public KeyedRows<AppRowList, AppRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the applications page's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        PathRole = Qt::UserRole + 1, // exact bytes
        NameRole,
        CaptionRole,
        IsAppleRole,
        IsMeasuredRole,
        SizeTextRole,
        IconSourceRole,
    };
    Q_ENUM(Role)

    using KeyedRows::KeyedRows;

    // The row of the app at `path`, or -1.
    Q_INVOKABLE [[nodiscard]] int indexOf(const QByteArray& path) const { return indexOfKey(path); }
    // The row at `row` by role name, or an empty map; for tests.
    Q_INVOKABLE [[nodiscard]] QVariantMap get(int row) const { return valuesAt(row); }

    [[nodiscard]] QVariant value(const AppRow& row, int role) const;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();
};

struct AppRow {
    QByteArray key; // the app's path, exact bytes
    QString name;
    QString caption;
    bool isApple = false;
    bool isMeasured = false;
    QString sizeText;
    QUrl iconSource;

    bool operator==(const AppRow&) const = default;
};

} // namespace spacehound
