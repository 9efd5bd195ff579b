/*
 * Arranges rule groups into page sections and works out what each group row shows. build() sets
 * aside the groups that wait for access, files the rest by category and orders them by
 * lastingBytes(), which shrinks sizes by what earlier cleanups saw come back. For a row, staging()
 * runs first, because lead() and summaryLine() take its result; the text of lastingNote() is
 * passed on to summaryLine(). Nothing is kept between calls.
 */
#include "CleanupSections.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "CleanupRules/RuleEngine.hpp"

namespace spacehound {

namespace {

using Group = RuleGroup;

// With 400 bytes freed earlier and 100 of them back, the share is 0.25 and 1000 bytes count as
// 750. More back than freed gives a share above 1; the floor of 0 is needed there, since
// converting a negative double to an unsigned integer is undefined.
std::uint64_t scaled(std::uint64_t bytes, const std::optional<LastingSpace::Summary>& summary)
{
    double share = 0;
    if (summary && summary->freed > 0)
        share = static_cast<double>(summary->cameBack) / static_cast<double>(summary->freed);
    const double factor = std::max(0.0, 1.0 - share);
    return static_cast<std::uint64_t>(static_cast<double>(bytes) * factor);
}

bool hasCandidates(const Group& group)
{
    return std::ranges::any_of(
        group.results, [](const RuleResult& result) { return !result.candidates.empty(); });
}

// Found nothing because a rule was kept from reading a folder it looks in; a group that found nothing for
// another reason (a rule that waits for a scan) is not waiting for access.
bool waitsForAccess(const Group& group)
{
    return !hasCandidates(group) && std::ranges::any_of(group.results, [](const RuleResult& result) {
        // The note's text is the marker: a result whose note differs from blockedNote doesn't
        // count as blocked.
        return result.note == RuleEngine::blockedNote;
    });
}

// Sorts by lasting bytes, largest first, keeping the given order between equals.
template <class Item, class Key> void sortByLasting(std::vector<Item>& items, Key key)
{
    // Each key is computed once, while its item is still whole: std::move is only a cast, and the
    // item is moved from when emplace_back builds the pair, after key(item) has returned.
    std::vector<std::pair<std::uint64_t, Item>> keyed;
    for (Item& item : items)
        keyed.emplace_back(key(item), std::move(item));
    std::ranges::stable_sort(keyed, [](const auto& a, const auto& b) { return a.first > b.first; });
    items.clear();
    for (auto& [bytes, item] : keyed)
        items.push_back(std::move(item));
}

} // namespace

std::string_view rawValue(GroupLead lead)
{
    switch (lead) {
    case GroupLead::checkBox:
        return "checkBox";
    case GroupLead::notChecked:
        return "notChecked";
    case GroupLead::reviewYourself:
        return "reviewYourself";
    case GroupLead::none:
        return "none";
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new enumerator is not handled.
    return "none";
}

std::string_view rawValue(CheckState state)
{
    switch (state) {
    case CheckState::on:
        return "on";
    case CheckState::off:
        return "off";
    case CheckState::mixed:
        return "mixed";
    }
    return "off";
}

std::uint64_t CleanupSectionData::totalBytes() const
{
    // The results are merged so that RuleGroup::totalBytes() sees the whole section at once.
    // Adding up the groups' own totals could count a place twice when two groups suggest it.
    Group all;
    for (const Group& group : groups)
        all.results.insert(all.results.end(), group.results.begin(), group.results.end());
    return all.totalBytes();
}

bool CleanupSectionData::foundAnything() const
{
    return std::ranges::any_of(groups, hasCandidates);
}

namespace CleanupSections {

std::uint64_t lastingBytes(const Group& group, const LastingLookup& lasting)
{
    std::uint64_t total = 0;
    // An empty `lasting` is allowed and counts as no summary, so sizes stay unscaled. Results are
    // simply added, so this sum serves for ordering and can differ from totalBytes().
    for (const RuleResult& result : group.results)
        total += scaled(result.totalSize(), lasting ? lasting(result.rule.id) : std::nullopt);
    return total;
}

std::vector<CleanupSectionData> build(const std::vector<Group>& groups, const LastingLookup& lasting)
{
    std::vector<CleanupSectionData> sections;
    // Maps a category to its index in `sections`. An index stays valid when the vector grows; a
    // reference or pointer might not. The sort below reorders the sections, so the map is of use
    // only in this loop.
    std::map<ReclaimCategory, std::size_t> positions;
    CleanupSectionData needsAccess { needsAccessID, needsAccessTitle, {}, true };
    for (const Group& group : groups) {
        // Taken out before the category lookup, so a category whose groups all wait for access
        // gets no section of its own.
        if (waitsForAccess(group)) {
            needsAccess.groups.push_back(group);
            continue;
        }
        // sections.size() is the index a new section is about to get; for a category already seen,
        // try_emplace leaves the stored index alone.
        const auto [position, isNew] = positions.try_emplace(group.category, sections.size());
        if (isNew)
            sections.push_back(
                { std::string(rawValue(group.category)), std::string(title(group.category)), {} });
        sections[position->second].groups.push_back(group);
    }
    for (CleanupSectionData& section : sections)
        sortByLasting(section.groups, [&](const Group& group) { return lastingBytes(group, lasting); });
    sortByLasting(sections, [&](const CleanupSectionData& section) {
        std::uint64_t total = 0;
        for (const Group& group : section.groups)
            total += lastingBytes(group, lasting);
        return total;
    });
    // Appended after the sort, which would otherwise move it by its bytes. Its groups keep the
    // order they came in.
    if (!needsAccess.groups.empty())
        sections.push_back(std::move(needsAccess));
    return sections;
}

GroupStaging staging(const Group& group, const std::function<bool(const std::string&)>& isStaged)
{
    GroupStaging staging;
    for (const CleanupCandidate& candidate : group.candidates()) {
        if (candidate.reportOnly)
            continue;
        staging.stageable.push_back(candidate);
        // `isStaged` must hold a function: unlike `lasting` it is called without a test, and an
        // empty std::function throws.
        if (isStaged(candidate.path))
            ++staging.staged;
    }
    const auto stageable = static_cast<int>(staging.stageable.size());
    if (stageable > 0) {
        // Of 3 stageable candidates, 0 staged gives off, 3 on, and 1 or 2 mixed. With none
        // stageable the state stays empty, which lead() relies on.
        staging.state = staging.staged == 0 ? CheckState::off
            : staging.staged == stageable   ? CheckState::on
                                            : CheckState::mixed;
    }
    return staging;
}

GroupLead lead(const Group& group, const GroupStaging& staging)
{
    // A state means at least one candidate can be staged, so a group that mixes stageable and
    // report-only candidates gets the check box.
    if (staging.state)
        return GroupLead::checkBox;
    if (hasCandidates(group))
        return GroupLead::reviewYourself;
    return waitsForAccess(group) ? GroupLead::notChecked : GroupLead::none;
}

std::optional<std::string> lastingNote(const Group& group, const LastingLookup& lasting)
{
    std::uint64_t freed = 0;
    std::uint64_t came = 0;
    std::int64_t days = 0;
    for (const RuleResult& result : group.results) {
        const std::optional<LastingSpace::Summary> summary = lasting ? lasting(result.rule.id) : std::nullopt;
        if (!summary || summary->measuredItems <= 0)
            continue;
        // Bytes are pooled over the rules, so large cleanups weigh more: 100 of 1000 and 140 of
        // 200 give 240 of 1200, or 20%, not the 40% that averaging 10% and 70% would give.
        freed += summary->freed;
        came += summary->cameBack;
        days = std::max(days, summary->latestDay);
    }
    // Also keeps the division below from a zero divisor.
    if (freed == 0)
        return std::nullopt;
    const auto percent
        = static_cast<std::int64_t>(std::round(static_cast<double>(came) / static_cast<double>(freed) * 100));
    // Compares the rounded figure: 9.4% reads as having stayed free, 9.5% becomes 10 and is
    // reported.
    if (percent < 10)
        return "last time it stayed free";
    // `days` is the latest day among the rules counted: 1 reads "within a day", 7 "within a week",
    // 30 "within a month", and a value in between takes the shorter window.
    const char* window = days < 7 ? "within a day" : days < 30 ? "within a week" : "within a month";
    return "last time " + std::to_string(percent) + "% came back " + window;
}

std::string summaryLine(const Group& group, const GroupStaging& staging,
    const std::optional<std::string>& lastingNote, const CleanupTexts::Grouping& grouped)
{
    if (!hasCandidates(group)) {
        for (const RuleResult& result : group.results) {
            // Only the first note is shown, in the order of the results, even when several rules
            // left one.
            if (result.note)
                return *result.note;
        }
        return {};
    }
    if (staging.stageable.empty())
        return "Review these yourself";
    const auto count = static_cast<std::int64_t>(staging.stageable.size());
    std::string line = CleanupTexts::items(count, grouped) + " · " + grouped(staging.staged) + " staged";
    if (lastingNote)
        line += " · " + *lastingNote;
    return line;
}

bool offersShowAll(const Group& group)
{
    std::size_t count = 0;
    // The cap is tested against the sum over results: 30 + 10 candidates do not offer it, 30 + 11
    // do.
    for (const RuleResult& result : group.results)
        count += result.candidates.size();
    return count > static_cast<std::size_t>(rowCap);
}

} // namespace CleanupSections

} // namespace spacehound
