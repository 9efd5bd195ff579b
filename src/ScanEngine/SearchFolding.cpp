/*
 * Reduces text to a form in which differences of case, accents and character width disappear, and
 * trims white space from typed text. The search index folds names and queries with the same
 * function, and they match only as long as both go through it. ASCII text takes a short path;
 * other text passes through ICU in a fixed order of width, case, decomposition, mark removal and
 * recomposition. When ICU reports a failure, the result falls back to ASCII lowering.
 */
#include "ScanEngine/SearchFolding.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "ScanEngine/NameText.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound::SearchFolding {
namespace {

// Full-width and half-width forms (and the ideographic space) become their ordinary forms.
icu::UnicodeString narrowed(
    const icu::UnicodeString& text, const icu::Normalizer2& compatibility, UErrorCode& status)
{
    icu::UnicodeString result;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        // Compatibility normalization of the whole text would change more than width, for example
        // turning "²" into "2", so it is applied to these characters alone.
        if ((c >= 0xFF00 && c <= 0xFFEF) || c == 0x3000)
            result.append(compatibility.normalize(icu::UnicodeString(c), status));
        else
            result.append(c);
    }
    return result;
}

// Works only on decomposed text: a composed "é" is a single letter and would pass unchanged, while
// its decomposed form loses the accent and leaves "e".
icu::UnicodeString withoutMarks(const icu::UnicodeString& decomposed)
{
    icu::UnicodeString result;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        i += U16_LENGTH(c);
        if (u_charType(c) != U_NON_SPACING_MARK)
            result.append(c);
    }
    return result;
}

} // namespace

std::string fold(std::string_view bytes)
{
    if (isASCII(bytes))
        return lowercasedASCII(bytes);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* compatibility = icu::Normalizer2::getNFKCInstance(status);
    const icu::Normalizer2* decomposition = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* composition = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return lowercasedASCII(Text::displayString(bytes));
    icu::UnicodeString text
        = narrowed(icu::UnicodeString::fromUTF8(Text::displayString(bytes)), *compatibility, status);
    // Full case folding can lengthen the text: "ß" becomes "ss", so "Straße" and "STRASSE" fold
    // alike.
    text.foldCase();
    // Case first: folding can itself add a mark ("İ" folds to "i" and a combining dot).
    const icu::UnicodeString bare = withoutMarks(decomposition->normalize(text, status));
    // Puts back together what decomposition split without a mark being involved, such as Hangul
    // syllables.
    const icu::UnicodeString composed = composition->normalize(bare, status);
    // ICU calls do nothing once the status holds a failure, so this one check also covers the
    // calls made in narrowed.
    if (U_FAILURE(status))
        return lowercasedASCII(Text::displayString(bytes));
    std::string folded;
    composed.toUTF8String(folded);
    return folded;
}

std::string_view trimmed(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        // A malformed sequence yields a negative value and counts as text, so trimming stops
        // there. The result is a view into the caller's bytes.
        if (c < 0 || !u_isUWhiteSpace(c))
            break;
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 c = 0;
        // Stepping back is bounded by `start`, so it cannot run into the part already trimmed;
        // text of white space only ends up empty.
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c))
            break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

} // namespace spacehound::SearchFolding
