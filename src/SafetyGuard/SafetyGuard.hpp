#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "SafetyGuard/DenialReason.hpp"

namespace spacehound {

// Decides, for one path, whether the program may ever move it to the Trash; nothing it refuses is moved.
// Built once per operation from the user's home folder, the program's own bundle, its data folder and the
// folders the user protected; immutable afterwards, so copies may be used from any thread. `check` reads
// the file system (realpath, statx, an Info.plist) and so belongs on a worker thread.
//
// Beside the macOS lists it carries their Linux counterparts (system trees such as /etc and /var/lib, the
// secrets kept in the home folder such as ~/.ssh, ~/.gnupg, ~/.aws or ~/.netrc, roots such as /home,
// /var/log and ~/.config, and the freedesktop.org trash folders), and it always protects the real data
// folder, wherever SPACEHOUND_DATA_DIR points, together with the folders that hold it. A folder that holds
// a secret is refused as the secret is, since moving it would take the secret along.
//
// Every place is known by its path and, where it exists when the guard is built, by its identity (device
// and inode), so a place reached by another path (a bind mount of the home folder, a second mount of one
// file system) is refused all the same.
class SafetyGuard {
public:
    // `allowed` (no reason) or denied with one reason.
    struct Verdict {
        std::optional<DenialReason> reason;

        [[nodiscard]] static Verdict allowed() { return {}; }
        [[nodiscard]] static Verdict denied(DenialReason reason) { return Verdict { reason }; }
        [[nodiscard]] bool isAllowed() const { return !reason.has_value(); }

        friend bool operator==(const Verdict&, const Verdict&) = default;
    };

    // A tree nothing may be taken from, with the reason given for anything in it.
    struct DeniedTree {
        std::string path;
        DenialReason reason = DenialReason::systemLocation;

        friend bool operator==(const DeniedTree&, const DeniedTree&) = default;
    };

    // Paths are resolved where they exist. Without `appSupportPath` the data folder of the environment is
    // the program's own records folder; that folder is protected in any case.
    SafetyGuard(const std::string& home, const std::string& appBundlePath,
        const std::optional<std::string>& appSupportPath = std::nullopt,
        const std::vector<std::string>& userProtected = {});

    [[nodiscard]] const std::string& home() const { return m_home; }
    [[nodiscard]] const std::string& appBundlePath() const { return m_appBundlePath; }
    [[nodiscard]] const std::string& appSupportPath() const { return m_appSupportPath; }
    [[nodiscard]] const std::vector<std::string>& ownRecords() const { return m_ownRecords; }
    [[nodiscard]] const std::vector<std::string>& userProtected() const { return m_userProtected; }
    [[nodiscard]] const std::vector<DeniedTree>& deniedTrees() const { return m_deniedTrees; }
    [[nodiscard]] const std::unordered_set<std::string>& protectedRoots() const { return m_protectedRoots; }

    // The decision for one absolute path (no trailing "/"). The path's parent folders are resolved; the
    // last component never is, so a symbolic link is judged where it lies.
    [[nodiscard]] Verdict check(const std::string& path) const;

    // Whether the application bundle at that path comes with macOS: its identifier begins with
    // "com.apple.", or, without a readable identifier, the bundle lies under "/System/".
    [[nodiscard]] static bool isAppleApp(const std::string& bundlePath);

    // Whether a file system is mounted exactly at the path (a link is never a mount point).
    [[nodiscard]] static bool isMountPoint(const std::string& path);

    // The reason reported for a path inside one of the macOS denied trees.
    [[nodiscard]] static DenialReason treeReason(const std::string& tree, const std::string& home);

    // What tells a file apart whatever path reaches it.
    struct FileKey {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;

        friend bool operator==(const FileKey&, const FileKey&) = default;
    };

private:
    // A place known by identity: the file itself, or anything inside it too.
    struct KnownPlace {
        FileKey key;
        bool withContents = false;
        DenialReason reason = DenialReason::systemLocation;
    };

    void addKnownPlace(const std::string& path, bool withContents, DenialReason reason);
    void addHolders(const std::string& path, DenialReason reason);
    [[nodiscard]] std::optional<DenialReason> listedReason(const std::string& resolved) const;
    [[nodiscard]] std::optional<DenialReason> identityReason(const std::string& resolved) const;
    [[nodiscard]] static std::optional<DenialReason> nameReason(const std::vector<std::string>& components);

    std::string m_home;
    std::string m_appBundlePath;
    std::string m_appSupportPath;
    std::vector<std::string> m_ownRecords;
    std::vector<std::string> m_userProtected;
    std::vector<DeniedTree> m_deniedTrees;
    std::vector<std::string> m_secretHolders; // folders that hold a secret of the home folder
    std::unordered_set<std::string> m_protectedRoots;
    std::vector<KnownPlace> m_knownPlaces; // in the order the path rules are tried
};

} // namespace spacehound
