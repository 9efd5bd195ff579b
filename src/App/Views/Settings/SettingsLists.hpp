#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "App/Models/RowListModel.hpp"

namespace spacehound {

struct ExcludedFolderRow;

// The Excluded tab's folders, in the settings' order, keyed by the path. Filled by the SettingsPresenter
// on the main thread.
class ExcludedFolderList : public RowListModel<ExcludedFolderList, ExcludedFolderRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings window's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // the path, exact bytes
        PathRole, // the same
        TextRole,
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    [[nodiscard]] QVariant value(const ExcludedFolderRow& row, int role) const;
    static constexpr ListRole roles[] = { { KeyRole, "key" }, { PathRole, "path" }, { TextRole, "text" } };

Q_SIGNALS:
    void countChanged();
};

struct ExcludedFolderRow {
    QByteArray key; // the path, exact bytes
    QString text; // the path with "~" for the home folder

    bool operator==(const ExcludedFolderRow&) const = default;
};

} // namespace spacehound
