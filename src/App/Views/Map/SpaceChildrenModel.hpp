#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <vector>

#include "App/Views/Map/SpaceExplorer.hpp"

namespace spacehound {

// The children list of the map: the explorer's centre folder, child by child as the overlay shows them
// (largest first, without what went to the Trash), at most 300 rows; the rest are counted in one
// "smaller items" line. Follows the explorer's centre, tree and colouring, the overlay and the tray.
// Main thread only.
class SpaceChildrenModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(spacehound::SpaceExplorer* explorer READ explorer WRITE setExplorer NOTIFY explorerChanged)
    // "1 item", "1,234 items": every visible child, not only the rows.
    Q_PROPERTY(QString countText READ countText NOTIFY rowsChanged)
    Q_PROPERTY(QString sizeText READ sizeText NOTIFY rowsChanged)
    // "N smaller items" for the children past the rows; empty when every child has a row.
    Q_PROPERTY(QString leftOutText READ leftOutText NOTIFY rowsChanged)
    // The row of the explorer's selected node, or -1 when it is not listed.
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)

public:
    static constexpr std::size_t maxRows = 300;

    enum Role {
        NodeRole = Qt::UserRole + 1,
        NameRole,
        PathRole, // exact bytes
        SizeTextRole,
        FractionRole, // of the centre's size (a centre of 0 bytes counts as 1)
        CategoryRole, // raw value, or empty
        IsStagedRole,
        IsDirectoryRole,
        AccessibleValueRole, // "1.2 MB, reclaimable Caches"
    };

    explicit SpaceChildrenModel(QObject* parent = nullptr);

    [[nodiscard]] SpaceExplorer* explorer() const { return m_explorer; }
    void setExplorer(SpaceExplorer* explorer);
    [[nodiscard]] QString countText() const;
    [[nodiscard]] QString sizeText() const;
    [[nodiscard]] QString leftOutText() const;
    [[nodiscard]] int selectedRow() const;
    [[nodiscard]] std::int64_t childCount() const { return m_childCount; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The node of a row, or -1.
    Q_INVOKABLE [[nodiscard]] int nodeAt(int row) const;

Q_SIGNALS:
    void explorerChanged();
    void rowsChanged();
    void selectedRowChanged();
    // The rows now list another centre's children (the list starts again at the top).
    void centerReplaced();

private:
    // A new tree resets the rows; otherwise they are replaced in place, so that the list keeps the items
    // it shows them with instead of making each anew.
    void reload();
    void refresh();
    void focusChanged();
    // The centre's rows as the explorer shows it now; sets the count, the total and the centre.
    [[nodiscard]] std::vector<std::int32_t> readRows();
    void replaceRows(std::vector<std::int32_t> rows);

    QPointer<SpaceExplorer> m_explorer;
    std::vector<std::int32_t> m_rows;
    std::int64_t m_childCount = 0;
    std::uint64_t m_total = 0;
    std::int32_t m_center = -1;
};

} // namespace spacehound
