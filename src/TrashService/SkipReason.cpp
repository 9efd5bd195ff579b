/*
 * Puts a skip reason into words for people, and into JSON and back. Both summary and to_json visit
 * the variant with one lambda per case, and caseNames ties each alternative to its JSON key.
 * Reading goes the other way: from_json finds the one known key, checks that it holds an object
 * and hands both to payloadReason, which builds the matching case.
 */
#include "TrashService/SkipReason.hpp"

#include <array>
#include <string_view>

namespace spacehound {
namespace {

// Merges several lambdas into one visitor with all their call operators as overloads, so an
// alternative that no lambda accepts stops the std::visit call from compiling.
template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// In the order of the variant's alternatives, since to_json looks the name up by index(): InUse
// has index 3 and so gets "inUse".
constexpr std::array<std::string_view, 6> caseNames { "denied", "missing", "changedSinceScan", "inUse",
    "trashFailed", "keptCopyChanged" };

SkipReason payloadReason(std::string_view name, const JSON& payload)
{
    if (name == "denied")
        return SkipReason::denied(JSONField::required(payload, "_0").get<DenialReason>());
    if (name == "missing")
        return SkipReason::missing();
    if (name == "changedSinceScan")
        return SkipReason::changedSinceScan();
    if (name == "inUse")
        return SkipReason::inUse(JSONField::string(payload, "process"));
    if (name == "keptCopyChanged")
        return SkipReason::keptCopyChanged();
    // Only "trashFailed" is left here, as from_json passes names from caseNames; a name added
    // there without its own test above would be read as this case.
    return SkipReason::trashFailed(JSONField::string(payload, "message"));
}

} // namespace

std::string SkipReason::summary() const
{
    return std::visit(
        Overloaded {
            [](const Denied& denied) { return std::string(explanation(denied.reason)); },
            [](const Missing&) { return std::string("It was already gone."); },
            [](const ChangedSinceScan&) {
                return std::string("It changed since it was scanned. Rescan to include it.");
            },
            [](const InUse& inUse) { return "It's open in " + inUse.process + ". Quit it and try again."; },
            [](const TrashFailed& failed) {
                return "The system couldn't move it to the Trash: " + failed.message;
            },
            [](const KeptCopyChanged&) {
                return std::string(
                    "The copy that was to stay changed since the copies were compared, so this "
                    "one stayed too. Find duplicates again to clean it up.");
            },
        },
        value);
}

void to_json(JSON& json, const SkipReason& reason)
{
    // Starts as an object, not null, so that cases without data are written as {}, which from_json
    // requires.
    JSON payload = JSON::object();
    std::visit(Overloaded {
                   [&](const SkipReason::Denied& denied) { payload["_0"] = denied.reason; },
                   [](const SkipReason::Missing&) {},
                   [](const SkipReason::ChangedSinceScan&) {},
                   [&](const SkipReason::InUse& inUse) { payload["process"] = inUse.process; },
                   [&](const SkipReason::TrashFailed& failed) { payload["message"] = failed.message; },
                   [](const SkipReason::KeptCopyChanged&) {},
               },
        reason.value);
    json = JSON::object();
    json[std::string(caseNames[reason.value.index()])] = std::move(payload);
}

void from_json(const JSON& json, SkipReason& reason)
{
    if (!json.is_object())
        throw JSONDecodeError("a skip reason must be an object");
    std::string_view found;
    int count = 0;
    for (const std::string_view name : caseNames) {
        if (json.contains(name)) {
            found = name;
            ++count;
        }
    }
    // {"missing":{},"note":1} counts 1 and passes; no known key counts 0, two known keys count 2,
    // and both throw.
    if (count != 1)
        throw JSONDecodeError("Invalid number of keys found, expected one.");
    const JSON& payload = json.at(std::string(found));
    if (!payload.is_object())
        throw JSONDecodeError("the skip reason \"" + std::string(found) + "\" must hold an object");
    reason = payloadReason(found, payload);
}

} // namespace spacehound
