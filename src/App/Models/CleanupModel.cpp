/*
 * Runs a rule engine over a scan tree in the background and turns its analysis into the rows of a
 * list model for QML. analyze() builds the engine from the stored rules and the caller's settings,
 * and hands it to the task. The finished analysis then goes through publish(), which stores it,
 * groups it with makeGroups() and notifies. forget() sends a trimmed copy down the same path, so
 * the analysis and its groups change together. The static functions and the field table at the top
 * turn candidates, results and groups into the values QML reads.
 */
#include "App/Models/CleanupModel.hpp"

#include <QVariantList>

#include <algorithm>
#include <map>

#include "App/Models/ModelText.hpp"
#include "CleanupRules/RuleBook.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

// An empty rule list means the standard rules, so a caller cannot ask for none this way. Filling
// the analyzer here lets analyze() call it without a check; an empty std::function would throw.
CleanupModel::Options withDefaults(CleanupModel::Options options)
{
    if (options.rules.empty())
        options.rules = RuleBook::standard();
    if (!options.analyzer) {
        options.analyzer
            = [](const RuleEngine& engine, const ScanTree* tree, const RuleEngine::Progress& progress,
                  std::stop_token stop) { return engine.analyze(tree, progress, std::move(stop)); };
    }
    return options;
}

// The path travels as exact bytes beside its display text, so a caller can hand the item back by
// its bytes. A missing detail becomes an invalid QVariant, which QML sees as undefined.
QVariantMap candidateMap(const CleanupCandidate& candidate)
{
    return {
        { "path", ModelText::exactBytes(candidate.path) },
        { "displayPath", ModelText::display(candidate.path) },
        { "name", ModelText::display(candidate.name()) },
        { "allocatedSize", QVariant::fromValue(candidate.stats.allocatedSize) },
        { "preselected", candidate.preselected },
        { "reportOnly", candidate.reportOnly },
        { "detail", candidate.detail ? QVariant(QString::fromStdString(*candidate.detail)) : QVariant() },
    };
}

QVariantList resultList(const std::vector<RuleResult>& results)
{
    QVariantList list;
    for (const RuleResult& result : results) {
        QVariantList candidates;
        for (const CleanupCandidate& candidate : result.candidates)
            candidates.append(candidateMap(candidate));
        list.append(QVariantMap {
            { "ruleID", QString::fromStdString(result.rule.id) },
            { "title", QString::fromStdString(result.rule.title) },
            { "explanation", QString::fromStdString(result.rule.explanation) },
            { "note", result.note ? QVariant(QString::fromStdString(*result.note)) : QVariant() },
            { "candidates", candidates },
        });
    }
    return list;
}

using Group = CleanupModel::Group;
using GroupField = RowField<CleanupModel, CleanupModel::Group>;
constexpr GroupField groupFields[] = {
    { CleanupModel::GroupTitleRole, "title",
        [](const CleanupModel&, const Group& group) {
            return QVariant(QString::fromStdString(group.title));
        } },
    { CleanupModel::GroupCategoryRole, "category",
        [](const CleanupModel&, const Group& group) {
            return QVariant(QString::fromUtf8(rawValue(group.category)));
        } },
    { CleanupModel::GroupTotalBytesRole, "totalBytes",
        [](const CleanupModel&, const Group& group) { return QVariant::fromValue(group.totalBytes()); } },
    { CleanupModel::GroupResultsRole, "results",
        [](const CleanupModel&, const Group& group) { return QVariant(resultList(group.results)); } },
};

// A note alone is enough to keep a group on the page, even when its rules found no candidate.
bool hasCandidateOrNote(const RuleResult& result)
{
    return !result.candidates.empty() || result.note.has_value();
}

} // namespace

CleanupModel::CleanupModel(QObject* parent)
    : CleanupModel(Options {}, parent)
{
}

CleanupModel::CleanupModel(Options options, QObject* parent)
    : QObject(parent)
    , m_options(withDefaults(std::move(options)))
    , m_groups(*this, groupFields)
{
}

