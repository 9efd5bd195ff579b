#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "App/Models/ScanValues.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/WindowState.hpp"
#include "App/Views/Overview/OverviewLists.hpp"

namespace spacehound {

// What the overview page shows, from the app model: the volume of the last scan (else the startup disk)
// split for the hero ring with its legend and headline, the four figures of the stat row, which card
// follows them, the running scan's figures, the biggest items of the last scan and the latest cleanups.
// The only state of its own is the legend row under the pointer. Made once for the run by the window;
// main thread only.
class OverviewPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(spacehound::AppModel* app READ app WRITE setApp NOTIFY appChanged REQUIRED)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY pageChanged)
    // The inputs of the ring's DiskBreakdownModel.
    Q_PROPERTY(spacehound::VolumeDetails volume READ volume NOTIFY pageChanged)
    Q_PROPERTY(QVariantMap categoryBytes READ categoryBytes NOTIFY pageChanged)
    Q_PROPERTY(double reclaimable READ reclaimable NOTIFY pageChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY pageChanged)
    Q_PROPERTY(QString centerCaption READ centerCaption NOTIFY pageChanged)
    Q_PROPERTY(bool canSeeSuggestions READ canSeeSuggestions NOTIFY pageChanged)
    Q_PROPERTY(spacehound::OverviewLegendList* legend READ legend CONSTANT)
    // The slice id whose legend row is under the pointer; empty for none.
    Q_PROPERTY(QString highlighted READ highlighted NOTIFY highlightedChanged)
    // The stat row: "Free", "Scanned", "In Cleanup tray", "Stayed free".
    Q_PROPERTY(QString freeValue READ freeValue NOTIFY pageChanged)
    Q_PROPERTY(QString freeDetail READ freeDetail NOTIFY pageChanged)
    Q_PROPERTY(QString scannedValue READ scannedValue NOTIFY pageChanged)
    Q_PROPERTY(QString scannedDetail READ scannedDetail NOTIFY pageChanged)
    Q_PROPERTY(QString trayValue READ trayValue NOTIFY pageChanged)
    Q_PROPERTY(QString trayDetail READ trayDetail NOTIFY pageChanged)
    Q_PROPERTY(QString stayedFreeValue READ stayedFreeValue NOTIFY pageChanged)
    Q_PROPERTY(QString stayedFreeDetail READ stayedFreeDetail NOTIFY pageChanged)
    Q_PROPERTY(ScanCard scanCard READ scanCard NOTIFY pageChanged)
    // The progress card.
    Q_PROPERTY(QString progressTitle READ progressTitle NOTIFY progressChanged)
    Q_PROPERTY(QString progressFiles READ progressFiles NOTIFY progressChanged)
    Q_PROPERTY(QString progressFolders READ progressFolders NOTIFY progressChanged)
    Q_PROPERTY(QString progressCounted READ progressCounted NOTIFY progressChanged)
    Q_PROPERTY(QString progressSpeed READ progressSpeed NOTIFY progressChanged)
    Q_PROPERTY(QString progressPath READ progressPath NOTIFY progressChanged)
    Q_PROPERTY(QString progressAccessibleName READ progressAccessibleName NOTIFY progressChanged)
    // The first six top-level items.
    Q_PROPERTY(spacehound::ScanProgressItemList* progressItems READ progressItems CONSTANT)
    // The biggest-items card.
    Q_PROPERTY(QString biggestTitle READ biggestTitle NOTIFY pageChanged)
    Q_PROPERTY(bool hasTree READ hasTree NOTIFY pageChanged)
    Q_PROPERTY(QString biggestEmptyText READ biggestEmptyText NOTIFY pageChanged)
    Q_PROPERTY(spacehound::BiggestItemList* biggest READ biggest CONSTANT)
    // The four newest cleanups.
    Q_PROPERTY(spacehound::RecentCleanupList* recent READ recent CONSTANT)

