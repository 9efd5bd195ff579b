#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "App/ViewCore/Tone.hpp"
#include "FieldGuide/FieldGuide.hpp"

namespace spacehound {

// Remembers the field guide's answer per path, misses included, so long lists that ask again on every
// redraw search the guide once per path. Emptied whole when a miss finds it above `limit` entries, which
// bounds its memory without bookkeeping per entry. Owned by the view layer; GUI thread only.
class FieldGuideMatchCache {
public:
    static constexpr std::size_t limit = 4000;

    explicit FieldGuideMatchCache(const FieldGuide& guide);

    // The match for `path` (bytes) or its nearest described ancestor, or nothing.
    [[nodiscard]] const std::optional<FieldGuideMatch>& match(const std::string& path);

    [[nodiscard]] std::size_t size() const { return m_matches.size(); }
    // How often the guide itself was asked.
    [[nodiscard]] std::size_t guideLookups() const { return m_guideLookups; }

private:
    const FieldGuide& m_guide;
    std::unordered_map<std::string, std::optional<FieldGuideMatch>> m_matches;
    std::size_t m_guideLookups = 0;
};

// How the field guide card shows a kind of regrowth.
struct RegrowthLook {
    std::string_view line; // the card's line, also in the long note
    std::string_view shortText; // in the short note
    std::string_view symbol;
    Tone tone; // the colour of the symbol: good, accent or warning
};

[[nodiscard]] RegrowthLook regrowthLook(FieldGuideEntry::Regrowth regrowth);

// The texts of the "About this" card for a match, in display text.
struct FieldGuideCardText {
    std::string title;
    std::string subtitle; // "Inside <folder>" when the path lies inside, else the app; may be empty
    std::string what;
    RegrowthLook regrowth;
    std::string withoutIt;
    std::optional<std::string> manage;

    friend bool operator==(const FieldGuideCardText&, const FieldGuideCardText&) = default;
};

[[nodiscard]] FieldGuideCardText fieldGuideCard(const FieldGuideMatch& match);

// "Inside <title>. <what> <regrowth line>." (the first sentence only for a path inside the described folder).
[[nodiscard]] std::optional<std::string> fieldGuideNote(const std::optional<FieldGuideMatch>& match);
// "[Inside ]<title> · <short regrowth text>".
[[nodiscard]] std::optional<std::string> fieldGuideShortNote(const std::optional<FieldGuideMatch>& match);

inline bool operator==(const RegrowthLook& a, const RegrowthLook& b)
{
    return a.line == b.line && a.shortText == b.shortText && a.symbol == b.symbol && a.tone == b.tone;
}

} // namespace spacehound
