/*
 * Maps refusal reasons to and from their stored names, and to the sentences shown to people. Both
 * texts sit in one table reached through textOf, and the search by name walks
 * DenialReasons::allCases, so the enumeration, that list and the table must change together.
 */
#include "SafetyGuard/DenialReason.hpp"

namespace spacehound {
namespace {

// The views point at string literals, so what rawValue and explanation return stays valid for the
// whole run.
struct ReasonText {
    std::string_view raw;
    std::string_view explanation;
};

// Indexed by the enumeration's value, in declaration order.
constexpr std::array<ReasonText, 19> texts { {
    { "notAbsolute", "Not a valid location." },
    { "traversal", "Paths with \u201c..\u201d or \u201c.\u201d are never accepted." },
    { "doesNotExist", "This item no longer exists." },
    { "systemLocation", "Part of the system. Spacehound never touches system files." },
    { "protectedFolder",
        "A top-level folder the system and you rely on. Its contents can be reviewed, the folder itself "
        "can't be removed." },
    { "keychain", "Keys and keyrings hold your passwords and are always protected." },
    { "mailStore", "Your Mail database is always protected." },
    { "photosLibrary", "Photos libraries are only handled as a whole, never from the inside." },
    { "cloudStorage",
        "Items in cloud folders sync deletions to every device, so Spacehound leaves them alone." },
    { "cloudPlaceholder", "This is a cloud placeholder that isn't stored on this computer." },
    { "volumeRoot", "The root of a disk can't be removed." },
    { "appItself", "Spacehound doesn't remove itself or its own records." },
    { "appleApp", "Apps that come with the system are protected." },
    { "insideAppBundle", "Removing files from inside an app would break it." },
    { "sipProtected", "Protected by the system." },
    { "locked", "This item is locked." },
    { "alreadyInTrash", "Already in the Trash." },
    { "userProtected", "You protected this folder in Settings." },
    { "pathTooLong", "Its path is too long for the system to handle, so Spacehound can't check it." },
} };

const ReasonText& textOf(DenialReason reason)
{
    // The value must be a declared case, since it serves as the row number: keychain is 5 and
    // reads the sixth row.
    return texts[static_cast<std::size_t>(reason)];
}

} // namespace

std::string_view rawValue(DenialReason reason)
{
    return textOf(reason).raw;
}

std::optional<DenialReason> denialReasonFromRaw(std::string_view raw)
{
    // The comparison is exact and case-sensitive: "locked" is found, "Locked" is not.
    for (const DenialReason reason : DenialReasons::allCases) {
        if (rawValue(reason) == raw)
            return reason;
    }
    return std::nullopt;
}

std::string_view explanation(DenialReason reason)
{
    return textOf(reason).explanation;
}

void to_json(JSON& json, DenialReason reason)
{
    json = std::string(rawValue(reason));
}

void from_json(const JSON& json, DenialReason& reason)
{
    // Tested first because get_ref needs a value that holds a string.
    if (!json.is_string())
        throw JSONDecodeError("a denial reason must be text");
    const auto found = denialReasonFromRaw(json.get_ref<const std::string&>());
    if (!found)
        throw JSONDecodeError("unknown denial reason \"" + json.get<std::string>() + "\"");
    // Written only after the lookup has succeeded, so a throw leaves the caller's value as it was.
    reason = *found;
}

} // namespace spacehound
