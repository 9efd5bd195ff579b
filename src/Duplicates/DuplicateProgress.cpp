/*
 * Translates search stages to their shown text and back through a single table, so the two
 * directions cannot disagree.
 */
#include "Duplicates/DuplicateProgress.hpp"

#include <array>
#include <utility>

namespace spacehound {
namespace {

using Stage = DuplicateProgress::Stage;

// Rows must keep the enumeration's order, since rawValue uses the stage's number as index: hashing
// is 3 and reads the fourth row.
constexpr std::array<std::pair<Stage, std::string_view>, 5> rawValues { {
    { Stage::collecting, "Collecting files" },
    { Stage::grouping, "Comparing sizes" },
    { Stage::sampling, "Comparing first and last 64 KB" },
    { Stage::hashing, "Hashing full contents" },
    { Stage::done, "Done" },
} };

} // namespace

std::string_view rawValue(Stage stage)
{
    return rawValues[static_cast<std::size_t>(stage)].second;
}

std::optional<Stage> duplicateStageFromRaw(std::string_view raw)
{
    for (const auto& [stage, text] : rawValues)
        if (text == raw)
            return stage;
    return std::nullopt;
}

} // namespace spacehound
