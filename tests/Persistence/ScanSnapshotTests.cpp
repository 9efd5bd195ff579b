#include <gtest/gtest.h>

#include "Persistence/ScanSnapshot.hpp"
#include "Persistence/SnapshotStore.hpp"
#include "ScanEngine/ScanTree.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

// Builds a scan tree node by node, as the scan would hand it over: folder sizes and file counts are the
// sums below them.
class TreeBuilder {
public:
    explicit TreeBuilder(std::string rootPath)
        : m_names(64)
    {
        m_contents.rootPath = std::move(rootPath);
        m_contents.scanDate = Date { 1'700'000'000.25 };
        add(-1, m_contents.rootPath, 0, true);
    }

    std::int32_t folder(std::int32_t parent, std::string_view name) { return add(parent, name, 0, true); }

    std::int32_t file(std::int32_t parent, std::string_view name, std::uint64_t size)
    {
        const std::int32_t node = add(parent, name, size, false);
        for (std::int32_t up = parent; up >= 0; up = m_contents.parents[static_cast<std::size_t>(up)]) {
            m_contents.allocated[static_cast<std::size_t>(up)] += size;
            m_contents.fileCounts[static_cast<std::size_t>(up)] += 1;
        }
        return node;
    }

    std::unique_ptr<ScanTree> build() &&
    {
        m_contents.names = std::move(m_names).freeze();
        return std::make_unique<ScanTree>(std::move(m_contents));
    }

private:
    std::int32_t add(std::int32_t parent, std::string_view name, std::uint64_t size, bool isFolder)
    {
        if (isFolder) {
            for (std::int32_t up = parent; up >= 0; up = m_contents.parents[static_cast<std::size_t>(up)])
                m_contents.directoryCounts[static_cast<std::size_t>(up)] += 1;
        }
        m_contents.parents.push_back(parent);
        m_contents.nameIDs.push_back(m_names.intern(name));
        m_contents.allocated.push_back(size);
        m_contents.logical.push_back(size);
        m_contents.modified.push_back(0);
        m_contents.accessed.push_back(0);
        m_contents.flagBits.push_back(isFolder ? NodeFlags(NodeFlags::directory).rawValue : 0);
        m_contents.fileCounts.push_back(0);
        m_contents.directoryCounts.push_back(0);
        return static_cast<std::int32_t>(m_contents.parents.size() - 1);
    }

    NameTableBuilder m_names;
    ScanTree::Contents m_contents;
};

constexpr std::uint64_t megabyte = 1'000'000;

std::vector<std::pair<std::string, std::uint64_t>> pathsAndSizes(const ScanSnapshot& snapshot)
{
    std::vector<std::pair<std::string, std::uint64_t>> result;
    for (const auto& entry : snapshot.entries)
        result.emplace_back(entry.path, entry.allocated);
    return result;
}

TEST(ScanSnapshot, RecordsFoldersAtOrAboveTheSizeInWalkOrder)
{
    TreeBuilder builder("/home/me");
    const auto documents = builder.folder(0, "Documents");
    builder.file(documents, "thesis.pdf", 5 * megabyte);
    const auto drafts = builder.folder(documents, "Drafts");
    builder.file(drafts, "old.txt", megabyte); // exactly the minimum
    const auto tiny = builder.folder(documents, "Tiny");
    builder.file(tiny, "note.txt", megabyte - 1);
    const auto music = builder.folder(0, "Music");
    builder.file(music, "song.flac", 2 * megabyte);
    builder.file(0, "huge.iso", 50 * megabyte); // files are never recorded
    const auto tree = std::move(builder).build();

    const ScanSnapshot snapshot = ScanSnapshot::make(*tree, megabyte, "label");
    // The smallest qualifying subfolder's subtree comes first.
    EXPECT_EQ(pathsAndSizes(snapshot),
        (std::vector<std::pair<std::string, std::uint64_t>> { { "", 59 * megabyte - 1 },
            { "Music", 2 * megabyte }, { "Documents", 7 * megabyte - 1 },
            { "Documents/Drafts", megabyte } }));
    EXPECT_EQ(snapshot.entries[2].files, 3u);
    EXPECT_EQ(snapshot.summary.rootPath, "/home/me");
    EXPECT_EQ(snapshot.summary.date, Date { 1'700'000'000.25 });
    EXPECT_EQ(snapshot.summary.totalAllocated, 59 * megabyte - 1);
    EXPECT_EQ(snapshot.summary.fileCount, 5);
    EXPECT_EQ(snapshot.summary.folderCount, 4);
    EXPECT_EQ(snapshot.summary.label, "label");
    EXPECT_NE(ScanSnapshot::make(*tree, megabyte, std::nullopt).summary.id, snapshot.summary.id);

    const ScanSnapshot empty = ScanSnapshot::make(*tree, 100 * megabyte, std::nullopt);
    EXPECT_TRUE(empty.entries.empty());
    EXPECT_EQ(empty.summary.totalAllocated, 59 * megabyte - 1);
}

TEST(ScanSnapshot, PathsUnderTheStartupDiskDropOnlyTheSlash)
{
    TreeBuilder builder("/");
    const auto home = builder.folder(0, "home");
    const auto me = builder.folder(home, "me");
    builder.file(me, "data", 3 * megabyte);
    const auto tree = std::move(builder).build();
    EXPECT_EQ(pathsAndSizes(ScanSnapshot::make(*tree, megabyte, std::nullopt)),
        (std::vector<std::pair<std::string, std::uint64_t>> {
            { "", 3 * megabyte }, { "home", 3 * megabyte }, { "home/me", 3 * megabyte } }));
}

// A million-entry tree (11,001 folders of at least 1 MB among them) saves and loads whole.
TEST(ScanSnapshot, AMillionEntryTreeSavesAndLoads)
{
    TreeBuilder builder("/home/me");
    for (int a = 0; a < 1'000; ++a) {
        const auto top = builder.folder(0, "project " + std::to_string(a));
        for (int b = 0; b < 10; ++b) {
            const auto inner = builder.folder(top, "module-" + std::to_string(b));
            for (int f = 0; f < 99; ++f)
                builder.file(
                    inner, "file" + std::to_string(f) + ".o", 20'000 + static_cast<std::uint64_t>(f));
        }
    }
    const auto tree = std::move(builder).build();
    ASSERT_EQ(tree->nodeCount(), 1'001'001);
    const ScanSnapshot snapshot = ScanSnapshot::make(*tree, megabyte, std::nullopt);
    ASSERT_EQ(snapshot.entries.size(), 11'001u);

    test::TemporaryHome home;
    SnapshotStore store(home.dataDirectory() + "/Snapshots");
    ASSERT_TRUE(store.save(snapshot));
    EXPECT_EQ(SnapshotStore(home.dataDirectory() + "/Snapshots").load(snapshot.summary.id), snapshot);
}

} // namespace
} // namespace spacehound
