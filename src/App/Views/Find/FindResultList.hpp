#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace spacehound {

class FindPresenter;

// The find page's results table, one row per match in the order the person sorted them, with what each
// cell shows and whether the row is selected, the keyboard's current row, or staged. Fed by the find
// presenter, which owns it; main thread only.
class FindResultList : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        PathRole, // exact bytes
        SizeTextRole,
        KindTitleRole,
        ModifiedTextRole,
        WhereTextRole, // the folder, "~" for the home folder
        FolderRole, // the folder in full, for its tooltip
        StagedRole,
        SelectedRole,
        CurrentRole,
    };

    explicit FindResultList(FindPresenter& presenter);

    [[nodiscard]] int count() const;
    // The rows are new (a new answer, another order). They are replaced in place, rows being added or
    // taken at the end, so the view keeps the delegates it has and only fills them anew: making a page
    // of rows again on each key typed cost most of the time to the updated table.
    void replaceRows();
    // Every row's marks may read differently (the selection, the tray).
    void refreshMarks();

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();
    // After replaceRows(): the view shows the new rows from the top.
    void rowsReplaced();

private:
    FindPresenter& m_presenter;
    int m_count = 0;
};

} // namespace spacehound
