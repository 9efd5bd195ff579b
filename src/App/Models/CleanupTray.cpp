#include "App/Models/CleanupTray.hpp"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "App/Models/ModelText.hpp"
#include "Persistence/StoreFile.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Saturating.hpp"

namespace spacehound {

namespace {

// A burst of changes (an analysis staging its suggestions, a run of check-box clicks) becomes one write
// this long after its last change.
constexpr int saveDelayMs = 400;

const QHash<int, QByteArray> roles {
    { CleanupTray::PathRole, "path" },
    { CleanupTray::DisplayPathRole, "displayPath" },
    { CleanupTray::NameRole, "name" },
    { CleanupTray::CategoryRole, "category" },
    { CleanupTray::AllocatedSizeRole, "allocatedSize" },
    { CleanupTray::SourceRole, "source" },
    { CleanupTray::NoteRole, "note" },
};

QVariant roleValue(const StagedItem& item, int role)
{
    switch (role) {
    case CleanupTray::PathRole:
        return ModelText::exactBytes(item.path);
    case CleanupTray::DisplayPathRole:
        return ModelText::display(item.path);
    case CleanupTray::NameRole:
        return ModelText::display(Paths::lastComponent(item.path));
    case CleanupTray::CategoryRole:
        return QString::fromUtf8(rawValue(item.category));
    case CleanupTray::AllocatedSizeRole:
        return QVariant::fromValue(item.stats.allocatedSize);
    case CleanupTray::SourceRole:
        return QString::fromStdString(item.source);
    case CleanupTray::NoteRole:
        return item.note ? QVariant(QString::fromStdString(*item.note)) : QVariant();
    default:
        return {};
    }
}

// One item with every role, for the sections that QML shows.
QVariantMap itemMap(const StagedItem& item)
{
    QVariantMap map;
    for (auto role = roles.begin(); role != roles.end(); ++role)
        map.insert(QString::fromUtf8(role.value()), roleValue(item, role.key()));
    return map;
}

} // namespace

CleanupTray::CleanupTray(std::string storagePath, QObject* parent)
    : QAbstractListModel(parent)
    , m_file(std::make_shared<StoreFile>(std::move(storagePath), systemClock()))
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(saveDelayMs);
    // A coarse timer may fire up to 5 % early; the save must come no sooner than the delay after the last
    // change.
    m_saveTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { writeInBackground(std::move(m_pendingSave)); });
}

CleanupTray::~CleanupTray()
{
    flush();
}

void CleanupTray::load()
{
    m_writer.waitUntilIdle();
    const std::optional<std::vector<JSON>> entries = m_file->load<std::vector<JSON>>();
    if (!entries)
        return;
    std::vector<StagedItem> kept;
    std::unordered_set<std::string> seen;
    for (const JSON& entry : *entries) {
        Result<StagedItem> item = decode<StagedItem>(entry);
        if (!item || !seen.insert(item->path).second || !ItemInspector::exists(item->path))
            continue;
        kept.push_back(*std::move(item));
    }
    setItems(std::move(kept));
    // Loading saves nothing: what was dropped stays in the file until the next change rewrites it.
    reindex();
}

void CleanupTray::add(const std::vector<StagedItem>& incoming)
{
    bool appended = false;
    for (const StagedItem& item : incoming) {
        if (holdsOrCovers(item.path))
            continue;
        for (int row = count() - 1; row >= 0; --row) {
            if (Paths::isDescendant(m_items[static_cast<std::size_t>(row)].path, item.path))
                removeRow(row);
        }
        append(item);
        appended = true;
    }
    if (!appended)
        return;
    Q_EMIT itemsChanged();
    reindexAndSave();
}

bool CleanupTray::holdsOrCovers(const std::string& path) const
{
    return std::ranges::any_of(m_items, [&](const StagedItem& staged) {
        return staged.path == path || Paths::isDescendant(path, staged.path);
    });
}

void CleanupTray::unstage(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    const std::unordered_set<std::string> removed(paths.begin(), paths.end());
    bool changed = false;
    for (int row = count() - 1; row >= 0; --row) {
        if (removed.contains(m_items[static_cast<std::size_t>(row)].path)) {
            removeRow(row);
            changed = true;
        }
    }
    if (changed)
        Q_EMIT itemsChanged();
    reindexAndSave();
}

void CleanupTray::unstagePath(const QByteArray& path)
{
    unstage({ ModelText::path(path) });
}

void CleanupTray::unstageAll()
{
    setItems({});
    reindexAndSave();
}

void CleanupTray::setItems(std::vector<StagedItem> items)
{
    if (items == m_items)
        return;
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
    Q_EMIT itemsChanged();
}

void CleanupTray::removeRow(int row)
{
    beginRemoveRows({}, row, row);
    m_items.erase(m_items.begin() + row);
    endRemoveRows();
}

void CleanupTray::append(const StagedItem& item)
{
    beginInsertRows({}, count(), count());
    m_items.push_back(item);
    endInsertRows();
}

void CleanupTray::reindexAndSave()
{
    reindex();
    scheduleSave();
}

void CleanupTray::reindex()
{
    std::unordered_map<std::string, int> index;
    for (int row = 0; row < count(); ++row)
        index.try_emplace(m_items[static_cast<std::size_t>(row)].path, row);
    if (index != m_index) {
        m_index = std::move(index);
        ++m_indexRevision;
        Q_EMIT indexChanged();
    }
}

void CleanupTray::scheduleSave()
{
    m_pendingSave = m_items;
    m_saveTimer.start();
}

void CleanupTray::writeInBackground(std::vector<StagedItem> items)
{
    // A failed write is dropped: the tray in memory stands, and the next change writes it all again.
    m_writer.submit([file = m_file, items = std::move(items)] { (void)file->save(items); });
}

void CleanupTray::flush()
{
    if (m_saveTimer.isActive()) {
        m_saveTimer.stop();
        writeInBackground(std::move(m_pendingSave));
    }
    m_writer.waitUntilIdle();
}

bool CleanupTray::isStaged(const QByteArray& path) const
{
    return isStaged(ModelText::path(path));
}

std::vector<CleanupTray::Section> CleanupTray::sections() const
{
    std::vector<Section> sections;
    for (const ReclaimCategory category : ReclaimCategories::allCases) {
        Section section { category, {} };
        std::ranges::copy_if(m_items, std::back_inserter(section.items),
            [&](const StagedItem& item) { return item.category == category; });
        if (section.items.empty())
            continue;
        std::ranges::stable_sort(section.items, std::ranges::greater {},
            [](const StagedItem& item) { return item.stats.allocatedSize; });
        sections.push_back(std::move(section));
    }
    return sections;
}

std::uint64_t CleanupTray::totalBytes() const
{
    std::uint64_t total = 0;
    for (const StagedItem& item : m_items)
        total = saturatingAdd(total, item.stats.allocatedSize);
    return total;
}

QVariantList CleanupTray::sectionList() const
{
    QVariantList list;
    for (const Section& section : sections()) {
        QVariantList items;
        for (const StagedItem& item : section.items)
            items.append(itemMap(item));
        list.append(QVariantMap { { "category", QString::fromUtf8(rawValue(section.category)) },
            { "title", QString::fromUtf8(title(section.category)) }, { "items", items } });
    }
    return list;
}

int CleanupTray::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant CleanupTray::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return roleValue(m_items[static_cast<std::size_t>(index.row())], role);
}

QHash<int, QByteArray> CleanupTray::roleNames() const
{
    return roles;
}

} // namespace spacehound
