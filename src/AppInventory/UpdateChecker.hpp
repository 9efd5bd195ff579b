#pragma once

#include <optional>

#include "AppInventory/InstalledApp.hpp"
#include "AppInventory/UpdateStatus.hpp"
#include "Platform/URLSession.hpp"

// Asks one application's own update feed whether a newer version exists. Stateless: any number of checks
// may run at once, each blocking its thread for at most the request's time-out.
namespace spacehound::UpdateChecker {

inline constexpr double timeoutSeconds = 15;
inline constexpr const char* userAgent = "Spacehound (update check)";

// The GET of the application's feed, or nothing when it names no feed or one whose scheme is not exactly
// "https" or "http".
[[nodiscard]] std::optional<URLRequest> feedRequest(const InstalledApp& app);

// `updatedByManager` without a request for Flatpak and Snap applications, which their package manager
// updates; `managedByAppStore` without a request for App Store applications, `noFeed` without a usable
// feed (every AppImage), else
// the outcome of fetching and reading the feed. Never fails otherwise: every error becomes `failed` with a
// message for the user.
[[nodiscard]] UpdateStatus check(const InstalledApp& app, const URLSession& session);

} // namespace spacehound::UpdateChecker
