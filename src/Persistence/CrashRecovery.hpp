#pragma once

#include <cstddef>
#include <string>

// Tidying up after a run of the program that was killed or lost power part way through writing its
// records or moving items to the Trash.
namespace spacehound::CrashRecovery {

struct Outcome {
    std::size_t temporaryFiles = 0; // half-written record files removed
    std::size_t trashRecords = 0; // .trashinfo records of items that never reached the Trash, removed

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Removes what writes and moves of this program left behind in `dataFolder` (the folder the stores use)
// and in the Trash when their process died: the temporary files of record writes in the data folder and
// its "Snapshots", and the .trashinfo records that moves noted in the data folder for items that never
// arrived. Only this program's own leftovers are touched, and none of a copy still running. To be called
// once at start-up, before the stores are used; blocks on the file system, so off the GUI thread.
Outcome run(const std::string& dataFolder);

} // namespace spacehound::CrashRecovery
