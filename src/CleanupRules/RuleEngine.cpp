/*
 * Runs cleanup rules one after another and turns what they find into measured suggestions. Each
 * rule's matcher yields raw paths, from the disk, the simulator tools or the scan tree; paths
 * already claimed by earlier rules are dropped, and the rest are checked and measured
 * concurrently. Survivors are claimed before the next rule starts, so rule order decides who gets
 * a path. Ages in a run are measured against one fixed time, while a note records why a rule may
 * have found less than there is.
 */
#include "CleanupRules/RuleEngine.hpp"

#include <algorithm>
#include <chrono>
#include <memory>
#include <unordered_set>

#include "CleanupRules/ArtifactFinder.hpp"
#include "CleanupRules/PathPattern.hpp"
#include "Platform/LocaleDates.hpp"
#include "Platform/PlistDictionary.hpp"
#include "ScanEngine/ScanTree.hpp"
#include "SpacehoundCore/BlockingIO.hpp"
#include "SpacehoundCore/BulkDirectoryReader.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/PathGlob.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {
namespace {

// A double, so that ages keep their fractions of a day.
constexpr double secondsPerDay = 86'400;
constexpr std::string_view noTreeNote = "Scan a folder to find large old files";
constexpr std::string_view detailSeparator = " \u00b7 ";
constexpr std::uint64_t defaultLargeFileBytes = 500'000'000;
// Equals 365 days of 86,400 seconds; it stands in when the rule sets no minimum age.
constexpr double defaultLargeFileAgeSeconds = 31'536'000;

// Works on its own copy, so the caller's book stays unchanged. The settings replace whatever the
// book says for these ids; a rule with another id keeps its values.
std::vector<CleanupRule> applyingSettings(std::vector<CleanupRule> rules, const RuleSettings& settings)
{
    for (CleanupRule& rule : rules) {
        if (rule.id == "old-downloads") {
            rule.minAgeDays = settings.oldDownloadsDays;
        } else if (rule.id == "project-artifacts") {
            rule.staleAfterDays = settings.projectStaleDays;
        } else if (rule.id == "xcode-archives") {
            rule.minAgeDays = settings.archivesAgeDays;
        } else if (rule.id == "large-old-files") {
            rule.minAgeDays = settings.largeFileAgeDays;
            rule.minSizeBytes = settings.largeFileMinimumBytes;
        }
    }
    return rules;
}

// The paths earlier rules turned into candidates. A path is covered when it or one of its ancestors was
// claimed; looking each ancestor up keeps the test independent of the number of claims.
class Claims {
public:
    void add(const std::string& path) { m_paths.insert(path); }

