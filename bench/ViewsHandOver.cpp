// spacehound-bench layout …, map-zoom …, find-typing …, duplicates-scroll …, history-scroll …,
// suggestions-scroll … and updates-check …: handed over to spacehound-bench-views, which sits beside this
// program and links Qt, so that no other command loads it.
#include "Bench.hpp"
#include "ViewCommands.hpp"

namespace spacehound::bench {
namespace {

// Nothing refers to this object by name; it exists for what its construction does with the
// command's name, its usage text and the function that runs it. The other registrations here
// follow the same pattern.
const Registration layout({ "layout", layoutUsage,
    [](const Arguments& arguments) { return handOver("spacehound-bench-views", "layout", arguments); } });
// The name is written twice, as the command registered here and as the command asked of the other
// program, so a rename has to change both.
const Registration mapZoom({ "map-zoom", mapZoomUsage,
    [](const Arguments& arguments) { return handOver("spacehound-bench-views", "map-zoom", arguments); } });

const Registration findTyping({ "find-typing", findTypingUsage, [](const Arguments& arguments) {
                                   return handOver("spacehound-bench-views", "find-typing", arguments);
                               } });
// The arguments are passed on unread, so a wrong option value is not noticed at this point, and
// the result of handOver becomes the result of the command.
const Registration duplicatesScroll(
    { "duplicates-scroll", duplicatesScrollUsage, [](const Arguments& arguments) {
         return handOver("spacehound-bench-views", "duplicates-scroll", arguments);
     } });

const Registration historyScroll({ "history-scroll", historyScrollUsage, [](const Arguments& arguments) {
                                      return handOver("spacehound-bench-views", "history-scroll", arguments);
                                  } });

const Registration suggestionsScroll(
    { "suggestions-scroll", suggestionsScrollUsage, [](const Arguments& arguments) {
         return handOver("spacehound-bench-views", "suggestions-scroll", arguments);
     } });

const Registration updatesCheck({ "updates-check", updatesCheckUsage, [](const Arguments& arguments) {
                                     return handOver("spacehound-bench-views", "updates-check", arguments);
                                 } });

} // namespace
} // namespace spacehound::bench
