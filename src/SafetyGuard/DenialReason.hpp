#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "SpacehoundCore/JSON.hpp"

namespace spacehound {

// Why the safety guard refuses a path. Stored (inside skipped items) as its raw text, the case name.
enum class DenialReason {
    notAbsolute,
    traversal,
    doesNotExist,
    systemLocation,
    protectedFolder,
    keychain,
    mailStore,
    photosLibrary,
    cloudStorage,
    cloudPlaceholder,
    volumeRoot,
    appItself,
    appleApp,
    insideAppBundle,
    sipProtected,
    locked,
    alreadyInTrash,
    userProtected,
    pathTooLong, // the system's calls refuse the path's length (ENAMETOOLONG): the item cannot be checked
};

namespace DenialReasons {
inline constexpr std::array<DenialReason, 19> allCases {
    DenialReason::notAbsolute,
    DenialReason::traversal,
    DenialReason::doesNotExist,
    DenialReason::systemLocation,
    DenialReason::protectedFolder,
    DenialReason::keychain,
    DenialReason::mailStore,
    DenialReason::photosLibrary,
    DenialReason::cloudStorage,
    DenialReason::cloudPlaceholder,
    DenialReason::volumeRoot,
    DenialReason::appItself,
    DenialReason::appleApp,
    DenialReason::insideAppBundle,
    DenialReason::sipProtected,
    DenialReason::locked,
    DenialReason::alreadyInTrash,
    DenialReason::userProtected,
    DenialReason::pathTooLong,
};
} // namespace DenialReasons

[[nodiscard]] std::string_view rawValue(DenialReason reason);
[[nodiscard]] std::optional<DenialReason> denialReasonFromRaw(std::string_view raw); // exact case name only
[[nodiscard]] std::string_view explanation(DenialReason reason); // the sentence people see

void to_json(JSON& json, DenialReason reason);
void from_json(const JSON& json, DenialReason& reason); // fails on any text but the 19 case names

} // namespace spacehound