    // With "/a/b" claimed, "/a/b/c/d" is looked up, then "/a/b/c", then "/a/b", which hits.
    // "/a/bc" continues with "/a" and "/" and is not covered, because cuts fall only on slashes. A
    // parent of a claimed path is not covered either.
    [[nodiscard]] bool covers(std::string_view path) const
    {
        if (m_paths.empty())
            return false;
        for (std::string_view current = path;;) {
            if (m_paths.contains(std::string(current)))
                return true;
            // The test for "/" is what ends the loop: its only slash is at position 0, so the next
            // step would yield "/" again forever.
            const std::size_t slash = current.find_last_of('/');
            if (slash == std::string_view::npos || current == "/")
                return false;
            current = slash == 0 ? std::string_view("/") : current.substr(0, slash);
        }
    }

private:
    std::unordered_set<std::string> m_paths;
};

bool isNeverSuggested(std::string_view name)
{
    return name == ".DS_Store" || name == ".localized";
}

// Whether a found folder can be opened; one that cannot marks the rule as not fully checked.
bool opens(const std::string& path)
{
    return BulkDirectoryReader::openDirectory(path).has_value();
}

// The reference is in nanoseconds since 1970, the current time in seconds. A reference 172,800
// seconds back gives 2.0; one in the future gives a negative age, which fails a minimum of zero or
// more days.
double ageInDays(Date now, std::int64_t referenceNS)
{
    return (now.secondsSince1970 - static_cast<double>(referenceNS) / 1e9) / secondsPerDay;
}

std::int64_t referenceTime(const ItemStats& stats, CleanupRule::AgeBasis basis)
{
    if (basis == CleanupRule::AgeBasis::modified)
        return stats.modifiedNS;
    // An old file moved into a folder yesterday counts as one day old, not by its old modification
    // time. A missing added time becomes 0, that is 1970, so any later modification wins.
    return std::max(stats.newestModifiedNS, stats.addedNS.value_or(0));
}

// The first condition that applies decides. Report-only items are never preselected. For a project
// artifact the project's age counts, not the folder's: with a limit of 30 days, a project last
// touched 45 days ago is preselected even if its build folder is newer. Both limits are inclusive.
bool isPreselected(const CleanupRule& rule, const RuleEngine::RawCandidate& raw, double age, Date now)
{
    if (rule.reportOnly)
        return false;
    if (raw.project && rule.staleAfterDays)
        return now.secondsSince(raw.project->lastModified) / secondsPerDay
            >= static_cast<double>(*rule.staleAfterDays);
    if (rule.preselectOlderThanDays)
        return age >= static_cast<double>(*rule.preselectOlderThanDays);
    return rule.preselected;
}

// Large old files may not lie in any Library folder nor below anything hidden.
bool hasLeftOutComponent(std::string_view path)
{
    // Whole components are compared, with case: "/u/Library/x" and "/u/.cache/x" are left out,
    // "/u/MyLibrary/x" is not.
    const std::vector<std::string> parts = Paths::components(path);
    return std::any_of(parts.begin(), parts.end(),
        [](const std::string& part) { return part.starts_with('.') || part == "Library"; });
}

} // namespace

RuleEngine::RuleEngine(const std::vector<CleanupRule>& rules, const RuleSettings& settings,
    SafetyGuard safety, std::string home, Date now)
    : m_rules(applyingSettings(rules, settings))
    , m_settings(settings)
    , m_safety(std::move(safety))
    , m_home(std::move(home))
    , m_now(now)
{
}

CleanupAnalysis RuleEngine::analyze(
    const ScanTree* tree, const Progress& progress, std::stop_token stop) const
{
    // A steady clock keeps the duration right when the system time is changed during the run.
    const auto start = std::chrono::steady_clock::now();
    CleanupAnalysis analysis;
    analysis.date = m_now;
    Claims claims;
    for (const CleanupRule& rule : m_rules) {
        if (stop.stop_requested())
            break;
        if (progress)
            progress(rule.title);
        Evaluation evaluation = evaluate(rule, tree);
        // Dropping covered paths before candidates are built saves measuring them on disk.
        std::erase_if(
            evaluation.candidates, [&](const RawCandidate& raw) { return claims.covers(raw.path); });
        std::vector<CleanupCandidate> candidates = makeCandidates(evaluation.candidates, rule, stop);
        // Only candidates that passed are claimed, so a path this rule rejected, for example as
        // too young, stays open to later rules. This must happen before the list is moved into the
        // result below.
        for (const CleanupCandidate& candidate : candidates)
            claims.add(candidate.path);
        // Stable, so candidates of equal size keep the order in which the rule found them.
        std::stable_sort(
            candidates.begin(), candidates.end(), [](const CleanupCandidate& a, const CleanupCandidate& b) {
                return a.stats.allocatedSize > b.stats.allocatedSize;
            });
        // Pushed even when nothing was found, so the note still reaches the caller. A rule
        // interrupted by a stop request is recorded with the candidates it has so far.
        analysis.results.push_back(RuleResult { rule, std::move(candidates), std::move(evaluation.note) });
    }
    analysis.duration = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return analysis;
}

RuleEngine::Evaluation RuleEngine::evaluate(const CleanupRule& rule, const ScanTree* tree) const
{
    switch (rule.matcher) {
    case CleanupRule::Matcher::glob:
        return evaluateGlob(rule);
    case CleanupRule::Matcher::projectArtifacts:
        return evaluateProjectArtifacts(rule, tree);
    case CleanupRule::Matcher::unavailableSimulators:
        return evaluateSimulators();
    case CleanupRule::Matcher::largeOldFiles:
        return evaluateLargeOldFiles(rule, tree);
    }
    return {};
}

