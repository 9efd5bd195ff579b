#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <string>
#include <unordered_map>

#include "App/Shell/AppModel.hpp"
#include "App/ViewCore/DateTexts.hpp"
#include "App/Views/AppBinding.hpp"
#include "DuplicateGroupList.hpp"

namespace spacehound {

struct DuplicateGroup;

// What the duplicates page shows, worked out from the app model: which of its states the content area is
// in and which search button the header offers, the strategy's title, the idle message, the search's
// progress, the summary tiles, the groups, and the selection bar's lines and buttons. Each control of the
// page is one call here. The window keeps one for the run (PagePresenters); main thread only.
class DuplicatesPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(spacehound::AppModel* app READ app WRITE setApp NOTIFY appChanged REQUIRED)
    Q_PROPERTY(Content content READ content NOTIFY stateChanged)
    Q_PROPERTY(HeaderAction headerAction READ headerAction NOTIFY stateChanged)
    // The header's "Find Duplicates": only over a finished scan.
    Q_PROPERTY(bool canFind READ canFind NOTIFY stateChanged)
    Q_PROPERTY(QString idleMessage READ idleMessage NOTIFY stateChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY stateChanged)
    Q_PROPERTY(QString strategyTitle READ strategyTitle NOTIFY strategyChanged)
    // "Hashing full contents…"
    Q_PROPERTY(QString stageText READ stageText NOTIFY progressChanged)
    Q_PROPERTY(bool showsProgressBar READ showsProgressBar NOTIFY progressChanged)
    Q_PROPERTY(double progressFraction READ progressFraction NOTIFY progressChanged)
    // "1,234 of 5,678"
    Q_PROPERTY(QString progressCountText READ progressCountText NOTIFY progressChanged)
    Q_PROPERTY(QString groupCountText READ groupCountText NOTIFY groupsChanged)
    Q_PROPERTY(QString reclaimableText READ reclaimableText NOTIFY groupsChanged)
    // Under the results: the files the search left out for their path's length; empty for none.
    Q_PROPERTY(QString leftOutNote READ leftOutNote NOTIFY groupsChanged)
    Q_PROPERTY(QString selectedBytesText READ selectedBytesText NOTIFY selectionChanged)
    // "3 copies · Keep newest"
    Q_PROPERTY(QString selectedDetail READ selectedDetail NOTIFY selectionChanged)
    // The selection bar is pinned below the page while there are groups, whatever the phase.
    Q_PROPERTY(bool showsBar READ showsBar NOTIFY groupsChanged)
    // "2 copies selected · 48 MB"
    Q_PROPERTY(QString selectionLine READ selectionLine NOTIFY selectionChanged)
    Q_PROPERTY(QString barStatusText READ barStatusText NOTIFY selectionChanged)
    // Every selected copy is in the tray: the status line reads in the staged colour with its symbol.
    Q_PROPERTY(bool allInCleanup READ allInCleanup NOTIFY selectionChanged)
    Q_PROPERTY(QString addButtonText READ addButtonText NOTIFY selectionChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY selectionChanged)
    Q_PROPERTY(bool canReview READ canReview NOTIFY selectionChanged)
    Q_PROPERTY(spacehound::DuplicateGroupList* groups READ groups CONSTANT)

public:
    // What the content area shows, decided in this order.
    enum class Content {
        scanFirst, // no finished scan
        idle,
        running,
        groups, // finished, with groups
        noDuplicates, // finished, nothing found
        failed,
    };
    Q_ENUM(Content)

    // The one search button of the header.
    enum class HeaderAction { stop, lookAgain, findDuplicates };
    Q_ENUM(HeaderAction)

    explicit DuplicatesPresenter(QObject* parent = nullptr);

    [[nodiscard]] AppModel* app() const { return m_app; }
    void setApp(AppModel* app);

    [[nodiscard]] Content content() const;
    [[nodiscard]] HeaderAction headerAction() const;
    [[nodiscard]] bool canFind() const;
    [[nodiscard]] QString idleMessage() const;
    [[nodiscard]] QString failureMessage() const;
    [[nodiscard]] QString strategyTitle() const;
    [[nodiscard]] QString stageText() const;
    [[nodiscard]] bool showsProgressBar() const;
    [[nodiscard]] double progressFraction() const;
    [[nodiscard]] QString progressCountText() const;
    [[nodiscard]] QString groupCountText() const;
    [[nodiscard]] QString reclaimableText() const;
    [[nodiscard]] QString leftOutNote() const;
    [[nodiscard]] QString selectedBytesText() const;
    [[nodiscard]] QString selectedDetail() const;
    [[nodiscard]] bool showsBar() const;
    [[nodiscard]] QString selectionLine() const;
    [[nodiscard]] QString barStatusText() const;
    [[nodiscard]] bool allInCleanup() const;
    [[nodiscard]] QString addButtonText() const;
    [[nodiscard]] bool canAdd() const;
    [[nodiscard]] bool canReview() const;
    [[nodiscard]] DuplicateGroupList* groups() { return &m_groups; }

    // The group with this content hash, or none.
    [[nodiscard]] const DuplicateGroup* group(const std::string& hash) const;
    [[nodiscard]] bool isSelected(const std::string& path) const;
    // Every name of the copy at `path` is in the tray.
    [[nodiscard]] bool isStaged(const std::string& path) const;
    // The resolved home folder, for the rows' folder texts.
    [[nodiscard]] const std::string& home() const { return m_home; }
    // Writes the copies' dates, in the locale of the last reload.
    [[nodiscard]] const DateFormatter& dates() const { return m_dates; }
    // The selected copies that are not in the tray yet.
    [[nodiscard]] std::int64_t unstagedCount() const;

    // The header's and the idle state's "Find Duplicates", and "Look Again".
    Q_INVOKABLE void findDuplicates();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void scanHome();
    // The strategy menu; each replaces every pick with the strategy's own.
    Q_INVOKABLE void keepNewest();
    Q_INVOKABLE void keepOldest();
    // A folder from the folder dialog (a local file URL, its path percent-encoded as bytes).
    Q_INVOKABLE void keepInFolder(const QUrl& folder);
    // A copy's check box: false, changing nothing, when ticking it would leave its group without a copy.
    Q_INVOKABLE bool toggle(const QByteArray& path);
    // The bar's buttons: the whole selection to the tray, then (for review) the review.
    Q_INVOKABLE void addToCleanup();
    Q_INVOKABLE void review();

Q_SIGNALS:
    void appChanged();
    void stateChanged();
    void strategyChanged();
    void progressChanged();
    void groupsChanged();
    void selectionChanged();
    // A copy's tick or staged mark may read differently: the cards' rows refresh.
    void copiesChanged();

private:
    void follow(AppModel& app);
    void reloadGroups();
    void selectionOrTrayChanged();
    [[nodiscard]] std::vector<std::string> selectedPaths() const;

    QPointer<AppModel> m_app;
    std::string m_home;
    DateFormatter m_dates;
    DuplicateGroupList m_groups;
    std::unordered_map<std::string, std::size_t>
        m_groupIndex; // content hash → position in the model's groups
};

} // namespace spacehound
