// spacehound-bench analyze ROOT: scans ROOT, runs the standard rule book with ROOT as the home folder, and
// prints each candidate, each rule's count and bytes, and the totals with the seconds the analysis took
// after the scan.
#include <cstdio>

#include "Bench.hpp"
#include "BenchScan.hpp"
#include "CleanupRules/RuleBook.hpp"
#include "CleanupRules/RuleEngine.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound::bench {
namespace {

void emitResult(const RuleResult& result)
{
    for (const CleanupCandidate& candidate : result.candidates) {
        emit({ { "rule", result.rule.id }, { "category", rawValue(candidate.category) },
            { "path", Text::displayString(candidate.path) }, { "bytes", candidate.stats.allocatedSize },
            { "preselected", candidate.preselected }, { "reportOnly", candidate.reportOnly } });
    }
    JSON summary { { "rule", result.rule.id }, { "candidates", result.candidates.size() },
        { "bytes", result.totalSize() } };
    if (result.note)
        summary["note"] = *result.note;
    emit(summary);
}

int analyze(const Arguments& arguments)
{
    const Arguments roots = positional(arguments, {});
    if (roots.size() != 1) {
        std::fprintf(stderr, "usage: spacehound-bench analyze ROOT\n");
        return 2;
    }
    const auto tree = scanForBench(roots[0]);
    if (!tree)
        return 1;
    const std::string home = tree->rootPath();
    const double start = monotonicSeconds();
    const RuleEngine engine(RuleBook::standard(), RuleSettings {},
        SafetyGuard(home, Paths::realPath("/proc/self/exe").value_or("")), home, Date::now());
    const CleanupAnalysis analysis = engine.analyze(tree.get());
    const double seconds = monotonicSeconds() - start;

    const std::vector<CleanupCandidate> all = analysis.allCandidates();
    std::vector<const CleanupCandidate*> every;
    for (const CleanupCandidate& candidate : all)
        every.push_back(&candidate);
    std::uint64_t bytes = 0; // each byte once where one candidate lies inside another
    for (const CleanupCandidate* candidate : outermostCandidates(every))
        bytes += candidate->stats.allocatedSize;
    for (const RuleResult& result : analysis.results)
        emitResult(result);
    emit({ { "rules", analysis.results.size() }, { "candidates", all.size() }, { "bytes", bytes },
        { "seconds", seconds } });
    return 0;
}

const Registration registration({ "analyze", "ROOT", analyze });

} // namespace
} // namespace spacehound::bench
