#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "App/Models/FindModel.hpp"

namespace spacehound {

// The find page's kind chips: every kind of file but "Other", in their order, each with its title,
// symbol and whether the find model admits it. Follows the find model's kinds; main thread only.
class FindKindChipList : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // the raw value, as FindPresenter::toggleKind takes it
        TitleRole,
        SymbolRole,
        OnRole,
    };

    explicit FindKindChipList(QObject* parent = nullptr);

    void setModel(FindModel* model);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    void kindsChanged();

    QPointer<FindModel> m_model;
};

} // namespace spacehound
