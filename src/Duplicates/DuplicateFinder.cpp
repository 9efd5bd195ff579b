#include "Duplicates/DuplicateFinder.hpp"

#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "SpacehoundCore/BlockingIO.hpp"

namespace spacehound {
namespace {

constexpr int samplesInFlight = 8;
constexpr int fullDigestsInFlight = 4;
constexpr int pathLookupsInFlight = 8; // link and safety lookups: no file is opened
// What one thread takes to compare a group's files byte by byte: a size group of at most this many files,
// whose samples it holds, and files of at most this many bytes past their sample's head. Larger size
// groups are sampled file by file, so that many small files are still read several at a time, and longer
// files are digested file by file.
constexpr std::size_t sizeGroupComparedFiles = 16;
constexpr std::uint64_t wholeComparedLength = 1 << 20;

// One file on disk: its device (the full 64-bit number) and inode.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileIdentityHash {
    std::size_t operator()(const FileIdentity& identity) const
    {
        return std::hash<std::uint64_t>()(identity.device * 0x9e3779b97f4a7c15ULL ^ identity.inode);
    }
};

FileIdentity identityOf(const DuplicateFile::OnDisk& onDisk)
{
    return { onDisk.device, onDisk.inode };
}

// The file at `path` as lstat sees it (a final link not followed); nothing when lstat fails.
std::optional<DuplicateFile::OnDisk> onDiskAt(const std::string& path)
{
    struct stat status { };
    if (::lstat(path.c_str(), &status) != 0)
        return std::nullopt;
    return DuplicateFile::OnDisk { .device = static_cast<std::uint64_t>(status.st_dev),
        .inode = static_cast<std::uint64_t>(status.st_ino),
        .linkCount = static_cast<std::uint64_t>(status.st_nlink),
        .modifiedNS = nanoseconds(status.st_mtim) };
}

// Files finished by one step of one search, shared by all that step's digests.
class ProgressCounter {
public:
    std::int64_t increment()
    {
        std::lock_guard lock(m_mutex);
        return ++m_value;
    }

private:
    std::mutex m_mutex;
    std::int64_t m_value = 0;
};

// Groups `items` by key, each group in input order, the groups in the order their first items came; only
// groups of two or more are kept.
template <class Item, class KeyOf>
std::vector<std::vector<Item>> groupsOfTwoOrMore(std::vector<Item> items, KeyOf keyOf)
{
    using Key = std::decay_t<decltype(keyOf(items.front()))>;
    std::unordered_map<Key, std::size_t> indexOfKey;
    std::vector<std::vector<Item>> groups;
    for (Item& item : items) {
        const auto [place, isNew] = indexOfKey.try_emplace(keyOf(item), groups.size());
        if (isNew)
            groups.emplace_back();
        groups[place->second].push_back(std::move(item));
    }
    std::erase_if(groups, [](const std::vector<Item>& group) { return group.size() < 2; });
    return groups;
}

std::size_t countFiles(const auto& groups)
{
    std::size_t count = 0;
    for (const auto& group : groups)
        count += group.size();
    return count;
}

// A file with what one step found for it: a sample or a whole digest.
template <class Value> using Digested = std::pair<DuplicateFile, Value>;

const std::string& digestOf(const std::string& digest)
{
    return digest;
}

const std::string& digestOf(const DuplicateFinder::Sample& sample)
{
    return sample.digest;
}

// Files whose digests of one step are equal, with that digest; after sampling, each file's sample head.
struct DigestGroup {
    std::string digest;
    std::vector<DuplicateFile> files;
    std::vector<std::optional<Sha256>> heads;

