#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "Platform/FolderAccess.hpp"
#include "SpacehoundCore/Result.hpp"
#include "SpacehoundCore/Time.hpp"

namespace spacehound {

// Where an item went: its path inside a trash's "files" folder and the identity it had when it arrived,
// the absolute path it left as the trash records it (the path it was reached by, or, for an item reached
// through a bind mount of the home trash's file system, its path through the home trash's mount), and the
// identity of the trash folder's file system (FolderAccess::fileSystemID; 0 when unknown).
struct TrashedLocation {
    std::string trashPath;
    FolderAccess::FileIdentity identity;
    std::string originalPath;
    std::uint64_t fileSystemID = 0;
};

// One opened trash folder: its path, the folder its Path= entries are relative to (empty for absolute
// paths) and its files/ and info/ folders.
struct TrashFolder {
    std::string path;
    std::string relativeTo;
    UniqueFd files;
    UniqueFd info;
};

// The Trash of the freedesktop.org Trash specification, which every Linux desktop and trash-cli read.
// An item on the home trash's file system goes to the home trash ($XDG_DATA_HOME/Trash), also when it is
// reached through another mount of that file system (a bind mount): it is then moved from its folder as
// the home trash's mount shows it. An item on another volume goes to that volume's trash
// ($topdir/.Trash/$uid when .Trash is a real sticky folder, else $topdir/.Trash-$uid). Items only ever
// move by rename on their own file system: one that cannot reach a trash on its own volume fails, it is
// never copied and deleted.
//
// Each move first reserves its name by creating the .trashinfo exclusively, then renames the item with
// RENAME_NOREPLACE, so nothing already in a trash is overwritten. While a move runs, a note in the moves
// folder names the .trashinfo it is about to make (written before the record, so no crash can leave a
// record the note does not name), and once made, which file it is; after a crash recoverInterruptedMoves
// removes that record of an item that never arrived. Stateless; any thread.
class FreedesktopTrash {
public:
    // `homeTrash` is the home trash folder (made when missing); `uid` names the per-volume trashes;
    // `movesFolder` holds the notes of running moves (none are kept when it is empty).
    FreedesktopTrash(std::string homeTrash, uid_t uid, std::string movesFolder = {});

    // The home trash of the current environment, for the current user, with the notes of its moves in
    // the data folder.
    [[nodiscard]] static FreedesktopTrash forCurrentUser();
    [[nodiscard]] static std::string homeTrashPath();
    // "trash-moves" in the data folder.
    [[nodiscard]] static std::string movesFolder(const std::string& dataFolder);

    // Told where an item is about to arrive (its original path as recorded, its identity before the move
    // and its path in the trash), once its name there is reserved and recorded and right before it moves.
    // A failure stops that move: its record goes and the item stays where it is.
    using BeforeArrival = std::function<Result<void>(const TrashedLocation& planned)>;

    // After a crash: removes each .trashinfo that a note in `movesFolder` names when its item never
    // arrived in the trash and the record is still the very file that move made, or, where the move
    // died before it could tell which file it made, when the record is empty or cannot be read as one
    // (a record another program wrote whole is never touched); then the note. Notes of moves still
    // running in a live process are left alone. Returns how many records were removed.
    static std::size_t recoverInterruptedMoves(const std::string& movesFolder);

    // Moves the entry `name` of the folder open as `parentFd`, whose path is `parentPath` (absolute, no
    // symbolic links), into the trash of its volume. The failure's message() is a sentence for people.
    [[nodiscard]] Result<TrashedLocation> moveToTrash(int parentFd, const std::string& parentPath,
        const std::string& name, Date deletionDate, const BeforeArrival& beforeArrival = {}) const;

    // Removes the .trashinfo that belongs to `trashPath` (a ".../files/NAME" path) once the item has left
    // the trash. Anything else is left alone.
    static void forgetEntry(const std::string& trashPath);

    // Whether the .trashinfo of the entry at `trashPath` (a ".../files/NAME" path) records that entry as
    // `originalPath` deleted at `deletionDate` (to the second, in local time, as the record is written);
    // a volume trash's relative Path= is taken from the volume's top folder. False when the record cannot
    // be read. The record is the Trash's own word on which item an entry is, whatever device number its
    // volume has now.
    [[nodiscard]] static bool recordsEntry(
        const std::string& trashPath, const std::string& originalPath, Date deletionDate);

    // The text of a .trashinfo: "[Trash Info]", Path= percent-encoded, DeletionDate= in local time.
    [[nodiscard]] static std::string trashInfo(const std::string& path, Date deletionDate);
    // Whether `text` reads as a .trashinfo: the "[Trash Info]" header first, then a Path= that is not
    // empty and a DeletionDate=.
    [[nodiscard]] static bool isTrashInfo(std::string_view text);

    // Path= encoding: bytes outside A-Z a-z 0-9 - _ . ~ / become %XX.
    [[nodiscard]] static std::string percentEncoded(const std::string& bytes);

private:
    [[nodiscard]] Result<TrashFolder> openHomeTrash() const;
    [[nodiscard]] Result<TrashFolder> openVolumeTrash(const std::string& topdir) const;
    [[nodiscard]] Result<UniqueFd> ownFolder(int parentFd, const std::string& name) const;
    [[nodiscard]] bool sharesHomeTrashVolume(std::uint64_t device) const;

    std::string m_homeTrash;
    uid_t m_uid;
    std::string m_movesFolder;
};

} // namespace spacehound
