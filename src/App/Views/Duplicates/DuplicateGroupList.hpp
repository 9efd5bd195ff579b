#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace spacehound {

// The duplicate groups as the page's cards show them, in the model's order (largest reclaimable space
// first). A new list that only drops groups (after a cleanup) removes their rows and updates the others in
// place, so the page keeps its scroll position; any other change resets the view. Fed by the duplicates
// presenter on the main thread.
class DuplicateGroupList : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        HashRole = Qt::UserRole + 1, // the content hash, the card's identity
        LeadPathRole, // exact bytes of the first (newest) copy
        LeadNameRole,
        CopiesLineRole, // "3 copies · 2.5 MB each"
        ReclaimableTextRole,
    };

    struct Row {
        QByteArray hash;
        QByteArray leadPath;
        QString leadName;
        QString copiesLine;
        QString reclaimableText;

        friend bool operator==(const Row&, const Row&) = default;
    };

    explicit DuplicateGroupList(QObject* parent = nullptr);

    void setRows(std::vector<Row> rows);
    [[nodiscard]] const std::vector<Row>& rows() const { return m_rows; }
    [[nodiscard]] int count() const { return static_cast<int>(m_rows.size()); }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    // True when `rows` is the current list with some rows left out, in the same order.
    [[nodiscard]] bool onlyDrops(const std::vector<Row>& rows) const;
    void removeDropped(const std::vector<Row>& rows);

    std::vector<Row> m_rows;
};

} // namespace spacehound
