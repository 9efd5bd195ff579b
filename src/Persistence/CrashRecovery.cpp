/*
 * Sums the temporary files removed from the data folder and its snapshot folder, then has the
 * Trash side settle the moves noted under the same data folder, and returns both counts.
 */
#include "Persistence/CrashRecovery.hpp"

#include "Persistence/CompressedJSON.hpp"
#include "Persistence/SnapshotStore.hpp"
#include "Platform/FreedesktopTrash.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound::CrashRecovery {

Outcome run(const std::string& dataFolder)
{
    Outcome outcome;
    for (const std::string& folder : { dataFolder, Paths::appending(SnapshotStore::folderName, dataFolder) })
        outcome.temporaryFiles += CompressedJSON::removeAbandonedTemporaries(folder);
    outcome.trashRecords
        = FreedesktopTrash::recoverInterruptedMoves(FreedesktopTrash::movesFolder(dataFolder));
    return outcome;
}

} // namespace spacehound::CrashRecovery
