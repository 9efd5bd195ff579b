/*
 * Searches a text for each entry of a fixed list, case-sensitively, and returns the entries that
 * stand alone in list order. An entry stands alone when no letter or digit touches either end.
 */
#include "MacWords.hpp"

#include <array>
#include <cctype>

namespace spacehound::test {

namespace {

// Singular and plural need separate entries, since "Keychain" is not matched inside "Keychains".
constexpr std::array<std::string_view, 26> words { "Mac", "macOS", "Finder", "iCloud", "Keychain",
    "Keychains", "Spotlight", "Time Machine", "System Settings", "System Integrity Protection", "Quick Look",
    "Xcode", "iPhone", "iPad", "Safari", "iMovie", "Final Cut", "GarageBand", "Logic Pro", "Homebrew",
    "Library", "Shared folder", "and Shared", "Reveal", "App Store", "\u2318" };

bool isWordCharacter(std::string_view text, std::size_t at)
{
    return at < text.size() && std::isalnum(static_cast<unsigned char>(text[at]));
}

} // namespace

std::vector<std::string> macWordsIn(std::string_view text)
{
    std::vector<std::string> found;
    for (const std::string_view word : words) {
        // A rejected hit does not end the search: in "iMac, Mac" the first "Mac" follows a letter,
        // and the second one counts.
        for (auto at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
            if ((at == 0 || !isWordCharacter(text, at - 1)) && !isWordCharacter(text, at + word.size())) {
                found.emplace_back(word);
                // One hit is enough, so an entry is reported once however often it occurs.
                break;
            }
        }
    }
    return found;
}

} // namespace spacehound::test
