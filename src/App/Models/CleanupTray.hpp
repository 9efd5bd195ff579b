#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "App/Models/BackgroundTask.hpp"
#include "App/Models/SerialWriter.hpp"
#include "App/Models/StagedItem.hpp"
#include "App/Models/StoreNotices.hpp"
#include "SpacehoundCore/ReclaimCategory.hpp"

namespace spacehound {

// A staged item as QML reads it: the roles of its row in the tray (the note empty without one).
struct TrayItem {
    Q_GADGET
    Q_PROPERTY(QByteArray path MEMBER path CONSTANT)
    Q_PROPERTY(QString displayPath MEMBER displayPath CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString category MEMBER category CONSTANT)
    Q_PROPERTY(double allocatedSize MEMBER allocatedSize CONSTANT)
    Q_PROPERTY(QString source MEMBER source CONSTANT)
    Q_PROPERTY(QString note MEMBER note CONSTANT)

public:
    QByteArray path; // exact bytes, to hand back unchanged
    QString displayPath;
    QString name;
    QString category; // the raw value
    double allocatedSize = 0;
    QString source;
    QString note;

    friend bool operator==(const TrayItem&, const TrayItem&) = default;
};

// A section of the tray as QML reads it: its category's raw value and title, and its items, largest first.
struct TraySection {
    Q_GADGET
    Q_PROPERTY(QString category MEMBER category CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QList<spacehound::TrayItem> items MEMBER items CONSTANT)

public:
    QString category;
    QString title;
    QList<TrayItem> items;

    friend bool operator==(const TraySection&, const TraySection&) = default;
};

// The one review list of paths waiting to go to the Trash, one row per staged item in staging order. It
// never touches the items on disk: it keeps the list, answers at once whether a path is staged, and writes
// the list to "tray.json.lzfse" 0.4 s after the last of a burst of changes. The writes run one at a time
// off the main thread; flush() writes what is pending before the program ends. Owned by the app model;
// main thread only.
class CleanupTray : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)
    Q_PROPERTY(quint64 totalBytes READ totalBytes NOTIFY itemsChanged)
    Q_PROPERTY(QList<spacehound::TraySection> sections READ sectionList NOTIFY itemsChanged)
    Q_PROPERTY(qint64 indexRevision READ indexRevision NOTIFY indexChanged)