public:
    // The card under the stat row.
    enum class ScanCard { none, progress, startScan };
    Q_ENUM(ScanCard)

    static constexpr int biggestCount = 6;
    static constexpr int progressItemCount = 6;
    static constexpr int recentCount = 4;

    explicit OverviewPresenter(QObject* parent = nullptr);

    [[nodiscard]] AppModel* app() const { return m_app; }
    void setApp(AppModel* app);

    [[nodiscard]] QString subtitle() const { return m_subtitle; }
    [[nodiscard]] VolumeDetails volume() const { return m_volume; }
    [[nodiscard]] QVariantMap categoryBytes() const { return m_categoryBytes; }
    [[nodiscard]] double reclaimable() const { return m_reclaimable; }
    [[nodiscard]] QString headline() const { return m_headline; }
    [[nodiscard]] QString centerCaption() const { return m_centerCaption; }
    [[nodiscard]] bool canSeeSuggestions() const { return m_canSeeSuggestions; }
    [[nodiscard]] OverviewLegendList* legend() { return &m_legend; }
    [[nodiscard]] QString highlighted() const { return m_highlighted; }
    [[nodiscard]] QString freeValue() const { return m_free.first; }
    [[nodiscard]] QString freeDetail() const { return m_free.second; }
    [[nodiscard]] QString scannedValue() const { return m_scanned.first; }
    [[nodiscard]] QString scannedDetail() const { return m_scanned.second; }
    [[nodiscard]] QString trayValue() const { return m_tray.first; }
    [[nodiscard]] QString trayDetail() const { return m_tray.second; }
    [[nodiscard]] QString stayedFreeValue() const { return m_stayedFree.first; }
    [[nodiscard]] QString stayedFreeDetail() const { return m_stayedFree.second; }
    [[nodiscard]] ScanCard scanCard() const { return m_scanCard; }
    [[nodiscard]] QString progressTitle() const { return m_progressTitle; }
    [[nodiscard]] QString progressFiles() const { return m_progressFiles; }
    [[nodiscard]] QString progressFolders() const { return m_progressFolders; }
    [[nodiscard]] QString progressCounted() const { return m_progressCounted; }
    [[nodiscard]] QString progressSpeed() const { return m_progressSpeed; }
    [[nodiscard]] QString progressPath() const { return m_progressPath; }
    [[nodiscard]] QString progressAccessibleName() const { return m_progressAccessibleName; }
    [[nodiscard]] ScanProgressItemList* progressItems() { return &m_progressItems; }
    [[nodiscard]] QString biggestTitle() const { return m_biggestTitle; }
    [[nodiscard]] bool hasTree() const { return m_hasTree; }
    [[nodiscard]] QString biggestEmptyText() const { return m_biggestEmptyText; }
    [[nodiscard]] BiggestItemList* biggest() { return &m_biggest; }
    [[nodiscard]] RecentCleanupList* recent() { return &m_recent; }

    // The page was made: it starts without a highlighted row, since the pointer that left a row of the
    // page it replaces was never seen leaving.
    Q_INVOKABLE void pageShown();
    // The pointer entered or left a legend row: leaving clears the highlight only while it is still that
    // row's, so moving straight onto the next row keeps the new one whichever event comes first.
    Q_INVOKABLE void enterLegendRow(const QString& id);
    Q_INVOKABLE void leaveLegendRow(const QString& id);

    // "See suggestions" and the legend's category rows.
    Q_INVOKABLE void showSuggestions();
    // "Open the map": scans the default target first when there is no tree and no scan runs.
    Q_INVOKABLE void openMap();
    // A row of the biggest items: the map, without selecting the item.
    Q_INVOKABLE void showMap();
    Q_INVOKABLE void showHistory();
    Q_INVOKABLE void scanHome();
    Q_INVOKABLE void stopScan();

Q_SIGNALS:
    void appChanged();
    void pageChanged();
    void progressChanged();
    void highlightedChanged();

private:
    using Figure = std::pair<QString, QString>;

    void refresh();
    // The page changed with the disk's use (a scan, a cleanup, the tray): the startup disk is read again,
    // and the page follows the new figures when they come.
    void refreshWithDisk();
    void refreshLegend(std::uint64_t reclaimable);
    void refreshFigures();
    void refreshBiggest();
    void refreshRecent();
    void refreshProgress();
    [[nodiscard]] std::optional<VolumeInfo> shownVolume() const;
    void showSection(WindowState::AppSection section);

    QPointer<AppModel> m_app;
    QString m_subtitle;
    VolumeDetails m_volume;
    QVariantMap m_categoryBytes;
    double m_reclaimable = 0;
    QString m_headline;
    QString m_centerCaption;
    bool m_canSeeSuggestions = false;
    OverviewLegendList m_legend;
    QString m_highlighted;
    Figure m_free;
    Figure m_scanned;
    Figure m_tray;
    Figure m_stayedFree;
    ScanCard m_scanCard = ScanCard::none;
    QString m_progressTitle;
    QString m_progressFiles;
    QString m_progressFolders;
    QString m_progressCounted;
    QString m_progressSpeed;
    QString m_progressPath;
    QString m_progressAccessibleName;
    ScanProgressItemList m_progressItems;
    QString m_biggestTitle;
    bool m_hasTree = false;
    QString m_biggestEmptyText;
    BiggestItemList m_biggest;
    RecentCleanupList m_recent;
};

} // namespace spacehound
