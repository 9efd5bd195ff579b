// spacehound-bench history DATA_DIR: the cleanup history of a data folder as the program would show it at
// its next start, without changing anything there: the history file read as far as it can be, with the
// cleanups that cleanup journals still hold in front and the items that put-back journals find back
// counted as restored; and the damaged history files kept aside.
#include <dirent.h>

#include <algorithm>
#include <cstdio>

#include "Bench.hpp"
#include "Persistence/ActivityLog.hpp"
#include "Persistence/CleanupJournal.hpp"
#include "Persistence/CompressedJSON.hpp"
#include "Persistence/PutBackJournal.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound::bench {
namespace {

// The names in `folder` of the history files kept aside.
std::vector<std::string> setAsideFiles(const std::string& folder)
{
    std::vector<std::string> paths;
    const std::string prefix = std::string(ActivityLog::fileName) + ".damaged-";
    if (DIR* directory = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(directory)) {
            if (std::string_view(entry->d_name).starts_with(prefix))
                paths.push_back(Paths::appending(entry->d_name, folder));
        }
        ::closedir(directory);
    }
    std::ranges::sort(paths);
    return paths;
}

JSON summary(const CleanupTransaction& transaction)
{
    return { { "id", transaction.id.uuidString() }, { "items", transaction.items.size() },
        { "restored", transaction.restoredCount() }, { "cut_short", transaction.cutShort } };
}

int history(const Arguments& arguments)
{
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: spacehound-bench history DATA_DIR\n");
        return 2;
    }
    const std::string& folder = arguments[0];
    const double start = monotonicSeconds();
    SalvagedRecords<CleanupTransaction> stored;
    const std::string file = Paths::appending(ActivityLog::fileName, folder);
    if (Result<std::string> bytes = CompressedJSON::readFile(file)) {
        stored = ActivityLog::salvage(*bytes);
    } else if (bytes.error().systemErrno != ENOENT) {
        std::fprintf(stderr, "spacehound-bench: %s\n", bytes.error().message().c_str());
        return 1;
    }
    JSON transactions = JSON::array();
    for (const CleanupJournal::Abandoned& abandoned : CleanupJournal::findAbandoned(folder)) {
        const bool known = std::ranges::any_of(stored.records,
            [&](const CleanupTransaction& other) { return other.id == abandoned.transaction.id; });
        if (!known && !abandoned.transaction.items.empty())
            transactions.push_back(summary(abandoned.transaction));
    }
    // What put backs cut short brought back counts as restored, as the next start records it.
    for (const CleanupTransaction& transaction : PutBackJournal::withWhatCameBack(folder, stored.records))
        transactions.push_back(summary(transaction));
    emit({ { "transactions", transactions }, { "set_aside", setAsideFiles(folder) },
        { "unreadable", stored.unreadable.parts() }, { "seconds", monotonicSeconds() - start } });
    return 0;
}

const Registration registration({ "history", "DATA_DIR", history });

} // namespace
} // namespace spacehound::bench
