/*
 * Builds the text for a failed put back by testing which alternative the error holds.
 */
#include "TrashService/TrashServiceError.hpp"

#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound {

std::string TrashServiceError::errorDescription() const
{
    if (const auto* notInTrash = std::get_if<NotInTrash>(&value))
        return "\u201c" + Text::displayString(Paths::lastComponent(notInTrash->originalPath))
            + "\u201d is no longer in the Trash.";
    if (const auto* moveFailed = std::get_if<MoveFailed>(&value))
        return moveFailed->message;
    // Reached by elimination: an alternative added to the variant gets this sentence too unless it
    // is tested above.
    return "This item was already restored.";
}

} // namespace spacehound
