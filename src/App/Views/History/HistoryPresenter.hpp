#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <vector>

#include "App/Shell/AppModel.hpp"
#include "App/Views/AppBinding.hpp"
#include "App/Views/History/CleanupCardList.hpp"
#include "App/Views/History/GrowthSeries.hpp"
#include "App/Views/History/HistoryLists.hpp"
#include "App/Views/Lists/TabList.hpp"
#include "App/Views/Sheets/SheetLists.hpp"

namespace spacehound {

// What the history page shows, worked out from the app model's history, space-that-lasts and snapshot
// models: the tab, the error line, the cleanup cards, the space-that-lasts card, the snapshot list with
// its picks, the growth chart and the comparison. Each action of the page is one call here, which goes to
// the app model or its models. The page's own state (the tab, expanded cards, picked snapshots) starts
// afresh each time the page is built (showPage). Kept for the run by PagePresenters; main thread only.
class HistoryPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(spacehound::AppModel* app READ app WRITE setApp NOTIFY appChanged REQUIRED)
    Q_PROPERTY(Tab tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(spacehound::TabList* tabs READ tabs CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY tabChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorChanged)
    Q_PROPERTY(spacehound::CleanupCardList* cards READ cards CONSTANT)
    Q_PROPERTY(bool hasCleanups READ hasCleanups NOTIFY cleanupsChanged)
    Q_PROPERTY(QString notRestoredTitle READ notRestoredTitle NOTIFY notRestoredChanged)
    Q_PROPERTY(spacehound::RestoreFailureList* notRestored READ notRestored CONSTANT)
    Q_PROPERTY(bool showsLasting READ showsLasting NOTIFY lastingChanged)
    Q_PROPERTY(bool lastingMeasured READ lastingMeasured NOTIFY lastingChanged)
    Q_PROPERTY(QString freedText READ freedText NOTIFY lastingChanged)
    Q_PROPERTY(QString cameBackText READ cameBackText NOTIFY lastingChanged)
    Q_PROPERTY(QString stayedText READ stayedText NOTIFY lastingChanged)
    Q_PROPERTY(QString waitingText READ waitingText NOTIFY lastingChanged)
    Q_PROPERTY(QString firstCheckText READ firstCheckText NOTIFY lastingChanged)
    Q_PROPERTY(spacehound::LastingRuleList* lastingRows READ lastingRows CONSTANT)
    Q_PROPERTY(bool canSaveSnapshot READ canSaveSnapshot NOTIFY scanChanged)
    Q_PROPERTY(bool hasSnapshots READ hasSnapshots NOTIFY snapshotsChanged)
    Q_PROPERTY(spacehound::SavedSnapshotList* snapshots READ snapshots CONSTANT)
    Q_PROPERTY(QString pickHint READ pickHint NOTIFY picksChanged)
    Q_PROPERTY(bool canCompare READ canCompare NOTIFY picksChanged)
    Q_PROPERTY(bool showsGrowth READ showsGrowth NOTIFY growthChanged)
    Q_PROPERTY(QString growthTitle READ growthTitle NOTIFY growthChanged)
    Q_PROPERTY(spacehound::GrowthSeries* growth READ growth CONSTANT)
    Q_PROPERTY(bool hasComparison READ hasComparison NOTIFY comparisonChanged)
    Q_PROPERTY(QString comparisonDates READ comparisonDates NOTIFY comparisonChanged)
    Q_PROPERTY(QString comparisonChange READ comparisonChange NOTIFY comparisonChanged)
    Q_PROPERTY(bool comparisonGrew READ comparisonGrew NOTIFY comparisonChanged)
    Q_PROPERTY(spacehound::FolderChangeList* grew READ grew CONSTANT)
    Q_PROPERTY(spacehound::FolderChangeList* shrank READ shrank CONSTANT)

public:
    enum class Tab { cleanups, snapshots };
    Q_ENUM(Tab)

    explicit HistoryPresenter(QObject* parent = nullptr);
    ~HistoryPresenter() override;

    [[nodiscard]] AppModel* app() const { return m_app; }
    void setApp(AppModel* app);

    [[nodiscard]] Tab tab() const { return m_tab; }
    // Another tab discards the picks, as leaving the snapshots does.
    void setTab(Tab tab);
    [[nodiscard]] TabList* tabs() { return &m_tabs; }
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QString errorText() const;

    [[nodiscard]] CleanupCardList* cards() { return &m_cards; }
    [[nodiscard]] bool hasCleanups() const { return m_cards.count() > 0; }
    // What the last put back (of a whole cleanup or of one item) could not bring back, and why; shown on
    // that cleanup's card.
    [[nodiscard]] QString notRestoredTitle() const;
    [[nodiscard]] RestoreFailureList* notRestored() { return &m_notRestored; }

    [[nodiscard]] bool showsLasting() const;
    [[nodiscard]] bool lastingMeasured() const { return m_lastingRows.count() > 0; }
    [[nodiscard]] QString freedText() const;
    [[nodiscard]] QString cameBackText() const;
    [[nodiscard]] QString stayedText() const;
    [[nodiscard]] QString waitingText() const;
    [[nodiscard]] QString firstCheckText() const;
    [[nodiscard]] LastingRuleList* lastingRows() { return &m_lastingRows; }

    [[nodiscard]] bool canSaveSnapshot() const;
    [[nodiscard]] bool hasSnapshots() const { return m_snapshots.count() > 0; }
    [[nodiscard]] SavedSnapshotList* snapshots() { return &m_snapshots; }
    [[nodiscard]] QString pickHint() const;
    [[nodiscard]] bool canCompare() const { return m_picks.size() == 2; }
    [[nodiscard]] const std::vector<std::string>& picks() const { return m_picks; }

    [[nodiscard]] bool showsGrowth() const { return m_growth.count() >= 2; }
    [[nodiscard]] QString growthTitle() const { return m_growthTitle; }
    [[nodiscard]] GrowthSeries* growth() { return &m_growth; }

    [[nodiscard]] bool hasComparison() const;
    [[nodiscard]] QString comparisonDates() const;
    [[nodiscard]] QString comparisonChange() const;
    [[nodiscard]] bool comparisonGrew() const;
    [[nodiscard]] FolderChangeList* grew() { return &m_grew; }
    [[nodiscard]] FolderChangeList* shrank() { return &m_shrank; }

    // The page was built: the cleanups tab, every card collapsed, nothing picked, and what can still be
    // put back counted again.
    Q_INVOKABLE void showPage();
    Q_INVOKABLE void dismissError();

    // A card's disclosure, its Undo (or "Restore N") and an item's "Put Back", by id.
    Q_INVOKABLE void toggleExpanded(const QString& cleanupID);
    Q_INVOKABLE void undo(const QString& cleanupID);
    Q_INVOKABLE void putBack(const QString& cleanupID, const QString& itemID);

    Q_INVOKABLE void saveSnapshot();
    Q_INVOKABLE void togglePick(const QString& snapshotID);
    // Compares the two picked snapshots, in the list's order; nothing unless exactly two are picked.
    Q_INVOKABLE void compare();
    Q_INVOKABLE void forget(const QString& snapshotID);
    Q_INVOKABLE void closeComparison();

Q_SIGNALS:
    void appChanged();
    void tabChanged();
    void errorChanged();
    // The cleanups, or what of them can still be put back, changed.
    void cleanupsChanged();
    void notRestoredChanged();
    void lastingChanged();
    void scanChanged();
    void snapshotsChanged();
    void picksChanged();
    void growthChanged();
    void comparisonChanged();

private:
    void connectModels();
    void refreshNotRestored();
    void refreshLasting();
    void refreshSnapshots();
    void refreshGrowth();
    void refreshComparison();
    void setPicks(std::vector<std::string> picks);
    [[nodiscard]] QString dateText(Date date) const;

    QPointer<AppModel> m_app;
    Tab m_tab = Tab::cleanups;
    TabList m_tabs;
    CleanupCardList m_cards;
    RestoreFailureList m_notRestored;
    LastingRuleList m_lastingRows;
    SavedSnapshotList m_snapshots;
    std::vector<std::string> m_picks;
    GrowthSeries m_growth;
    QString m_growthTitle;
    FolderChangeList m_grew;
    FolderChangeList m_shrank;
};

} // namespace spacehound
