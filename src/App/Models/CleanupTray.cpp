#include "App/Models/CleanupTray.hpp"

#include <QSignalBlocker>

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>

#include "App/Models/ModelText.hpp"
#include "Persistence/StoreFile.hpp"
#include "SpacehoundCore/FreedSpace.hpp"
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
TrayItem trayItem(const StagedItem& item)
{
    const auto text = [&item](CleanupTray::Role role) { return roleValue(item, role).toString(); };
    return { ModelText::exactBytes(item.path), text(CleanupTray::DisplayPathRole),
        text(CleanupTray::NameRole), text(CleanupTray::CategoryRole),
        static_cast<double>(item.stats.allocatedSize), text(CleanupTray::SourceRole),
        text(CleanupTray::NoteRole) };
}

// The first entry of each path in the tray file that decodes and still exists; nothing for a file that
// cannot be read.
std::vector<StagedItem> readKept(StoreFile& file)
{
    const std::optional<std::vector<JSON>> entries = file.load<std::vector<JSON>>();
    if (!entries) {
        // A damaged file is kept aside at once, an empty tray taking its place, so that it is told once.
        if (file.isDamaged())
            (void)file.save(std::vector<StagedItem> {});
        return {};
    }
    std::vector<StagedItem> kept;
    std::unordered_set<std::string> seen;
    for (const JSON& entry : *entries) {
        Result<StagedItem> item = decode<StagedItem>(entry);
        if (!item || !seen.insert(item->path).second || !ItemInspector::exists(item->path))
            continue;
        kept.push_back(*std::move(item));
    }
    return kept;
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
    // A load still running is taken in before the last write, but told to no one: the observers may be
    // half gone.
    const QSignalBlocker quiet(this);
    flush();
}

void CleanupTray::load()
{
    auto found = std::make_shared<Loaded>();
    m_loadedItems = found;
    // After the writes already submitted, so a tray made again in the same run reads what the last wrote.
    m_writer.submit([file = m_file, found, poster = m_poster.handle(), this] {
        found->items = readKept(*file);
        found->setAside = file->setAside();
        found->unusable = file->unusable();
        poster.post([this] { takeLoaded(); });
    });
}

void CleanupTray::takeLoaded()
{
    if (!m_loadedItems)
        return;
    const std::shared_ptr<Loaded> found = std::exchange(m_loadedItems, nullptr);
    m_loadFound = { found->setAside, found->unusable };
    std::vector<StagedItem> meanwhile = m_items;
    // Loading saves nothing, but for a damaged file: what was dropped stays in the file until the next
    // change rewrites it.
    replaceItems(std::move(found->items));
    add(meanwhile);
    if (std::exchange(m_saveAfterLoad, false))
        scheduleSave();
    Q_EMIT loaded();
}

void CleanupTray::add(const std::vector<StagedItem>& incoming)
{
    const Index before = m_index;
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
    announce(before, true);
    scheduleSave();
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
    const Index before = m_index;
    const std::unordered_set<std::string> removed(paths.begin(), paths.end());
    bool changed = false;
    for (int row = count() - 1; row >= 0; --row) {
        if (removed.contains(m_items[static_cast<std::size_t>(row)].path)) {
            removeRow(row);
            changed = true;
        }
    }
    announce(before, changed);
    scheduleSave();
}

void CleanupTray::unstagePath(const QByteArray& path)
{
    unstage({ ModelText::path(path) });
}

void CleanupTray::unstageAll()
{
    replaceItems({});
    scheduleSave();
}

void CleanupTray::replaceItems(std::vector<StagedItem> items)
{
    if (items == m_items)
        return;
    const Index before = m_index;
    beginResetModel();
    m_items = std::move(items);
    m_index = indexOf(m_items);
    endResetModel();
    announce(before, true);
}

// Each change of rows keeps the index whole before the change is announced, so that whoever observes the
// rows, the items or the index and asks isStaged() gets the answer of the tray as it now is.
void CleanupTray::removeRow(int row)
{
    beginRemoveRows({}, row, row);
    m_index.erase(m_items[static_cast<std::size_t>(row)].path);
    m_items.erase(m_items.begin() + row);
    // The rows after it moved up by one; removing from the end (as unstaging does) moves none.
    for (std::size_t after = static_cast<std::size_t>(row); after < m_items.size(); ++after)
        m_index[m_items[after].path] = static_cast<int>(after);
    endRemoveRows();
}

void CleanupTray::append(const StagedItem& item)
{
    beginInsertRows({}, count(), count());
    m_items.push_back(item);
    m_index.try_emplace(item.path, count() - 1);
    endInsertRows();
}

CleanupTray::Index CleanupTray::indexOf(const std::vector<StagedItem>& items)
{
    Index index;
    for (std::size_t row = 0; row < items.size(); ++row)
        index.try_emplace(items[row].path, static_cast<int>(row));
    return index;
}

void CleanupTray::announce(const Index& indexBefore, bool itemsChangedToo)
{
    if (m_index != indexBefore) {
        ++m_indexRevision;
        Q_EMIT indexChanged();
    }
    if (itemsChangedToo) {
        ++m_revision;
        Q_EMIT itemsChanged();
    }
}

void CleanupTray::scheduleSave()
{
    if (m_loadedItems) {
        m_saveAfterLoad = true;
        return;
    }
    m_pendingSave = m_items;
    m_saveTimer.start();
}

void CleanupTray::writeInBackground(std::vector<StagedItem> items)
{
    // After a failed write the tray in memory stands, and the next change writes it all again.
    m_writer.submit([file = m_file, items = std::move(items), poster = m_poster.handle(), this] {
        Result<void> saved = file->save(items);
        poster.post([this, failure = saved ? std::nullopt : std::optional<Error>(saved.error())] {
            saveEnded(failure);
        });
    });
}

void CleanupTray::saveEnded(const std::optional<Error>& failure)
{
    if (!failure) {
        m_saveFailing = false;
        return;
    }
    // A file the load found unusable was told of then; every save fails the same way until it is moved.
    const bool toldAtLoad = m_loadFound.unusable && failure->code == ErrorCode::notRegularFile;
    if (std::exchange(m_saveFailing, true) || toldAtLoad)
        return;
    Q_EMIT saveFailed(*failure);
}

std::optional<StoreNotices::Notice> CleanupTray::notice() const
{
    if (m_loadFound.unusable)
        return StoreNotices::unusable(StoreNotices::Store::tray, *m_loadFound.unusable);
    if (m_loadFound.setAside)
        return StoreNotices::setAside(StoreNotices::Store::tray, *m_loadFound.setAside);
    return std::nullopt;
}

void CleanupTray::flush()
{
    if (m_loadedItems) {
        m_writer.waitUntilIdle();
        takeLoaded();
    }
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

std::optional<std::string> CleanupTray::stagedFolderHolding(const std::string& path) const
{
    const auto holding = std::ranges::find_if(
        m_items, [&](const StagedItem& staged) { return Paths::isDescendant(path, staged.path); });
    return holding == m_items.end() ? std::nullopt : std::optional(holding->path);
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
    std::vector<ItemStats> stats;
    stats.reserve(m_items.size());
    for (const StagedItem& item : m_items)
        stats.push_back(item.stats);
    return FreedSpace::total(FreedSpace::shares(stats));
}

QList<TraySection> CleanupTray::sectionList() const
{
    QList<TraySection> list;
    for (const Section& section : sections()) {
        QList<TrayItem> items;
        for (const StagedItem& item : section.items)
            items.append(trayItem(item));
        list.append({ QString::fromUtf8(rawValue(section.category)),
            QString::fromUtf8(title(section.category)), items });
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
