#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "App/Models/RowListModel.hpp"

namespace spacehound {

// One tab of a segmented picker: its title and the symbol before it (none when empty).
struct TabRow {
    QByteArray key;
    QString title;
    QString symbol;

    friend bool operator==(const TabRow&, const TabRow&) = default;
};

// The tabs of a segmented picker in display order, made once by a presenter. A tab's position is the
// value of the choice it stands for (a page's tab, the map's chart mode).
class TabList : public RowListModel<TabList, TabRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { TitleRole = Qt::UserRole + 1, SymbolRole };
    Q_ENUM(Role)

    explicit TabList(std::vector<TabRow> tabs, QObject* parent = nullptr);

    [[nodiscard]] QVariant value(const TabRow& row, int role) const;
    static constexpr ListRole roles[] = { { TitleRole, "title" }, { SymbolRole, "symbol" } };

Q_SIGNALS:
    void countChanged();
};

} // namespace spacehound