    [[nodiscard]] std::size_t size() const { return files.size(); }
};

const std::vector<DuplicateFile>& filesOf(const std::vector<DuplicateFile>& group)
{
    return group;
}

const std::vector<DuplicateFile>& filesOf(const DigestGroup& group)
{
    return group.files;
}

// Every file of every group, in group order: the items of one lookup over them all.
template <class Group> std::vector<const DuplicateFile*> everyFile(const std::vector<Group>& groups)
{
    std::vector<const DuplicateFile*> files;
    for (const Group& group : groups)
        for (const DuplicateFile& file : filesOf(group))
            files.push_back(&file);
    return files;
}

// Each file as found on disk, the names of one file made one copy: the first in input order stands for it
// and carries the later ones, then the groups left with fewer than two files go. All names of one file
// have its size, so they always share a size group and only files that have a match by size need a
// lookup; those run on several threads, one lstat per candidate being most of this step's time.
std::vector<std::vector<DuplicateFile>> withNamesJoined(std::vector<std::vector<DuplicateFile>> groups)
{
    const auto found = boundedConcurrentMap(everyFile(groups), pathLookupsInFlight,
        [](const DuplicateFile* file) { return onDiskAt(file->path); });
    std::vector<std::vector<DuplicateFile>> kept;
    std::size_t index = 0;
    for (auto& group : groups) {
        std::vector<DuplicateFile> distinct;
        std::unordered_map<FileIdentity, std::size_t, FileIdentityHash> standsFor;
        for (DuplicateFile& file : group) {
            const std::optional<DuplicateFile::OnDisk>& onDisk = *found[index++];
            if (onDisk)
                file.onDisk = *onDisk;
            if (onDisk && onDisk->linkCount >= 2) {
                const auto [first, isNew] = standsFor.try_emplace(identityOf(*onDisk), distinct.size());
                if (!isNew) {
                    DuplicateFile& standing = distinct[first->second];
                    // A path given twice is one name.
                    if (file.path != standing.path
                        && std::ranges::find(standing.otherNames, file.path) == standing.otherNames.end())
                        standing.otherNames.push_back(std::move(file.path));
                    continue;
                }
            }
            distinct.push_back(std::move(file));
        }
        if (distinct.size() >= 2)
            kept.push_back(std::move(distinct));
    }
    return kept;
}

// The candidates among files given with no size, measured: the scan counts a file with several names at
// the first name it meets and gives the others no size, so a file whose counted name the walk left out (in
// a hidden folder, say) is found through another name, and each name can join its file. Files that are
// not regular, empty or below `minimumSize` are left out.
std::vector<DuplicateFile> measuredUnsized(const std::vector<std::string>& unsized, std::uint64_t minimumSize)
{
    std::vector<const std::string*> names;
    for (const std::string& name : unsized)
        names.push_back(&name);
    const auto found = boundedConcurrentMap(
        names, pathLookupsInFlight, [minimumSize](const std::string* name) -> std::optional<DuplicateFile> {
            struct stat status { };
            if (::lstat(name->c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0
                || static_cast<std::uint64_t>(status.st_size) < minimumSize)
                return std::nullopt;
            return DuplicateFile { .path = *name,
                .size = static_cast<std::uint64_t>(status.st_size),
                .allocatedSize = static_cast<std::uint64_t>(status.st_blocks) * 512,
                .modified = Date { static_cast<double>(status.st_mtim.tv_sec) },
                .created = std::nullopt };
        });
    std::vector<DuplicateFile> measured;
    for (const auto& file : found) {
        if (*file)
            measured.push_back(std::move(**file));
    }
    return measured;
}

// One piece of a step's work: a whole group, its files taken one after another by one thread, or a single
// file of a group.
struct Unit {
    std::size_t group = 0;
    std::optional<std::size_t> file;
};

// What one step found, per group and per file in group order.
template <class Value> using StepResults = std::vector<std::vector<std::optional<Value>>>;

// Runs one step's units at most `limit` at once; a unit has one file open at a time, so no more than `limit`
// files are. `groupWork(group index, finished)` takes a whole group and calls `finished()` after each of
// its files; `fileWork(group index, index in group)` takes one file. Counts and reports every finished
// file, and returns per group the files that got a value, in group order; nothing once the search is
// cancelled.
template <class Value, class Group, class GroupWork, class FileWork>
std::optional<std::vector<std::vector<Digested<Value>>>> runStep(const std::vector<Group>& groups,
    const std::vector<Unit>& units, int limit, GroupWork groupWork, FileWork fileWork,
    DuplicateProgress::Stage stage, const DuplicateProgressHandler& progress, const std::stop_token& stop)
{
    ProgressCounter counter;
    const auto total = static_cast<std::int64_t>(countFiles(groups));
    const std::function<void()> finished = [&] {
        const std::int64_t completed = counter.increment();
        if (progress)
            progress({ stage, completed, total });
    };
    StepResults<Value> results(groups.size());
    for (std::size_t group = 0; group < groups.size(); ++group)
        results[group].resize(filesOf(groups[group]).size());
    boundedConcurrentFor(
        units.size(), limit,
        [&](std::size_t index) {
            const Unit& unit = units[index];
            if (!unit.file) {
                results[unit.group] = groupWork(unit.group, finished);
                return;
            }
            results[unit.group][*unit.file] = fileWork(unit.group, *unit.file);
            finished();
        },
        stop);
    if (stop.stop_requested())
        return std::nullopt;
    std::vector<std::vector<Digested<Value>>> digested(groups.size());
    for (std::size_t group = 0; group < groups.size(); ++group) {
        const auto& files = filesOf(groups[group]);
        for (std::size_t index = 0; index < results[group].size(); ++index)
            if (auto& value = results[group][index])
                digested[group].emplace_back(files[index], std::move(*value));
    }
    return digested;
}

// The units of a step: a group whose bytes one thread can hold for comparing is one unit, any other group
// one unit per file.
template <class Group>
std::vector<Unit> unitsOf(const std::vector<Group>& groups, const auto& comparedInMemory)
{
    std::vector<Unit> units;
    for (std::size_t group = 0; group < groups.size(); ++group) {
        if (comparedInMemory(groups[group])) {
            units.push_back({ .group = group, .file = std::nullopt });
            continue;
        }
        for (std::size_t index = 0; index < filesOf(groups[group]).size(); ++index)
            units.push_back({ .group = group, .file = index });
    }
    return units;
}

// The files grouped by equal digest, groups of two or more only.
template <class Value> std::vector<DigestGroup> byDigest(std::vector<Digested<Value>> digested)
{
    std::vector<DigestGroup> groups;
    for (auto& group : groupsOfTwoOrMore(
             std::move(digested), [](const Digested<Value>& item) { return digestOf(item.second); })) {
        DigestGroup byDigest { .digest = digestOf(group.front().second), .files = {}, .heads = {} };
        for (auto& [file, value] : group) {
            byDigest.files.push_back(std::move(file));
            if constexpr (std::is_same_v<Value, DuplicateFinder::Sample>)
                byDigest.heads.push_back(std::move(value.head));
        }
        groups.push_back(std::move(byDigest));
    }
    return groups;
}

// The samples of one size group's files, read one after another and compared byte by byte, so that each
// content shared by two or more files is digested once and a content no other file has is not digested
// at all: it can match nothing.
std::vector<std::optional<DuplicateFinder::Sample>> samplesCompared(const std::vector<DuplicateFile>& files,
    const std::function<void()>& finished, const std::stop_token& stop)
{
    std::vector<std::string> contents; // each distinct sample once
    std::vector<std::size_t> filesOfContent;
    std::vector<std::optional<std::size_t>> contentOfFile(files.size());
    for (std::size_t index = 0; index < files.size() && !stop.stop_requested(); ++index) {
        if (auto bytes = DuplicateFinder::sampleBytes(files[index].path, files[index].size)) {
            // A group holds few files, and samples that differ mostly differ in their first bytes.
            const auto content
                = static_cast<std::size_t>(std::ranges::find(contents, *bytes) - contents.begin());
            if (content == contents.size()) {
                contents.push_back(std::move(*bytes));
                filesOfContent.push_back(0);
            }
            contentOfFile[index] = content;
            ++filesOfContent[content];
        }
        finished();
    }
    std::vector<std::optional<DuplicateFinder::Sample>> samples(contents.size());
    for (std::size_t content = 0; content < contents.size(); ++content)
        if (filesOfContent[content] >= 2)
            samples[content] = DuplicateFinder::sampleOf(contents[content], files.front().size);
    std::vector<std::optional<DuplicateFinder::Sample>> results(files.size());
    for (std::size_t index = 0; index < files.size(); ++index)
        if (contentOfFile[index])
            results[index] = samples[*contentOfFile[index]];
    return results;
}

// The files of each size group grouped by sample digest; nothing once the search is cancelled.
std::optional<std::vector<DigestGroup>> sampleGroupsOf(
    const std::vector<std::vector<DuplicateFile>>& sizeGroups, const DuplicateProgressHandler& progress,
    const std::stop_token& stop)
{
    const auto units = unitsOf(sizeGroups,
        [](const std::vector<DuplicateFile>& group) { return group.size() <= sizeGroupComparedFiles; });
    auto digested = runStep<DuplicateFinder::Sample>(
        sizeGroups, units, samplesInFlight,
        [&](std::size_t group, const std::function<void()>& finished) {
            return samplesCompared(sizeGroups[group], finished, stop);
        },
        [&](std::size_t group, std::size_t index) {
            const DuplicateFile& file = sizeGroups[group][index];
            return DuplicateFinder::sample(file.path, file.size);
        },
        DuplicateProgress::Stage::sampling, progress, stop);
    if (!digested)
        return std::nullopt;
    std::vector<DigestGroup> sampleGroups;
    for (auto& group : *digested)
        for (DigestGroup& sampleGroup : byDigest(std::move(group)))
            sampleGroups.push_back(std::move(sampleGroup));
    return sampleGroups;
}

// The names in `groups` that the guard refuses. A check resolves the folders above its path, so the checks
// run several at a time, as the link lookups do.
std::unordered_set<std::string> refusedPaths(
    const std::vector<DigestGroup>& groups, const SafetyGuard& safety)
{
    std::vector<const std::string*> names;
    for (const DuplicateFile* file : everyFile(groups)) {
        names.push_back(&file->path);
        for (const std::string& name : file->otherNames)
            names.push_back(&name);
    }
    const auto allowed = boundedConcurrentMap(
        names, pathLookupsInFlight, [&](const std::string* name) { return safety.check(*name).isAllowed(); });
    std::unordered_set<std::string> refused;
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (!*allowed[index])
            refused.insert(*names[index]);
    }
    return refused;
}

// The copy without the names the guard refuses, the first name left standing for it; nothing when none
// is left. A copy that loses a name keeps its content in that name whatever moves: moving it frees nothing.
std::optional<DuplicateFile> withAllowedNames(
    DuplicateFile copy, const std::unordered_set<std::string>& refused)
{
    std::vector<std::string> names = copy.names();
    std::erase_if(names, [&](const std::string& name) { return refused.contains(name); });
    if (names.empty())
        return std::nullopt;
    copy.path = std::move(names.front());
    copy.otherNames.assign(std::make_move_iterator(names.begin() + 1), std::make_move_iterator(names.end()));
    return copy;
}

// The group that copies of one content make once later clones and refused names are out.
std::optional<DuplicateGroup> identicalGroup(
    const DigestGroup& identical, const std::unordered_set<std::string>& refused)
{
    std::vector<DuplicateFile> copies;
    for (DuplicateFile& copy : DuplicateFinder::dropClones(identical.files)) {
        if (auto allowed = withAllowedNames(std::move(copy), refused))
            copies.push_back(std::move(*allowed));
    }
    if (copies.size() < 2)
        return std::nullopt;
    std::ranges::stable_sort(
        copies, [](const DuplicateFile& a, const DuplicateFile& b) { return a.modified > b.modified; });
    const std::uint64_t size = copies.front().size;
    return DuplicateGroup { .hash = identical.digest, .size = size, .files = std::move(copies) };
}

// The whole digests of one sample group's files, read one after another. A file of at most
// `wholeSampleLimit` bytes was sampled whole, so its sample digest is its whole digest. A larger one is
// read past its sample's head; the first such file read is digested and kept, and a later file whose bytes
// equal it takes its digest, so that copies of one content cost one digest. Any other file is digested on
// its own.
std::vector<std::optional<std::string>> wholeDigestsCompared(
    const DigestGroup& group, const std::function<void()>& finished, const std::stop_token& stop)
{
    std::vector<std::optional<std::string>> digests(group.size());
    std::optional<std::string> kept;
    std::string keptDigest;
    for (std::size_t index = 0; index < group.size() && !stop.stop_requested(); ++index) {
        const DuplicateFile& file = group.files[index];
        const std::optional<Sha256>& head = group.heads[index];
        if (file.size <= DuplicateFinder::wholeSampleLimit) {
            digests[index] = group.digest;
        } else if (auto rest
            = DuplicateFinder::bytesFrom(file.path, file.size, head ? DuplicateFinder::sampleEndLength : 0)) {
            if (kept && *rest == *kept) {
                digests[index] = keptDigest;
            } else {
                digests[index] = DuplicateFinder::digestFrom(head, *rest);
                if (digests[index] && !kept) {
                    kept = std::move(*rest);
                    keptDigest = *digests[index];
                }
            }
        }
        finished();
    }
    return digests;
}

// The files of each sample group grouped by whole-content digest, as duplicate groups; nothing once the
// search is cancelled.
std::optional<std::vector<DuplicateGroup>> identicalGroupsOf(const std::vector<DigestGroup>& sampleGroups,
    const SafetyGuard& safety, const DuplicateProgressHandler& progress, const std::stop_token& stop)
{
    const auto units = unitsOf(sampleGroups, [](const DigestGroup& group) {
        return group.files.front().size <= DuplicateFinder::sampleEndLength + wholeComparedLength;
    });
    auto digested = runStep<std::string>(
        sampleGroups, units, fullDigestsInFlight,
        [&](std::size_t group, const std::function<void()>& finished) {
            return wholeDigestsCompared(sampleGroups[group], finished, stop);
        },
        [&](std::size_t group, std::size_t index) {
            const DuplicateFile& file = sampleGroups[group].files[index];
            return DuplicateFinder::fullHash(file.path, file.size, sampleGroups[group].heads[index]);
        },
        DuplicateProgress::Stage::hashing, progress, stop);
    if (!digested)
        return std::nullopt;
    std::vector<DigestGroup> identical;
    for (auto& sampleGroup : *digested)
        for (DigestGroup& group : byDigest(std::move(sampleGroup)))
            identical.push_back(std::move(group));
    const std::unordered_set<std::string> refused = refusedPaths(identical, safety);
    std::vector<DuplicateGroup> groups;
    for (const DigestGroup& group : identical)
        if (auto duplicates = identicalGroup(group, refused))
            groups.push_back(std::move(*duplicates));
    return groups;
}

Error cancellation()
{
    return Error {
        .code = ErrorCode::cancelled, .systemErrno = 0, .path = {}, .detail = "The search was cancelled."
    };
}

} // namespace

