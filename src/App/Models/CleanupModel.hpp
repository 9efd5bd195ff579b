#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_set>
#include <vector>

#include "App/Models/BackgroundTask.hpp"
#include "App/Models/RowListModel.hpp"
#include "CleanupRules/CleanupAnalysis.hpp"
#include "CleanupRules/RuleEngine.hpp"
#include "CleanupRules/RuleGroup.hpp"

namespace spacehound {

class ScanTree;

// The model behind the suggestions page: it runs the rule engine over the latest scan off the main thread,
// tells which rule is being looked at, publishes the analysis with its grouping into the page's sections,
// and drops the paths a cleanup moved. Owned by the app model, on the main thread. A new analysis cancels
// the running one, which then publishes nothing; until the new one is published the previous suggestions
// stay on show.
class CleanupModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasAnalysis READ hasAnalysis NOTIFY analysisChanged)
    Q_PROPERTY(quint64 reclaimableBytes READ reclaimableBytes NOTIFY analysisChanged)
    Q_PROPERTY(bool isAnalyzing READ isAnalyzing NOTIFY isAnalyzingChanged)
    Q_PROPERTY(QString currentRule READ currentRuleText NOTIFY currentRuleChanged)
    Q_PROPERTY(QAbstractItemModel* groups READ groupList CONSTANT)

public:
    // The roles of its list, named by its table of fields.
    enum GroupRole {
        GroupTitleRole = Qt::UserRole + 1,
        GroupCategoryRole,
        GroupTotalBytesRole,
        GroupResultsRole,
    };

    static constexpr const char* firstProgressText = "Looking for caches";

    // One section of the page: the results whose rules share a group name, in the analysis's order.
    using Group = RuleGroup;

    // Runs an engine over a tree (or none) with a progress function until stopped.
    using Analyzer = std::function<CleanupAnalysis(
        const RuleEngine&, const ScanTree*, const RuleEngine::Progress&, std::stop_token)>;

    // What an analysis runs; a test may replace either.
    struct Options {
        std::vector<CleanupRule> rules; // the rule book when left empty
        Analyzer analyzer; // RuleEngine::analyze when left empty
    };

    explicit CleanupModel(QObject* parent = nullptr);
    CleanupModel(Options options, QObject* parent);

    // Starts an analysis of `tree` (none: only the rules that need no scan find anything) and returns at
    // once; the running one is cancelled. `completion` is called on the main thread right after this
    // analysis is published, and never when it is not.
    void analyze(std::shared_ptr<const ScanTree> tree, const RuleSettings& settings,
        const SafetyGuard& safety, std::function<void(const CleanupAnalysis&)> completion = {});
    // Takes the candidates with these paths out of the published analysis (results that lose every
    // candidate stay) and regroups; republishes even when nothing matched. Nothing before an analysis.
    void forget(const std::unordered_set<std::string>& paths);

    // The analysis's results grouped by their rules' group names, largest group first (groups of equal
    // size in the order their names first occur); a group without a candidate or a note is left out.
    [[nodiscard]] static std::vector<Group> makeGroups(const CleanupAnalysis& analysis);

    [[nodiscard]] const std::optional<CleanupAnalysis>& analysis() const { return m_analysis; }
    [[nodiscard]] const std::vector<Group>& groups() const { return m_groups.rows(); }
    [[nodiscard]] bool isAnalyzing() const { return m_isAnalyzing; }
    [[nodiscard]] const std::string& currentRule() const { return m_currentRule; }
    // What the suggestions would free: the analysis's totals by category, summed; 0 without one.
    [[nodiscard]] std::uint64_t reclaimableBytes() const;

    [[nodiscard]] bool hasAnalysis() const { return m_analysis.has_value(); }
    [[nodiscard]] QString currentRuleText() const { return QString::fromStdString(m_currentRule); }
    [[nodiscard]] QAbstractItemModel* groupList() { return &m_groups; }

Q_SIGNALS:
    void analysisChanged();
    void groupsChanged();
    void isAnalyzingChanged();
    void currentRuleChanged();

private:
    void publish(CleanupAnalysis analysis);
    void setIsAnalyzing(bool isAnalyzing);
    void setCurrentRule(std::string rule);

    Options m_options;
    std::optional<CleanupAnalysis> m_analysis;
    RowFieldListModel<CleanupModel, Group> m_groups;
    bool m_isAnalyzing = false;
    std::string m_currentRule;
    // Progress texts of an analysis that was replaced are not shown.
    std::uint64_t m_analysisNumber = 0;
    MainThreadPoster m_poster;
    BackgroundTask m_task;
};

} // namespace spacehound