RuleEngine::Evaluation RuleEngine::evaluateGlob(const CleanupRule& rule) const
{
    Evaluation evaluation;
    bool blocked = false;
    for (const std::string& pattern : rule.patterns) {
        const std::vector<std::string> paths = PathPattern::expand(pattern, m_home);
        if (paths.empty()) {
            // An empty expansion alone does not tell absence from refused access, hence the probe.
            // Once one pattern is known to be blocked, further probes are skipped.
            blocked = blocked || PathPattern::isBlocked(pattern, m_home);
            continue;
        }
        for (const std::string& path : paths) {
            const std::string name = Paths::lastComponent(path);
            const bool excluded = std::any_of(rule.exclude.begin(), rule.exclude.end(),
                [&](const std::string& exclude) { return PathGlob::matchesName(name, exclude); });
            if (excluded || isNeverSuggested(name))
                continue;
            // A folder that exists but cannot be opened could not be measured properly, so it is
            // left out and the note is set instead. Other candidates of the rule are kept.
            if (ItemInspector::isDirectory(path) && !opens(path)) {
                blocked = true;
                continue;
            }
            evaluation.candidates.push_back({ path, detail(path, rule), std::nullopt });
        }
    }
    if (blocked)
        evaluation.note = std::string(blockedNote);
    return evaluation;
}

RuleEngine::Evaluation RuleEngine::evaluateProjectArtifacts(
    const CleanupRule& rule, const ScanTree* tree) const
{
    const ArtifactFinder finder(rule.artifacts, rule.roots, m_home);
    // Using the scan tree avoids a walk over the disk. It is chosen when at least one root is
    // related to it either way: a tree of "/u" contains the root "/u/dev", and a tree of
    // "/u/dev/x" lies below it.
    const bool treeCovers
        = tree && std::any_of(finder.roots().begin(), finder.roots().end(), [&](const std::string& root) {
              return Paths::isSameOrDescendant(root, tree->rootPath())
                  || Paths::isDescendant(tree->rootPath(), root);
          });
    const std::vector<ArtifactHit> hits = treeCovers ? finder.find(*tree) : finder.findByWalking();
    Evaluation evaluation;
    for (const ArtifactHit& hit : hits)
        evaluation.candidates.push_back({ hit.path, std::nullopt, hit.project });
    return evaluation;
}

// No devices give an empty evaluation without a note.
RuleEngine::Evaluation RuleEngine::evaluateSimulators() const
{
    Evaluation evaluation;
    for (const Simulators::Device& device : m_simulators.unavailableDevices(m_home)) {
        evaluation.candidates.push_back({ device.deviceDirectory,
            device.name + std::string(detailSeparator) + device.runtime, std::nullopt });
    }
    return evaluation;
}

RuleEngine::Evaluation RuleEngine::evaluateLargeOldFiles(const CleanupRule& rule, const ScanTree* tree) const
{
    Evaluation evaluation;
    if (!tree) {
        evaluation.note = std::string(noTreeNote);
        return evaluation;
    }
    // These defaults apply only in this search; `makeCandidate` later tests just the limits the
    // rule itself holds.
    const std::uint64_t minimumSize = rule.minSizeBytes.value_or(defaultLargeFileBytes);
    // A minimum of 30 days puts the cut-off 2,592,000 seconds before the reference time.
    const Date cutOff
        = m_now.addingSeconds(rule.minAgeDays ? -static_cast<double>(*rule.minAgeDays) * secondsPerDay
                                              : -defaultLargeFileAgeSeconds);
    // One of these flags is enough to pass a file over.
    const NodeFlags passedOver
        = NodeFlags::insidePackage | NodeFlags::dataless | NodeFlags::hardlinkDuplicate;
    const std::string homeLibrary = Paths::appending("Library", m_home);
    // The tests on stored node values run first, so a path is built only for the few files that
    // pass them. A file last used exactly at the cut-off is left out. When the rule has a minimum
    // age, `makeCandidate` applies it again to the time its age basis selects, so a file must be
    // old by both measures.
    tree->forEachFile(0, [&](std::int32_t node) {
        if (tree->allocatedSize(node) < minimumSize || tree->flags(node).intersects(passedOver)
            || !(tree->lastUsedDate(node) < cutOff))
            return;
        std::string path = tree->path(node);
        if (Paths::isSameOrDescendant(path, homeLibrary) || hasLeftOutComponent(path))
            return;
        evaluation.candidates.push_back({ std::move(path), std::nullopt, std::nullopt });
    });
    return evaluation;
}