DuplicateFinder::DuplicateFinder(SafetyGuard safety, DuplicateOptions options)
    : m_safety(std::move(safety))
    , m_options(options)
{
}

std::vector<DuplicateFile> DuplicateFinder::collectFiles(const ScanTree& tree, std::int32_t start) const
{
    std::vector<DuplicateFile> files;
    constexpr NodeFlags notEntered { NodeFlags::otherVolume, NodeFlags::excluded, NodeFlags::package,
        NodeFlags::insidePackage };
    constexpr NodeFlags notCollected { NodeFlags::symlink, NodeFlags::dataless };
    tree.walk(start, [&](std::int32_t node) {
        const NodeFlags flags = tree.flags(node);
        if (flags.intersects(notEntered))
            return false;
        if (!m_options.includeHidden && flags.contains(NodeFlags::hidden) && node != 0)
            return false;
        if (flags.contains(NodeFlags::directory))
            return !isSkippedLibrary(tree, node);
        const std::uint64_t size = tree.logicalSize(node);
        if (flags.intersects(notCollected))
            return false;
        // A further name of a file the scan counted elsewhere has no size in the tree: it is taken as it
        // is, so that the search can give the file all its names.
        const bool furtherName = flags.contains(NodeFlags::hardlinkDuplicate);
        if (!furtherName && (size == 0 || size < m_options.minimumSize))
            return false;
        files.push_back({ .path = tree.path(node),
            .size = size,
            .allocatedSize = tree.allocatedSize(node),
            .modified = tree.modifiedDate(node),
            .created = std::nullopt });
        return false;
    });
    return files;
}

