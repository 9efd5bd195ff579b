#pragma once

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "CleanupRules/CleanupAnalysis.hpp"
#include "CleanupRules/CleanupCandidate.hpp"
#include "CleanupRules/CleanupRule.hpp"
#include "CleanupRules/ProjectInfo.hpp"
#include "CleanupRules/RuleSettings.hpp"
#include "CleanupRules/Simulators.hpp"
#include "SafetyGuard/SafetyGuard.hpp"
#include "SpacehoundCore/Time.hpp"

namespace spacehound {

class ScanTree;

// Turns the rule book, the user's rule settings and the last scan into suggestions: for every rule, in
// book order, the items it finds, each checked by the safety guard (unless the rule only reports),
// measured, filtered by size and age, marked preselected or not and sorted largest first. A path that an
// earlier rule suggested, or one inside it, is not suggested again. Built for one analysis and run once,
// on a worker thread (it blocks on the disk); it keeps nothing between runs.
class RuleEngine {
public:
    // A path a rule found, before it is measured and filtered.
    struct RawCandidate {
        std::string path;
        std::optional<std::string> detail;
        std::optional<ProjectInfo> project;

        friend bool operator==(const RawCandidate&, const RawCandidate&) = default;
    };

    // What evaluating one rule gives.
    struct Evaluation {
        std::vector<RawCandidate> candidates;
        std::optional<std::string> note;
    };

    // Called with each rule's title just before the rule is evaluated, on the analysing thread.
    using Progress = std::function<void(const std::string& title)>;

    static constexpr int candidatesInFlight = 10;
    // The note of a rule that was kept from reading a folder it looks in.
    static constexpr std::string_view blockedNote = "Needs Full Disk Access to check everything";

    // Copies the rules in order, writing the settings into the four rules they govern (by id).
    RuleEngine(const std::vector<CleanupRule>& rules, const RuleSettings& settings, SafetyGuard safety,
        std::string home, Date now);

    [[nodiscard]] const std::vector<CleanupRule>& rules() const { return m_rules; }
    [[nodiscard]] const RuleSettings& settings() const { return m_settings; }
    [[nodiscard]] const SafetyGuard& safety() const { return m_safety; }
    [[nodiscard]] const std::string& home() const { return m_home; }
    [[nodiscard]] Date now() const { return m_now; }

    // The simulator tools the `unavailableSimulators` rules ask (the system's by default).
    [[nodiscard]] const Simulators& simulators() const { return m_simulators; }
    void setSimulators(Simulators simulators) { m_simulators = std::move(simulators); }

    // Evaluates every rule with the tree of the last scan, when there is one. `stop` is tested before each
    // rule and stops the building of candidates; what was built so far is returned all the same.
    [[nodiscard]] CleanupAnalysis analyze(
        const ScanTree* tree, const Progress& progress = {}, std::stop_token stop = {}) const;

    // The raw candidates of one rule and its note.
    [[nodiscard]] Evaluation evaluate(const CleanupRule& rule, const ScanTree* tree) const;

    // The candidates of the raw ones that pass, in their order, at most `candidatesInFlight` built at once.
    [[nodiscard]] std::vector<CleanupCandidate> makeCandidates(
        const std::vector<RawCandidate>& raw, const CleanupRule& rule, std::stop_token stop = {}) const;

    // One raw candidate checked, measured and judged against the rule at the reference time `now`.
    // Nothing when the guard refuses it, it is gone, or it is too small, empty or too young.
    [[nodiscard]] static std::optional<CleanupCandidate> makeCandidate(
        const CleanupRule& rule, const SafetyGuard& safety, const RawCandidate& raw, Date now);

    // The line shown with a device backup ("ios-backups" only): device name, model and backup date from its
    // Info.plist, joined with " · ". Nothing for other rules or without a readable Info.plist.
    [[nodiscard]] static std::optional<std::string> detail(const std::string& path, const CleanupRule& rule);

private:
    [[nodiscard]] Evaluation evaluateGlob(const CleanupRule& rule) const;
    [[nodiscard]] Evaluation evaluateProjectArtifacts(const CleanupRule& rule, const ScanTree* tree) const;
    [[nodiscard]] Evaluation evaluateSimulators() const;
    [[nodiscard]] Evaluation evaluateLargeOldFiles(const CleanupRule& rule, const ScanTree* tree) const;

    std::vector<CleanupRule> m_rules;
    RuleSettings m_settings;
    SafetyGuard m_safety;
    std::string m_home;
    Date m_now;
    Simulators m_simulators;
};

} // namespace spacehound
