/*
 * A list of fixed length over FileKinds::allCases in which only the OnRole value changes. No
 * choice is stored here: data() asks the find model each time, and kindsChanged() tells the views
 * to ask again.
 */
#include "FindKindChipList.hpp"

#include "ScanEngine/FileKind.hpp"

namespace spacehound {

namespace {

// Every kind but the last, "Other", which has no chip.
constexpr int chipCount = static_cast<int>(FileKinds::allCases.size()) - 1;

} // namespace

FindKindChipList::FindKindChipList(QObject* parent)
    : QAbstractListModel(parent)
{
}

void FindKindChipList::setModel(FindModel* model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        connect(m_model, &FindModel::kindsChanged, this, &FindKindChipList::kindsChanged);
    // Called by hand, since the new model signals only later changes.
    kindsChanged();
}

void FindKindChipList::kindsChanged()
{
    Q_EMIT dataChanged(index(0), index(chipCount - 1), { OnRole });
}

int FindKindChipList::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, being a row, has no children.
    return parent.isValid() ? 0 : chipCount;
}

QVariant FindKindChipList::data(const QModelIndex& index, int role) const
{
    // This also keeps the row below chipCount, and so within allCases. Without a find model each
    // chip reads as off.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FileKind kind = FileKinds::allCases[static_cast<std::size_t>(index.row())];
    switch (role) {
    case KindRole:
        return QString::fromUtf8(FileKinds::rawValue(kind));
    case TitleRole:
        return QString::fromUtf8(FileKinds::title(kind));
    case SymbolRole:
        return QString::fromUtf8(FileKinds::symbol(kind));
    case OnRole:
        return m_model && m_model->kinds().contains(kind);
    default:
        return {};
    }
}

QHash<int, QByteArray> FindKindChipList::roleNames() const
{
    return { { KindRole, "kind" }, { TitleRole, "title" }, { SymbolRole, "symbol" }, { OnRole, "on" } };
}

} // namespace spacehound
