#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace spacehound {

// One progress report of a duplicate search: how many files the current step has finished, of how many.
struct DuplicateProgress {
    // The raw value of each stage is also the text shown for it.
    enum class Stage {
        collecting, // "Collecting files": the caller, before the search starts
        grouping, // "Comparing sizes": once, at the start of a search
        sampling, // "Comparing first and last 64 KB": after each file's sample digest
        hashing, // "Hashing full contents": after each file's full digest
        done, // "Done": once, at the end
    };

    Stage stage = Stage::collecting;
    std::int64_t completed = 0;
    std::int64_t total = 0;

    friend bool operator==(const DuplicateProgress&, const DuplicateProgress&) = default;
};

[[nodiscard]] std::string_view rawValue(DuplicateProgress::Stage stage);
// The stage whose raw value is exactly `raw` (case and spacing included), or nothing.
[[nodiscard]] std::optional<DuplicateProgress::Stage> duplicateStageFromRaw(std::string_view raw);

// Receives the reports of a search. It may be called from several threads at once and out of order.
using DuplicateProgressHandler = std::function<void(const DuplicateProgress&)>;

} // namespace spacehound
