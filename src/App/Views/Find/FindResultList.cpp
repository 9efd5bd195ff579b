/*
 * Feeds the results table from the presenter. The list keeps no matches of its own, just a row
 * count; data() asks the presenter for the match and its marks at each read. The presenter must
 * therefore have its new order in place before it calls replaceRows(), which compares the old
 * count with the new one and tells the view the difference.
 */
#include "FindResultList.hpp"

#include <algorithm>

#include "App/Models/FindModel.hpp"
#include "App/Models/ModelText.hpp"
#include "FindPresenter.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

FindResultList::FindResultList(FindPresenter& presenter)
    : m_presenter(presenter)
{
}

int FindResultList::count() const
{
    return m_count;
}

void FindResultList::replaceRows()
{
    const int before = m_count;
    int count = 0;
    while (m_presenter.rowAt(count))
        ++count;
    // The count changes between the begin and end calls, as Qt's models require. Going from 500
    // rows to 120 removes rows 120 to 499; going back inserts the same range.
    if (count < before) {
        beginRemoveRows({}, count, before - 1);
        m_count = count;
        endRemoveRows();
    } else if (count > before) {
        beginInsertRows({}, before, count - 1);
        m_count = count;
        endInsertRows();
    }
    // Rows on both sides of the change now hold other matches, so all their roles are read again.
    // With nothing kept there is no valid index to name.
    if (const int kept = std::min(before, count); kept > 0)
        Q_EMIT dataChanged(index(0), index(kept - 1));
    if (count != before)
        Q_EMIT countChanged();
    Q_EMIT rowsReplaced();
}

void FindResultList::refreshMarks()
{
    if (m_count > 0)
        Q_EMIT dataChanged(index(0), index(m_count - 1), { StagedRole, SelectedRole, CurrentRole });
}

int FindResultList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant FindResultList::data(const QModelIndex& index, int role) const
{
    // The presenter may already hold fewer rows than m_count while a replacement is under way, so
    // a valid index can still find no match.
    const FindModel::Row* match
        = checkIndex(index, CheckIndexOption::IndexIsValid) ? m_presenter.rowAt(index.row()) : nullptr;
    if (!match)
        return {};
    switch (role) {
    case NameRole:
        return ModelText::display(match->name);
    case PathRole:
        return ModelText::exactBytes(match->path);
    case SizeTextRole:
        return ModelText::bytes(match->size);
    case KindTitleRole:
        return QString::fromStdString(match->kindTitle());
    case ModifiedTextRole:
        return QString::fromStdString(m_presenter.dates().format(match->modified));
    case WhereTextRole:
        return ModelText::display(Paths::abbreviatingHome(Paths::parent(match->path), m_presenter.home()));
    case FolderRole:
        return ModelText::display(Paths::parent(match->path));
    case StagedRole:
        return m_presenter.isStaged(index.row());
    case SelectedRole:
        return m_presenter.isSelected(index.row());
    case CurrentRole:
        return m_presenter.currentRow() == index.row();
    default:
        return {};
    }
}

QHash<int, QByteArray> FindResultList::roleNames() const
{
    return { { NameRole, "name" }, { PathRole, "path" }, { SizeTextRole, "sizeText" },
        { KindTitleRole, "kindTitle" }, { ModifiedTextRole, "modifiedText" }, { WhereTextRole, "whereText" },
        { FolderRole, "folder" }, { StagedRole, "staged" }, { SelectedRole, "selected" },
        { CurrentRole, "current" } };
}

} // namespace spacehound