bool DuplicateFinder::isSkippedLibrary(const ScanTree& tree, std::int32_t node) const
{
    if (m_options.includeLibrary || tree.name(node) != "Library")
        return false;
    const std::string path = tree.path(node);
    return path == m_safety.home() + "/Library" || path == "/Library" || path == "/System/Library";
}

Result<std::vector<DuplicateGroup>> DuplicateFinder::findDuplicates(const std::vector<DuplicateFile>& files,
    const DuplicateProgressHandler& progress, std::stop_token stop) const
{
    using Stage = DuplicateProgress::Stage;
    if (progress)
        progress({ Stage::grouping, 0, static_cast<std::int64_t>(files.size()) });
    std::vector<DuplicateFile> nonEmpty;
    std::vector<std::string> unsized;
    for (const DuplicateFile& file : files) {
        if (isPathTooLong(file.path))
            continue;
        if (file.size > 0)
            nonEmpty.push_back(file);
        else
            unsized.push_back(file.path);
    }
    // After the files given with a size, so that one of those stands for a file with several names.
    for (DuplicateFile& measured : measuredUnsized(unsized, m_options.minimumSize))
        nonEmpty.push_back(std::move(measured));
    const auto sizeGroups = withNamesJoined(
        groupsOfTwoOrMore(std::move(nonEmpty), [](const DuplicateFile& file) { return file.size; }));
    const auto sampleGroups = sampleGroupsOf(sizeGroups, progress, stop);
    if (!sampleGroups)
        return failure(cancellation());
    auto groups = identicalGroupsOf(*sampleGroups, m_safety, progress, stop);
    if (!groups)
        return failure(cancellation());
    const auto hashed = static_cast<std::int64_t>(countFiles(*sampleGroups));
    if (progress)
        progress({ Stage::done, hashed, hashed });
    if (stop.stop_requested())
        return failure(cancellation());
    std::ranges::stable_sort(*groups, [](const DuplicateGroup& a, const DuplicateGroup& b) {
        return a.reclaimableBytes() > b.reclaimableBytes();
    });
    return std::move(*groups);
}

