#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "App/Models/BackgroundTask.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Views/Breakdown/BreakdownLists.hpp"

namespace spacehound {

class ViewPalette;

// What the breakdown page shows of the startup disk's report: the summary (headline, footnote, the bar's
// pieces and their legend), one section per group with its item rows, and at the foot either the request
// to scan the home folder or what the program cannot see; and whether a measurement runs and which step
// it is on. Of its own it keeps the legend entry under the pointer and what the disk last said of the rows'
// paths: whether each path is there is asked off the main thread, and a row shows the last answer known
// for its path (none counts as not there) until the answer for the report shown comes. Made once for the
// run by the window; main thread only.
class BreakdownPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(spacehound::AppModel* app READ app WRITE setApp NOTIFY appChanged REQUIRED)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY reportChanged)
    Q_PROPERTY(bool isMeasuring READ isMeasuring NOTIFY stateChanged)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY stateChanged)
    // "Reading how the disk is divided…"
    Q_PROPERTY(QString stepText READ stepText NOTIFY stateChanged)
    Q_PROPERTY(bool canMeasureAgain READ canMeasureAgain NOTIFY stateChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY reportChanged)
    Q_PROPERTY(QString footnote READ footnote NOTIFY reportChanged)
    // For DiskBar: { id, title, bytes, color } per piece.
    Q_PROPERTY(QVariantList barSegments READ barSegments NOTIFY reportChanged)
    Q_PROPERTY(double capacity READ capacity NOTIFY reportChanged)
    Q_PROPERTY(double used READ used NOTIFY reportChanged)
    Q_PROPERTY(spacehound::BreakdownLegendList* legend READ legend CONSTANT)
    Q_PROPERTY(QString highlighted READ highlighted NOTIFY highlightedChanged)
    Q_PROPERTY(spacehound::BreakdownGroupList* groups READ groups CONSTANT)
    Q_PROPERTY(bool showsHomeScanCard READ showsHomeScanCard NOTIFY reportChanged)
    Q_PROPERTY(bool showsUnseenCard READ showsUnseenCard NOTIFY reportChanged)
    Q_PROPERTY(QString unaccountedText READ unaccountedText NOTIFY reportChanged)
    Q_PROPERTY(spacehound::BreakdownUnseenList* unseenRows READ unseenRows CONSTANT)

public:
    // What a note badge does when clicked.
    enum class BadgeAction { none, openAccessSettings, showSuggestions };
    Q_ENUM(BadgeAction)

    explicit BreakdownPresenter(QObject* parent = nullptr);
    ~BreakdownPresenter() override;

    [[nodiscard]] AppModel* app() const { return m_app; }
    void setApp(AppModel* app);

    [[nodiscard]] bool hasReport() const;
    [[nodiscard]] bool isMeasuring() const;
    [[nodiscard]] bool isScanning() const;
    [[nodiscard]] QString stepText() const;
    [[nodiscard]] bool canMeasureAgain() const { return !isMeasuring() && !isScanning(); }
    [[nodiscard]] QString headline() const { return m_headline; }
    [[nodiscard]] QString footnote() const { return m_footnote; }
    [[nodiscard]] QVariantList barSegments() const { return m_barSegments; }
    [[nodiscard]] double capacity() const { return m_capacity; }
    [[nodiscard]] double used() const { return m_used; }
    [[nodiscard]] BreakdownLegendList* legend() { return &m_legend; }
    [[nodiscard]] QString highlighted() const { return m_highlighted; }
    [[nodiscard]] BreakdownGroupList* groups() { return &m_groups; }
    [[nodiscard]] bool showsHomeScanCard() const { return m_showsHomeScanCard; }
    [[nodiscard]] bool showsUnseenCard() const { return m_showsUnseenCard; }
    [[nodiscard]] QString unaccountedText() const { return m_unaccountedText; }
    [[nodiscard]] BreakdownUnseenList* unseenRows() { return &m_unseenRows; }

    // The page came into view: measures when there is no report and no measurement runs, and starts
    // without a highlighted legend entry (the pointer that left the page it replaces was never seen leaving).
    Q_INVOKABLE void pageShown();
    // "Measure" and "Measure Again", with the current scan's tree.
    Q_INVOKABLE void measure();
    Q_INVOKABLE void scanHome();
    Q_INVOKABLE void showSuggestions();
    // On Linux every folder the account can read is open to the program, so this explains access in the
    // help instead of opening a settings pane.
    Q_INVOKABLE void openAccessSettings();
    Q_INVOKABLE void enterLegendEntry(const QString& id);
    Q_INVOKABLE void leaveLegendEntry(const QString& id);

Q_SIGNALS:
    void appChanged();
    void reportChanged();
    void stateChanged();
    void highlightedChanged();

private:
    void refresh();
    void refreshGroups(const StorageReport& report);
    [[nodiscard]] StorageItemRow itemRow(const StorageItem& item, std::uint64_t total) const;
    [[nodiscard]] bool isKnownPresent(const std::optional<QByteArray>& path) const;
    // Asks the blocking-I/O pool which of the report's paths are there, and marks the rows with the answer
    // unless a later report was shown meanwhile.
    void checkPaths(const StorageReport& report);
    void applyPresence(QHash<QByteArray, bool> present);

    QPointer<AppModel> m_app;
    QPointer<ViewPalette> m_palette;
    QString m_headline;
    QString m_footnote;
    QVariantList m_barSegments;
    double m_capacity = 0;
    double m_used = 0;
    BreakdownLegendList m_legend;
    QString m_highlighted;
    BreakdownGroupList m_groups;
    // One list of item rows per group id, kept while the group is shown so its rows keep their state.
    QHash<QByteArray, BreakdownItemList*> m_itemLists;
    bool m_showsHomeScanCard = false;
    bool m_showsUnseenCard = false;
    QString m_unaccountedText;
    BreakdownUnseenList m_unseenRows;
    // The last answer of the disk, by a path's exact bytes, and the count of checks asked for; an answer
    // is applied only when it is the latest check's.
    QHash<QByteArray, bool> m_present;
    std::uint64_t m_pathsGeneration = 0;
    MainThreadPoster m_poster;
};

} // namespace spacehound
