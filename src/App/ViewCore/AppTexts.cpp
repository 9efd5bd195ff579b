/*
 * Builds the applications page's strings by joining fixed English words with the values passed in.
 * It keeps no state, so the functions can be called in any order. Lines made of optional parts go
 * through one helper that drops the empty ones, and the CPU texts share one rounding, so a reading
 * and its chart label agree. Beside the texts it decides which support files start unchecked and
 * where an update row sorts.
 */
#include "App/ViewCore/AppTexts.hpp"

#include <cmath>
#include <vector>

#include "SpacehoundCore/ByteFormat.hpp"

namespace spacehound::AppTexts {

namespace {

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts) {
        if (part.empty())
            continue;
        // Testing the text built so far, not the part's index, avoids a leading separator: "" and
        // "App Store" give just "App Store".
        if (!text.empty())
            text += " · ";
        text += part;
    }
    return text;
}

} // namespace

std::string subtitle(
    bool isLoading, std::int64_t measured, std::int64_t count, std::string_view totalBytesText)
{
    if (isLoading)
        return "Measuring " + std::to_string(measured) + " of " + std::to_string(count) + " apps…";
    return std::to_string(count) + " apps using " + std::string(totalBytesText)
        + ", including their support files";
}

std::string rowCaption(const InstalledApp& app)
{
    return joined({ app.version.value_or(""), app.isAppStore ? "App Store" : "" });
}

std::string detailSubtitle(const InstalledApp& app)
{
    // The prefix is added only when there is a version, so a missing one leaves an empty part to
    // be dropped, not a bare "Version ".
    return joined({ app.version ? "Version " + *app.version : "", app.bundleID.value_or("") });
}

std::string supportHeading(std::string_view name)
{
    return "Files " + std::string(name) + " keeps elsewhere";
}

std::string itemCount(std::int64_t count)
{
    return std::to_string(count) + (count == 1 ? " item" : " items");
}

std::string place(LeftoverLocation location)
{
    return std::string(title(location)) + (isSystem(location) ? " (all users)" : "");
}

bool startsUnchecked(LeftoverLocation location)
{
    return location == LeftoverLocation::launchAgents || location == LeftoverLocation::systemLaunchAgents
        || location == LeftoverLocation::systemLaunchDaemons;
}

std::int64_t roundedPercent(double percent)
{
    // llround has no defined result for NaN or infinity, so such a reading shows as 0.
    return std::isfinite(percent) ? std::llround(percent) : 0;
}

std::string usageHeading(std::string_view name)
{
    return "While " + std::string(name) + " runs";
}

std::string latestReading(double cpuPercent, std::string_view memoryText)
{
    return std::to_string(roundedPercent(cpuPercent)) + "% CPU · " + std::string(memoryText) + " memory";
}

std::string cpuLabel(double percent)
{
    return std::to_string(roundedPercent(percent)) + "%";
}

std::string memoryLabel(double bytes, std::string_view decimalSeparator)
{
    // The negated test also catches NaN, for which every > is false. Negative values must stop
    // here too, since converting -1 to an unsigned integer is undefined.
    if (!(bytes > 0))
        return "0";
    return ByteFormat::string(static_cast<std::uint64_t>(bytes), decimalSeparator);
}

std::string leftoversHeader(std::int64_t count, std::string_view bytesText)
{
    return "Support files from " + std::to_string(count) + " apps that aren't installed anymore · "
        + std::string(bytesText) + ". Check that you don't use them before cleaning up.";
}

std::string leftoverDetail(const Leftover& leftover)
{
    return std::string(title(leftover.location)) + " · " + leftover.matchedIdentifier;
}

std::string addToCleanup(std::int64_t count)
{
    return "Add " + std::to_string(count) + " to Cleanup";
}

std::string installedVersion(const std::optional<std::string>& version)
{
    return version ? "Installed " + *version : std::string();
}

std::string versionAvailable(std::string_view latest)
{
    return "Version " + std::string(latest) + " available";
}

std::string openToUpdate(std::string_view name)
{
    return "Open " + std::string(name) + " to install its update";
}

int statusRank(const UpdateStatus* status)
{
    if (!status)
        return 4;
    switch (status->kind) {
    case UpdateStatus::Kind::available:
        return 0;
    case UpdateStatus::Kind::checking:
        return 1;
    case UpdateStatus::Kind::upToDate:
        return 2;
    case UpdateStatus::Kind::managedByAppStore:
        return 3;
    case UpdateStatus::Kind::noFeed:
    case UpdateStatus::Kind::updatedByManager:
    case UpdateStatus::Kind::failed:
        return 4;
    }
    // Reached only by a kind that no case lists; it sorts with the last group.
    return 4;
}

std::string updatedBy(std::string_view manager)
{
    return "Updated by " + std::string(manager);
}

std::string launchItemDetail(const LaunchItem& item)
{
    // An item with no program name that neither runs at login nor stays running gives an empty
    // line.
    return joined({ item.programName().value_or(""), item.runAtLoad ? "Runs at login" : "",
        item.keepAlive ? "Stays running" : "" });
}

} // namespace spacehound::AppTexts
