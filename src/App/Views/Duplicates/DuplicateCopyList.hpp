#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <string>
#include <vector>

#include "DuplicatesPresenter.hpp"

namespace spacehound {

// The copies of one duplicate group, as its card's rows show them: where each lies (and its other names,
// when it has several), when it was changed, whether it is picked for cleanup and whether it waits in the
// tray. A card makes one for its group (by
// content hash); it follows the presenter's groups, selection and tray, updating its rows in place.
// Main thread only.
class DuplicateCopyList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        spacehound::DuplicatesPresenter* presenter READ presenter WRITE setPresenter NOTIFY presenterChanged)
    Q_PROPERTY(QByteArray hash READ hash WRITE setHash NOTIFY hashChanged)

public:
    // What a row's status column shows.
    enum class Status { keep, staged, none };
    Q_ENUM(Status)

    enum Role {
        PathRole = Qt::UserRole + 1, // exact bytes
        FolderTextRole, // the parent folder, "~" for the home folder
        FolderTooltipRole, // the parent folder in full
        InBuildFolderRole,
        ModifiedTextRole,
        SelectedRole,
        StatusRole,
        CheckLabelRole, // what a click on the check box does
        OtherNamesRole, // the copy's other names, or that it has one elsewhere; empty for most copies
    };

    explicit DuplicateCopyList(QObject* parent = nullptr);

    [[nodiscard]] DuplicatesPresenter* presenter() const { return m_presenter; }
    void setPresenter(DuplicatesPresenter* presenter);
    [[nodiscard]] QByteArray hash() const { return m_hash; }
    void setHash(const QByteArray& hash);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void presenterChanged();
    void hashChanged();

private:
    [[nodiscard]] const DuplicateGroup* group() const;
    // Resets the rows when the group's copies changed, else tells the views every row may read anew.
    void refresh();

    QPointer<DuplicatesPresenter> m_presenter;
    QByteArray m_hash;
    std::vector<std::string> m_paths;
};

} // namespace spacehound