// `makeCandidate` runs concurrently here and is static, so it works only on what it is passed; the
// rule, guard and time are shared by reference and must not change meanwhile.
std::vector<CleanupCandidate> RuleEngine::makeCandidates(
    const std::vector<RawCandidate>& raw, const CleanupRule& rule, std::stop_token stop) const
{
    const auto built = boundedConcurrentMap(
        raw, candidatesInFlight,
        [&](const RawCandidate& candidate) { return makeCandidate(rule, m_safety, candidate, m_now); },
        std::move(stop));
    std::vector<CleanupCandidate> candidates;
    for (const auto& slot : built) {
        // Two layers are checked: whether the slot holds a result at all, and whether
        // `makeCandidate` accepted the item.
        if (slot && *slot)
            candidates.push_back(**slot);
    }
    return candidates;
}

// The guard comes first, so a refused path is never measured. Report-only rules skip the guard and
// the emptiness test, but their size and age limits still hold.
std::optional<CleanupCandidate> RuleEngine::makeCandidate(
    const CleanupRule& rule, const SafetyGuard& safety, const RawCandidate& raw, Date now)
{
    if (!rule.reportOnly && !safety.check(raw.path).isAllowed())
        return std::nullopt;
    // Sizes are unsigned, so the emptiness test below subtracts at most the allocated size: 4,096
    // allocated bytes with 8,192 folder bytes give 0 instead of wrapping to a huge number.
    std::optional<ItemStats> stats = ItemInspector::stats(raw.path);
    if (!stats)
        return std::nullopt;
    // Nothing to free: an empty file, or folders that hold no data (their own blocks do not make them
    // worth offering).
    if (stats->allocatedSize - std::min(stats->allocatedSize, stats->folderBytes.value_or(0)) == 0
        && !rule.reportOnly)
        return std::nullopt;
    // Inclusive: an item of exactly the minimum size passes.
    if (rule.minSizeBytes && stats->allocatedSize < *rule.minSizeBytes)
        return std::nullopt;
    const double age = ageInDays(now, referenceTime(*stats, rule.ageBasis));
    // The age is not rounded, so 29.9 days fail a minimum of 30.
    if (rule.minAgeDays && age < static_cast<double>(*rule.minAgeDays))
        return std::nullopt;
    return CleanupCandidate { raw.path, rule.id, rule.category, *stats, isPreselected(rule, raw, age, now),
        rule.reportOnly, raw.detail, raw.project };
}

std::optional<std::string> RuleEngine::detail(const std::string& path, const CleanupRule& rule)
{
    if (rule.id != "ios-backups")
        return std::nullopt;
    const std::optional<PlistDictionary> info = PlistDictionary::read(Paths::appending("Info.plist", path));
    if (!info)
        return std::nullopt;
    // Each missing entry is simply left out. The display name is used only when there is no device
    // name, and an Info.plist with none of these keys gives an empty text rather than nothing.
    std::vector<std::string> parts;
    if (auto name = info->string("Device Name"); name)
        parts.push_back(std::move(*name));
    else if (auto displayName = info->string("Display Name"); displayName)
        parts.push_back(std::move(*displayName));
    if (auto model = info->string("Product Type"); model)
        parts.push_back(std::move(*model));
    if (const auto backedUp = info->date("Last Backup Date"); backedUp)
        parts.push_back("backed up " + LocaleDates::abbreviated(*backedUp));
    std::string text;
    // The separator goes before every part but the first, so a single part stands without one.
    for (std::size_t index = 0; index < parts.size(); ++index)
        text += (index == 0 ? std::string() : std::string(detailSeparator)) + parts[index];
    return text;
}

} // namespace spacehound