public:
    enum Role {
        PathRole = Qt::UserRole + 1, // the exact path bytes, to hand back unchanged
        DisplayPathRole,
        NameRole,
        CategoryRole, // the category's raw value
        AllocatedSizeRole,
        SourceRole,
        NoteRole, // null without a note
    };

    struct Section {
        ReclaimCategory category = ReclaimCategory::userSelected;
        std::vector<StagedItem> items; // largest first, ties in tray order

        friend bool operator==(const Section&, const Section&) = default;
    };

    // `storagePath` is the tray file, normally "tray.json.lzfse" in the data folder.
    explicit CleanupTray(std::string storagePath, QObject* parent = nullptr);
    // Writes a pending save first.
    ~CleanupTray() override;

    // Fills the tray from its file: the first entry of each path that still exists. A file that cannot be
    // read leaves the tray empty: a damaged one is set aside at once, an empty tray written in its place,
    // and something other than a regular file is left alone (then every save fails); notice() tells
    // either. An entry that cannot be decoded is dropped, the others are kept. Called once, at start-up. The
    // file is read and each path looked at off the main thread (a path on a network mount that stopped
    // answering must not freeze the window); `loaded` says the tray is filled. Items staged meanwhile follow
    // the loaded ones, and nothing is written before the load ended, so the file is never overwritten unread.
    void load();

    // Stages each item in order unless its path is staged or lies inside a staged folder; staging a folder
    // takes the place of the staged items inside it. Saves when anything was appended.
    void add(const std::vector<StagedItem>& incoming);
    // Removes the items with these paths, keeping the order of the rest, and saves (also when none
    // matched). Nothing happens for an empty list.
    void unstage(const std::vector<std::string>& paths);
    Q_INVOKABLE void unstagePath(const QByteArray& path);
    // "Unstage Everything", "Unstage All".
    Q_INVOKABLE void unstageAll();

    // Writes a pending save at once and waits for every write to end. The app calls it when it quits.
    void flush();

    // What people must be told about the tray's file that the load found damaged or unusable; nothing
    // before the load ends, or when the file read whole or was missing.
    [[nodiscard]] std::optional<StoreNotices::Notice> notice() const;

    [[nodiscard]] const std::vector<StagedItem>& items() const { return m_items; }
    // Path to the position of its first item.
    [[nodiscard]] const std::unordered_map<std::string, int>& index() const { return m_index; }
    [[nodiscard]] bool isStaged(const std::string& path) const { return m_index.contains(path); }
    Q_INVOKABLE bool isStaged(const QByteArray& path) const;
    // The staged folder that holds `path` below it, which then goes to the Trash with it; none when no
    // staged item lies above the path (the path itself being staged does not count).
    [[nodiscard]] std::optional<std::string> stagedFolderHolding(const std::string& path) const;
    // The items grouped by category in the categories' declaration order, each group largest first.
    [[nodiscard]] std::vector<Section> sections() const;
    // What moving every item would free: the names of one file count once, and not at all while another
    // name stays outside the tray.
    [[nodiscard]] std::uint64_t totalBytes() const;
    [[nodiscard]] int count() const { return static_cast<int>(m_items.size()); }
    [[nodiscard]] qint64 indexRevision() const { return m_indexRevision; }
    // Raised with every change of the items, also one that leaves their count and total as they were
    // (a folder staged in place of the one file inside it).
    [[nodiscard]] qint64 revision() const { return m_revision; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void loaded();
    // A save of the tray failed: told for the first failure of a run of them, until a save succeeds again,
    // and not for a file the load already found unusable. The items stay staged, and the next change
    // writes them all again.
    void saveFailed(const spacehound::Error& error);
    // Both come once per change, after the rows and the index are whole: indexChanged first, when the
    // index changed, then itemsChanged.
    void itemsChanged();
    void indexChanged();

private:
    using Index = std::unordered_map<std::string, int>;

    [[nodiscard]] bool holdsOrCovers(const std::string& path) const;
    // Replaces the list and its index; an equal list changes nothing.
    void replaceItems(std::vector<StagedItem> items);
    void removeRow(int row);
    void append(const StagedItem& item);
    [[nodiscard]] static Index indexOf(const std::vector<StagedItem>& items);
    // Tells the observers of a change made since the index was `indexBefore`.
    void announce(const Index& indexBefore, bool itemsChangedToo);
    // Puts the loaded items before the ones staged meanwhile; does nothing once done.
    void takeLoaded();
    void scheduleSave();
    void writeInBackground(std::vector<StagedItem> items);
    void saveEnded(const std::optional<Error>& failure);
    [[nodiscard]] QList<TraySection> sectionList() const;

    std::vector<StagedItem> m_items;
    Index m_index;
    qint64 m_indexRevision = 0;
    qint64 m_revision = 0;
    // Shared with the writes in flight.
    std::shared_ptr<StoreFile> m_file;
    QTimer m_saveTimer;
    std::vector<StagedItem> m_pendingSave;
    SerialWriter m_writer;
    // What the load job found, filled on the writer's thread before it posts to this one.
    struct Loaded {
        std::vector<StagedItem> items;
        std::optional<SetAside> setAside;
        std::optional<Error> unusable;
    };
    // While loading.
    std::shared_ptr<Loaded> m_loadedItems;
    // Once loaded: what the load found wrong with the file.
    struct LoadFound {
        std::optional<SetAside> setAside;
        std::optional<Error> unusable;
    };
    LoadFound m_loadFound;
    bool m_saveAfterLoad = false;
    bool m_saveFailing = false;
    MainThreadPoster m_poster;
};

} // namespace spacehound