bool DuplicateFinder::isPathTooLong(const std::string& path)
{
    return path.size() >= PATH_MAX;
}

std::vector<DuplicateFile> DuplicateFinder::leftOutForPathLength(const std::vector<DuplicateFile>& files)
{
    std::unordered_map<std::uint64_t, std::size_t> filesOfSize;
    for (const DuplicateFile& file : files)
        ++filesOfSize[file.size];
    std::vector<DuplicateFile> leftOut;
    std::ranges::copy_if(files, std::back_inserter(leftOut), [&](const DuplicateFile& file) {
        return file.size > 0 && isPathTooLong(file.path) && filesOfSize[file.size] >= 2;
    });
    return leftOut;
}

std::vector<DuplicateFile> DuplicateFinder::dropClones(
    const std::vector<DuplicateFile>& files, const CloneIdentifierLookup& cloneIdentifier)
{
    std::vector<DuplicateFile> kept;
    std::unordered_set<std::uint64_t> seen;
    for (const DuplicateFile& file : files) {
        const std::optional<std::uint64_t> identifier = cloneIdentifier(file.path);
        if (identifier && *identifier != 0 && !seen.insert(*identifier).second)
            continue;
        kept.push_back(file);
    }
    return kept;
}

std::optional<std::uint64_t> DuplicateFinder::noCloneIdentifier(const std::string&)
{
    return std::nullopt;
}

} // namespace spacehound
