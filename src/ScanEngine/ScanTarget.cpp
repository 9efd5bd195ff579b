/*
 * Gives the folder a scan starts from, and converts a target to JSON text and back. Writing and
 * reading share one table of case names, so a name changed there changes both directions together.
 * Reading goes from parsed text to the one named case and then to that case's path, and answers
 * unusable text with an empty optional.
 */
#include "ScanEngine/ScanTarget.hpp"

#include <array>
#include <utility>

#include "SpacehoundCore/JSON.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

// jsonText indexes this table by the numeric value of Kind, so the rows must stay in the order in
// which the enum declares its cases.
constexpr std::array<std::pair<ScanTarget::Kind, const char*>, 3> caseNames { {
    { ScanTarget::Kind::home, "home" },
    { ScanTarget::Kind::wholeMac, "wholeMac" },
    { ScanTarget::Kind::folder, "folder" },
} };

// The one case named among the members of `json`, or nothing when none or several are.
std::optional<std::pair<ScanTarget::Kind, const JSON*>> namedCase(const JSON& json)
{
    std::optional<std::pair<ScanTarget::Kind, const JSON*>> found;
    for (const auto& [kind, name] : caseNames) {
        const auto member = json.find(name);
        if (member == json.end())
            continue;
        if (found)
            return std::nullopt;
        // The pointer refers into `json`, so the result may be used only while the caller's JSON
        // is alive.
        found = { kind, &*member };
    }
    return found;
}

} // namespace

std::string ScanTarget::rootPath() const
{
    switch (kind) {
    case Kind::home:
        return Paths::home();
    case Kind::wholeMac:
        return "/";
    case Kind::folder:
        break;
    }
    return path;
}

std::string ScanTarget::jsonText() const
{
    JSON payload = JSON::object();
    if (kind == Kind::folder)
        JSONField::putPath(payload, "_0", path);
    JSON json = JSON::object();
    json[caseNames[static_cast<std::size_t>(kind)].second] = std::move(payload);
    return dumpJSON(json);
}

std::optional<ScanTarget> ScanTarget::fromJSONText(std::string_view text)
{
    const Result<JSON> json = parseJSON(text);
    if (!json || !json->is_object())
        return std::nullopt;
    const auto named = namedCase(*json);
    // The other two cases need an object as well, although its contents are not read:
    // {"home":null} gives nothing.
    if (!named || !named->second->is_object())
        return std::nullopt;
    if (named->first != Kind::folder)
        return ScanTarget { named->first, {} };
    try {
        return folder(JSONField::path(*named->second, "_0"));
    } catch (const JSONDecodeError&) {
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

} // namespace spacehound
