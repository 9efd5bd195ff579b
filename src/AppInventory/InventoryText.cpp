/*
 * Lowers ASCII letters, splits text at dots and trims it; the last two return views into the
 * caller's text, which must outlive them.
 */
#include "AppInventory/InventoryText.hpp"

namespace spacehound::InventoryText {

std::string lowercased(std::string_view text)
{
    std::string result(text);
    for (char& character : result) {
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
    }
    return result;
}

std::vector<std::string_view> dotParts(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // For "a.b" start goes 0, 2, 4 and stops past size 3; after a trailing dot it equals the size
    // and adds no part.
    while (start <= text.size()) {
        std::size_t end = text.find('.', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string_view trimmed(std::string_view text, std::string_view characters)
{
    const std::size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos)
        return {};
    // Trimming spaces from "  ab " finds first 2 and last 3, so 3 - 2 + 1 = 2 characters remain.
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

} // namespace spacehound::InventoryText
