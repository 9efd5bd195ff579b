/*
 * Turns field guide matches into display text and remembers lookups by path. A match obtained
 * through the cache can feed the card, the long note or the short note. All three take their
 * regrowth wording from one table indexed by the enum's value, so the table's order has to follow
 * the enum's.
 */
#include "App/ViewCore/FieldGuideNotes.hpp"

#include <array>

#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound {

namespace {

// Indexed by the regrowth's value.
constexpr std::array<RegrowthLook, 3> looks { {
    { "Comes back on its own", "comes back on its own", "arrow.triangle.2.circlepath", Tone::good },
    { "Comes back when it's needed", "comes back when needed", "arrow.down.circle", Tone::accent },
    { "Doesn't come back", "doesn't come back", "exclamationmark.circle", Tone::warning },
} };

} // namespace

// The guide is held by reference and must outlive the cache.
FieldGuideMatchCache::FieldGuideMatchCache(const FieldGuide& guide)
    : m_guide(guide)
{
}

const std::optional<FieldGuideMatch>& FieldGuideMatchCache::match(const std::string& path)
{
    if (const auto found = m_matches.find(path); found != m_matches.end())
        return found->second;
    // The test runs before the insertion, so the map can reach 4001 entries; the next miss then
    // empties it and leaves one. References returned earlier survive insertions but not this
    // clearing, so callers should not hold one across another call.
    if (m_matches.size() > limit)
        m_matches.clear();
    ++m_guideLookups;
    return m_matches.emplace(path, m_guide.lookup(path)).first->second;
}

RegrowthLook regrowthLook(FieldGuideEntry::Regrowth regrowth)
{
    return looks[static_cast<std::size_t>(regrowth)];
}

FieldGuideCardText fieldGuideCard(const FieldGuideMatch& match)
{
    const FieldGuideEntry& entry = match.entry;
    std::string subtitle;
    // Being inside a described folder takes precedence over the app's name; with neither, the
    // subtitle stays empty.
    if (match.isInside)
        subtitle = "Inside " + Text::displayString(Paths::lastComponent(match.path));
    else if (entry.app)
        subtitle = *entry.app;
    return { entry.title, subtitle, entry.what, regrowthLook(entry.regrows), entry.withoutIt, entry.manage };
}

std::optional<std::string> fieldGuideNote(const std::optional<FieldGuideMatch>& match)
{
    if (!match)
        return std::nullopt;
    // Only a space follows `what`, so that text must bring its own closing punctuation, while the
    // full stop after the regrowth line is added here.
    std::string note = match->isInside ? "Inside " + match->entry.title + ". " : std::string();
    note += match->entry.what;
    note += ' ';
    note += regrowthLook(match->entry.regrows).line;
    note += '.';
    return note;
}

std::optional<std::string> fieldGuideShortNote(const std::optional<FieldGuideMatch>& match)
{
    if (!match)
        return std::nullopt;
    std::string note = match->isInside ? "Inside " + match->entry.title : match->entry.title;
    note += " \u00B7 ";
    note += regrowthLook(match->entry.regrows).shortText;
    return note;
}

} // namespace spacehound
