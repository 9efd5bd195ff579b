/*
 * Keeps the suggested files with the home folder and works out each text when a view asks for it.
 * The queued flag is not stored but looked up in the compress model, so a change of the queue just
 * announces that role again. New suggestions reset the rows, while changes of queue or locale
 * leave them in place.
 */
#include "MediaSuggestionsModel.hpp"

#include "App/Models/ModelText.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

MediaSuggestionsModel::MediaSuggestionsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void MediaSuggestionsModel::follow(CompressModel* compress)
{
    if (m_compress)
        disconnect(m_compress, nullptr, this, nullptr);
    m_compress = compress;
    if (m_compress) {
        // The signal carries no path here, so the flag is announced for every row.
        connect(m_compress, &CompressModel::itemsChanged, this, [this] {
            if (!m_rows.empty())
                Q_EMIT dataChanged(index(0), index(count() - 1), { QueuedRole });
        });
    }
}

void MediaSuggestionsModel::refreshSizes()
{
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0), index(count() - 1), { SizeTextRole });
}

void MediaSuggestionsModel::setSuggestions(
    std::vector<MediaSuggestions::Suggestion> suggestions, std::string home)
{
    // An equal result must not reset the views. The home folder counts too, since the folder texts
    // are shortened by it.
    if (suggestions == m_rows && home == m_home)
        return;
    beginResetModel();
    m_rows = std::move(suggestions);
    m_home = std::move(home);
    endResetModel();
    Q_EMIT countChanged();
}

int MediaSuggestionsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant MediaSuggestionsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const MediaSuggestions::Suggestion& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case PathRole:
        return ModelText::exactBytes(row.path);
    case NameRole:
        return ModelText::display(Paths::lastComponent(row.path));
    case FolderRole:
        // With the home folder /home/me, the file /home/me/Videos/a.mp4 shows "~/Videos".
        return ModelText::display(Paths::abbreviatingHome(Paths::parent(row.path), m_home));
    case SizeTextRole:
        return ModelText::bytes(row.bytes);
    case QueuedRole:
        return m_compress && m_compress->isQueued(row.path);
    default:
        return {};
    }
}

QHash<int, QByteArray> MediaSuggestionsModel::roleNames() const
{
    return {
        { PathRole, "path" },
        { NameRole, "name" },
        { FolderRole, "folder" },
        { SizeTextRole, "sizeText" },
        { QueuedRole, "queued" },
    };
}

// A row out of range gives an invalid index, and so an empty path.
QByteArray MediaSuggestionsModel::pathAt(int row) const
{
    return data(index(row), PathRole).toByteArray();
}

bool MediaSuggestionsModel::isQueuedAt(int row) const
{
    return data(index(row), QueuedRole).toBool();
}

} // namespace spacehound
