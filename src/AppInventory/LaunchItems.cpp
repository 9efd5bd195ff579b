#include "AppInventory/LaunchItems.hpp"

#include <unistd.h>

#include <algorithm>

#include "AppInventory/FolderListing.hpp"
#include "AppInventory/InventoryText.hpp"
#include "AppInventory/NaturalOrder.hpp"
#include "Platform/PlistDictionary.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/ProcessRunner.hpp"

namespace spacehound {
namespace {

using DisabledMap = std::unordered_map<std::string, bool>;

std::string userDomain()
{
    return "gui/" + std::to_string(::getuid());
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(separator, start)) != std::string_view::npos;
         start = found + separator.size())
        parts.push_back(text.substr(start, found - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::optional<std::string> programOf(const PlistDictionary& job)
{
    if (auto program = job.string("Program"))
        return program;
    auto arguments = job.stringArray("ProgramArguments");
    if (!arguments || arguments->empty())
        return std::nullopt;
    return std::move(arguments->front());
}

bool keepsAlive(const PlistDictionary& job)
{
    if (const auto value = job.boolean("KeepAlive"))
        return *value;
    return job.isDictionary("KeepAlive"); // conditions under which to keep it running
}

// One job list, or nothing when the file is not a readable dictionary.
std::optional<LaunchItem> readItem(
    const std::string& path, std::string_view fileName, LaunchItem::Scope scope, const DisabledMap& disabled)
{
    const auto job = PlistDictionary::read(path);
    if (!job)
        return std::nullopt;
    LaunchItem item;
    item.label = job->string("Label").value_or(std::string(fileName.substr(0, fileName.size() - 6)));
    item.plistPath = path;
    item.program = programOf(*job);
    item.scope = scope;
    item.runAtLoad = job->boolean("RunAtLoad").value_or(false);
    item.keepAlive = keepsAlive(*job);
    const auto override = disabled.find(item.label);
    item.isDisabled
        = override != disabled.end() ? override->second : job->boolean("Disabled").value_or(false);
    return item;
}

} // namespace

LaunchItems::LaunchItems(Locations locations)
    : m_locations(std::move(locations))
{
}

std::string LaunchItems::folder(LaunchItem::Scope scope) const
{
    switch (scope) {
    case LaunchItem::Scope::userAgent:
        return m_locations.home + "/Library/LaunchAgents";
    case LaunchItem::Scope::systemAgent:
        return m_locations.systemRoot + "/Library/LaunchAgents";
    case LaunchItem::Scope::systemDaemon:
        return m_locations.systemRoot + "/Library/LaunchDaemons";
    }
    return {};
}

std::vector<LaunchItem> LaunchItems::list() const
{
    const DisabledMap userMap = disabledLabels(userDomain());
    const DisabledMap machineMap = disabledLabels("system");
    std::vector<LaunchItem> items;
    for (const LaunchItem::Scope scope : LaunchItemScopes::allCases) {
        const std::string directory = folder(scope);
        const DisabledMap& disabled = scope == LaunchItem::Scope::userAgent ? userMap : machineMap;
        for (const std::string& name : listFolder(directory).value_or(std::vector<std::string> {})) {
            if (!name.ends_with(".plist"))
                continue;
            if (auto item = readItem(Paths::appending(name, directory), name, scope, disabled))
                items.push_back(std::move(*item));
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const LaunchItem& left, const LaunchItem& right) {
        return NaturalOrder::compareNames(left.label, right.label) < 0;
    });
    return items;
}

Result<void, LaunchItemError> LaunchItems::setEnabled(bool enabled, const LaunchItem& item) const
{
    if (!item.canToggle())
        return failure(LaunchItemError::notAllowed());
    // The label comes from a file in the user's own folder. It travels as part of one argument after the
    // user's domain, so whatever it holds (spaces, ";", a leading "-") it can only name a job in that
    // domain; it never reaches a shell or becomes an option.
    const auto output = ProcessRunner::run(m_locations.launchctl,
        { enabled ? "enable" : "disable", userDomain() + "/" + item.label },
        { .timeout = toolTimeoutSeconds, .mergeStandardError = true });
    if (!output)
        return failure(LaunchItemError::launchctl("launchctl couldn't be started."));
    if (output->status != 0)
        return failure(LaunchItemError::launchctl(output->text()));
    return {};
}

DisabledMap LaunchItems::disabledLabels(const std::string& domain) const
{
    // Whatever the tool wrote counts, whatever its status, even when the time-out stopped it.
    const auto output = ProcessRunner::run(m_locations.launchctl, { "print-disabled", domain },
        { .timeout = toolTimeoutSeconds, .mergeStandardError = true });
    return output ? parseDisabled(output->text()) : DisabledMap {};
}

DisabledMap LaunchItems::parseDisabled(std::string_view text)
{
    DisabledMap disabled;
    for (const std::string_view line : split(text, "\n")) {
        const auto parts = split(line, "=>");
        if (line.empty() || parts.size() != 2)
            continue;
        const std::string_view label = InventoryText::trimmed(InventoryText::trimmed(parts[0], " \t"), "\"");
        const std::string_view state = InventoryText::trimmed(parts[1], " \t");
        disabled[std::string(label)] = state == "disabled" || state == "true";
    }
    return disabled;
}

} // namespace spacehound
