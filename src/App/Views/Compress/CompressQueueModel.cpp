/*
 * Answers the page's roles from the compress model's items, while the proxied item list supplies
 * the rows and their insertions and removals, so a row number must mean the same position in both.
 * follow() sets the model and the tray. After that, a change of the tray or of the number of rows
 * announces one role over all rows through refreshRole().
 */
#include "CompressQueueModel.hpp"

#include "App/Models/ModelText.hpp"
#include "App/ViewCore/CompressTexts.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

using Case = CompressModel::Item::State::Case;

CompressQueueModel::RowState rowState(Case kind)
{
    using RowState = CompressQueueModel::RowState;
    switch (kind) {
    case Case::ready:
        return RowState::ready;
    case Case::estimating:
        return RowState::estimating;
    case Case::compressing:
        return RowState::compressing;
    case Case::done:
        return RowState::done;
    case Case::failed:
        return RowState::failed;
    }
    // Reached only by a value outside the listed cases, which then shows as ready.
    return RowState::ready;
}

// Handed to CompressTexts::rowDetail() as its size formatter, so sizes inside a detail line read
// like ModelText's.
std::string bytesText(std::uint64_t bytes)
{
    return ModelText::bytes(bytes).toStdString();
}

} // namespace

CompressQueueModel::CompressQueueModel(QObject* parent)
    : QIdentityProxyModel(parent)
{
    // The last row changes when rows come and go at the end; only that value is refreshed.
    for (const auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connect(this, signal, this, [this] { refreshRole(IsLastRole); });
}

void CompressQueueModel::follow(CompressModel* compress, CleanupTray* tray)
{
    // Without this, following the same tray again would refresh twice per change, and a replaced
    // tray would go on refreshing the rows.
    if (m_tray)
        disconnect(m_tray, nullptr, this, nullptr);
    m_compress = compress;
    m_tray = tray;
    // Set after both pointers: a view that reads rows during the reset this causes must already be
    // answered from the new model and tray.
    setSourceModel(compress ? compress->itemList() : nullptr);
    if (m_tray)
        connect(m_tray, &CleanupTray::indexChanged, this, [this] { refreshRole(OriginalStagedRole); });
}

void CompressQueueModel::refreshRole(int role)
{
    // With no rows the last index would be row -1, an invalid range to announce.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), { role });
}

QVariant CompressQueueModel::data(const QModelIndex& index, int role) const
{
    // The bound is items() and not rowCount(), because the values are read from there.
    if (!m_compress || !index.isValid() || index.row() >= static_cast<int>(m_compress->items().size()))
        return {};
    const CompressModel::Item& item = m_compress->items()[static_cast<std::size_t>(index.row())];
    switch (role) {
    case PathRole:
        return ModelText::exactBytes(item.url);
    case NameRole:
        return ModelText::display(Paths::lastComponent(item.url));
    case DetailRole:
        return ModelText::display(CompressTexts::rowDetail(item, bytesText));
    case StateRole:
        return static_cast<int>(rowState(item.state.kind));
    case ProgressRole:
        return item.state.progress;
    case OutputRole:
        return ModelText::exactBytes(item.state.output);
    case MessageRole:
        return ModelText::display(item.state.message);
    case OriginalStagedRole:
        return m_tray && m_tray->isStaged(item.url);
    case IsLastRole:
        // Depends on the row count: with three rows, row 2 is last until a fourth arrives, though
        // row 2 itself has not changed.
        return index.row() == rowCount() - 1;
    case ShortNoteRole:
        // shortCopy is dereferenced only once it is known to be set; other rows answer an empty
        // string, not an invalid variant.
        return item.state.kind == Case::done && item.state.shortCopy ? ModelText::display(
                   CompressTexts::shortCopyNote(*item.state.shortCopy, ModelText::decimalSeparator()))
                                                                     : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> CompressQueueModel::roleNames() const
{
    return {
        { PathRole, "path" },
        { NameRole, "name" },
        { DetailRole, "detail" },
        { StateRole, "rowState" },
        { ProgressRole, "progress" },
        { OutputRole, "output" },
        { MessageRole, "message" },
        { OriginalStagedRole, "originalStaged" },
        { IsLastRole, "isLast" },
        { ShortNoteRole, "shortNote" },
    };
}

// Searches roleNames() backwards, from name to role, so names must be spelt as there, such as
// "rowState". An unknown name or a row out of range gives an invalid variant.
QVariant CompressQueueModel::valueAt(int row, const QString& roleName) const
{
    const QByteArray wanted = roleName.toUtf8();
    const QHash<int, QByteArray> roles = roleNames();
    for (auto role = roles.cbegin(); role != roles.cend(); ++role) {
        if (role.value() == wanted)
            return data(index(row, 0), role.key());
    }
    return {};
}

} // namespace spacehound
