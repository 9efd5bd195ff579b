/*
 * Stores just the paths of one group's copies and reads everything else from the presenter when a
 * view asks. The stored paths give the row count and show whether the group's copies changed. A
 * new presenter, a new hash and the presenter's copiesChanged all lead to refresh(), which
 * compares the paths and then either resets the rows or announces them as changed.
 */
#include "DuplicateCopyList.hpp"

#include "App/Models/ModelText.hpp"
#include "App/ViewCore/DuplicateTexts.hpp"
#include "App/Views/AppBinding.hpp"
#include "Duplicates/DuplicateGroup.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

// A null group gives no paths, so the list empties when its group is gone.
std::vector<std::string> pathsOf(const DuplicateGroup* group)
{
    std::vector<std::string> paths;
    if (group) {
        for (const DuplicateFile& file : group->files)
            paths.push_back(file.path);
    }
    return paths;
}

DuplicateCopyList::Status statusOf(DuplicateTexts::CopyStatus status)
{
    switch (status) {
    case DuplicateTexts::CopyStatus::keep:
        return DuplicateCopyList::Status::keep;
    case DuplicateTexts::CopyStatus::staged:
        return DuplicateCopyList::Status::staged;
    case DuplicateTexts::CopyStatus::none:
        break;
    }
    return DuplicateCopyList::Status::none;
}

} // namespace

DuplicateCopyList::DuplicateCopyList(QObject* parent)
    : QAbstractListModel(parent)
{
}

void DuplicateCopyList::setPresenter(DuplicatesPresenter* presenter)
{
    // Stopping here when rebind() returns false avoids a second connection, which would refresh
    // twice per change.
    if (!rebind(m_presenter, presenter, this))
        return;
    if (m_presenter)
        connect(m_presenter, &DuplicatesPresenter::copiesChanged, this, &DuplicateCopyList::refresh);
    refresh();
    Q_EMIT presenterChanged();
}

void DuplicateCopyList::setHash(const QByteArray& hash)
{
    if (hash == m_hash)
        return;
    m_hash = hash;
    refresh();
    Q_EMIT hashChanged();
}

// Looked up on each call and never kept, so no pointer to a group is held across a change of the
// presenter's groups.
const DuplicateGroup* DuplicateCopyList::group() const
{
    return m_presenter ? m_presenter->group(ModelText::path(m_hash)) : nullptr;
}

void DuplicateCopyList::refresh()
{
    std::vector<std::string> paths = pathsOf(group());
    // The order counts as well: the same paths in another order reset the rows, because data()
    // finds a copy by its position.
    if (paths != m_paths) {
        beginResetModel();
        m_paths = std::move(paths);
        endResetModel();
    } else if (!m_paths.empty()) {
        // No roles are named, which tells the views that all of them may have changed.
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    }
}

int DuplicateCopyList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_paths.size());
}

QVariant DuplicateCopyList::data(const QModelIndex& index, int role) const
{
    const DuplicateGroup* copies = group();
    // The presenter's group can already be shorter than the stored paths before refresh() runs.
    // With three stored paths and two files left, row 2 passes checkIndex() and is stopped by the
    // size comparison.
    if (!copies || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || static_cast<std::size_t>(index.row()) >= copies->files.size())
        return {};
    const DuplicateFile& file = copies->files[static_cast<std::size_t>(index.row())];
    // The presenter needs no null check from here on, since group() finds nothing without one.
    const bool selected = m_presenter->isSelected(file.path);
    // A lambda, so that only the roles showing the shortened folder pay for working it out.
    const auto folderText = [&] { return Paths::abbreviatingHome(file.folder(), m_presenter->home()); };
    switch (role) {
    case PathRole:
        return ModelText::exactBytes(file.path);
    case FolderTextRole:
        return ModelText::display(folderText());
    case FolderTooltipRole:
        return ModelText::display(file.folder());
    case InBuildFolderRole:
        return file.isInBuildFolder();
    case ModifiedTextRole:
        return QString::fromStdString(m_presenter->dates().format(file.modified));
    case SelectedRole:
        return selected;
    case StatusRole:
        // fromValue() keeps the enum's type in the variant instead of a bare number.
        return QVariant::fromValue(
            statusOf(DuplicateTexts::copyStatus(selected, m_presenter->isStaged(file.path))));
    case CheckLabelRole:
        return ModelText::display(DuplicateTexts::checkLabel(selected, folderText()));
    case OtherNamesRole: {
        std::vector<std::string> names;
        for (const std::string& name : file.otherNames)
            names.push_back(Paths::abbreviatingHome(name, m_presenter->home()));
        // hasEveryName() is passed besides the names because the line can also say that a name
        // lies elsewhere.
        return ModelText::display(DuplicateTexts::otherNamesLine(names, file.hasEveryName()));
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> DuplicateCopyList::roleNames() const
{
    return { { PathRole, "path" }, { FolderTextRole, "folderText" }, { FolderTooltipRole, "folderTooltip" },
        { InBuildFolderRole, "inBuildFolder" }, { ModifiedTextRole, "modifiedText" },
        { SelectedRole, "selected" }, { StatusRole, "status" }, { CheckLabelRole, "checkLabel" },
        { OtherNamesRole, "otherNames" } };
}

} // namespace spacehound