void CleanupModel::analyze(std::shared_ptr<const ScanTree> tree, const RuleSettings& settings,
    const SafetyGuard& safety, std::function<void(const CleanupAnalysis&)> completion)
{
    // Each progress text carries the number of its analysis. If analysis 1 posts a title and
    // analysis 2 starts before it is delivered, 1 no longer equals 2 and the title is dropped.
    const std::uint64_t number = ++m_analysisNumber;
    setIsAnalyzing(true);
    setCurrentRule(firstProgressText);
    // The engine's reference time, and so the analysis's date, is the moment of this call.
    auto engine
        = std::make_shared<const RuleEngine>(m_options.rules, settings, safety, Paths::home(), Date::now());
    auto showRule = [this, number](std::string title) {
        if (number == m_analysisNumber)
            setCurrentRule(std::move(title));
    };
    // The closure shares ownership of the engine and the tree, so the raw tree pointer given to
    // the analyzer stays valid while it runs.
    m_task.start(
        [engine, tree = std::move(tree), analyzer = m_options.analyzer, poster = m_poster.handle(), showRule](
            std::stop_token stop) {
            // The references hold only during the analyzer call; the posted function may run
            // later, so it copies showRule and the title.
            const RuleEngine::Progress progress = [&poster, &showRule](const std::string& title) {
                poster.post([showRule, title] { showRule(title); });
            };
            return analyzer(*engine, tree.get(), progress, std::move(stop));
        },
        [this, completion = std::move(completion)](CleanupAnalysis analysis) {
            // Publishing comes first: whoever sees isAnalyzing turn false finds the new results,
            // and completion can dereference m_analysis.
            publish(std::move(analysis));
            setIsAnalyzing(false);
            if (completion)
                completion(*m_analysis);
        });
}

void CleanupModel::forget(const std::unordered_set<std::string>& paths)
{
    if (!m_analysis)
        return;
    // Edits a copy, leaving the published analysis whole until publish() replaces it. Paths must
    // match exactly: forgetting /a leaves a candidate /a/b in place.
    CleanupAnalysis kept = *m_analysis;
    for (RuleResult& result : kept.results)
        std::erase_if(result.candidates,
            [&](const CleanupCandidate& candidate) { return paths.contains(candidate.path); });
    publish(std::move(kept));
}

void CleanupModel::publish(CleanupAnalysis analysis)
{
    // Both notify on every assignment, so a page shows a republished analysis even when it reads the same;
    // and both change before either tells, so a page that follows one reads the other in step.
    m_analysis = std::move(analysis);
    m_groups.reset(makeGroups(*m_analysis));
    Q_EMIT analysisChanged();
    Q_EMIT groupsChanged();
}

std::vector<CleanupModel::Group> CleanupModel::makeGroups(const CleanupAnalysis& analysis)
{
    std::vector<Group> groups;
    std::map<std::string, std::size_t> positions;
    for (const RuleResult& result : analysis.results) {
        // groups.size() is the index a new group is about to get. For group names A, B, A the
        // positions are 0, 1 and again 0, so the third result joins the first group. The group's
        // category is that of its first result.
        const auto [position, isNew] = positions.try_emplace(result.rule.group, groups.size());
        if (isNew)
            groups.push_back({ result.rule.group, result.rule.category, {} });
        groups[position->second].results.push_back(result);
    }
    // Erasing waits until the loop is over, because it shifts the indexes held in positions.
    std::erase_if(
        groups, [](const Group& group) { return std::ranges::none_of(group.results, hasCandidateOrNote); });
    // Stable, so totals 5, 9, 5 become 9, 5, 5 with the two equal groups still in first-seen
    // order.
    std::ranges::stable_sort(groups, std::ranges::greater {}, &Group::totalBytes);
    return groups;
}

std::uint64_t CleanupModel::reclaimableBytes() const
{
    std::uint64_t total = 0;
    if (m_analysis) {
        for (const auto& [category, bytes] : m_analysis->totalsByCategory())
            total += bytes;
    }
    return total;
}

void CleanupModel::setIsAnalyzing(bool isAnalyzing)
{
    if (isAnalyzing == m_isAnalyzing)
        return;
    m_isAnalyzing = isAnalyzing;
    Q_EMIT isAnalyzingChanged();
}

void CleanupModel::setCurrentRule(std::string rule)
{
    if (rule == m_currentRule)
        return;
    m_currentRule = std::move(rule);
    Q_EMIT currentRuleChanged();
}

} // namespace spacehound
