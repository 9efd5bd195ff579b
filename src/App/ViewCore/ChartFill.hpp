#pragma once

#include <optional>

#include "SpacehoundCore/ReclaimCategory.hpp"

namespace spacehound {

// Which palette colour a chart element is filled with. The charts' maths names the colour; the painted
// item resolves it for the appearance it draws in, so a change of appearance recolours without a new
// layout.
struct ChartFill {
    enum class Kind {
        categoryFill, // the category's fill colour
        categoryText, // the category's text colour (a framing treemap tile of the category)
        neutralTone, // one of the four neutral tones, at `tone`
        kept,
        purgeable, // also the sunburst's smaller-items segment
        free,
        folderTile,
        accent,
    };

    Kind kind = Kind::kept;
    ReclaimCategory category = ReclaimCategory::userSelected; // for the two category kinds
    int tone = 0; // 0 ... 3, for neutralTone

    [[nodiscard]] static ChartFill ofCategory(ReclaimCategory category)
    {
        return { Kind::categoryFill, category, 0 };
    }
    [[nodiscard]] static ChartFill ofKind(Kind kind) { return { kind, ReclaimCategory::userSelected, 0 }; }
    // The neutral tone of a tone number: its absolute value modulo the four tones.
    [[nodiscard]] static ChartFill neutral(int tone);

    friend bool operator==(const ChartFill&, const ChartFill&) = default;
};

inline ChartFill ChartFill::neutral(int tone)
{
    constexpr int toneCount = 4;
    // Negating INT_MIN would overflow; its remainder is taken before the sign is dropped.
    const int remainder = tone % toneCount;
    return { Kind::neutralTone, ReclaimCategory::userSelected, remainder < 0 ? -remainder : remainder };
}

} // namespace spacehound
