#include <gtest/gtest.h>

#include <thread>

#include "ScanEngine/NameTable.hpp"

namespace spacehound {
namespace {

TEST(NameTable, InternsOnceAndSurvivesGrowth)
{
    NameTableBuilder builder(4); // 8 slots: grows after the 4th name
    std::vector<std::int32_t> ids;
    for (int i = 0; i < 1000; ++i)
        ids.push_back(builder.intern("name-" + std::to_string(i)));
    EXPECT_EQ(builder.intern("name-0"), 0);
    EXPECT_EQ(builder.intern(std::string("name-999")), 999);
    const NameTable table = std::move(builder).freeze();
    ASSERT_EQ(table.count(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(ids[static_cast<std::size_t>(i)], i);
        EXPECT_EQ(table.id("name-" + std::to_string(i)), i);
        EXPECT_EQ(table.string(i), "name-" + std::to_string(i));
    }
    EXPECT_EQ(table.id("Name-0"), std::nullopt) << "lookup is byte for byte";
    EXPECT_EQ(table.id("never"), std::nullopt);
}

TEST(NameTable, KeepsBytesThatAreNotText)
{
    NameTableBuilder builder(65'536);
    const std::string odd = "bad-\xff\xfe";
    const std::string empty;
    const std::int32_t oddID = builder.intern(odd);
    const std::int32_t emptyID = builder.intern(empty);
    const NameTable table = std::move(builder).freeze();
    EXPECT_EQ(table.view(oddID), odd);
    EXPECT_EQ(table.id(odd), oddID);
    EXPECT_EQ(table.id(empty), emptyID);
    EXPECT_EQ(table.arenaBytes(), odd.size());
}

TEST(NameTable, BothBuildersKeepAnOverlongNameCutToTheLongestLength)
{
    const std::string cut(NameTable::maximumNameLength, 'n');
    const std::string overlong = cut + "tail";
    NameTableBuilder builder(4);
    const std::int32_t id = builder.intern(overlong);
    EXPECT_EQ(builder.intern(cut), id) << "the cut name is the stored one";
    const NameTable table = std::move(builder).freeze();
    EXPECT_EQ(table.view(id), cut);

    WorkerNameTableBuilder workers(2);
    std::vector<std::int32_t> column { workers.add(0, overlong), workers.add(1, cut) };
    const NameTable joined = std::move(workers).freeze(column, 2);
    ASSERT_EQ(joined.count(), 1u);
    EXPECT_EQ(column[0], column[1]);
    EXPECT_EQ(joined.view(column[0]), cut);
}

TEST(NameTable, WorkerBuilderJoinsWhatSeveralWorkersAdded)
{
    // Workers add overlapping names (each the same 3,000 and 500 of its own), with more workers than lists
    // so that some share one; each name must come out once, and every scan id must turn into the
    // id of its own name.
    constexpr int workerCount = 40;
    constexpr int nameCount = 3000;
    WorkerNameTableBuilder builder(workerCount);
    std::vector<std::vector<std::int32_t>> scanIDs(workerCount);
    const auto nameAt = [](int worker, int i) {
        return i < nameCount ? "name-" + std::to_string(i)
                             : "own-" + std::to_string(worker) + "-" + std::to_string(i);
    };
    {
        std::vector<std::jthread> threads;
        for (int worker = 0; worker < workerCount; ++worker) {
            threads.emplace_back([&, worker] {
                for (int i = 0; i < nameCount + 500; ++i)
                    scanIDs[static_cast<std::size_t>(worker)].push_back(
                        builder.add(worker, nameAt(worker, i)));
            });
        }
    }
    std::vector<std::int32_t> column;
    for (const auto& ids : scanIDs)
        column.insert(column.end(), ids.begin(), ids.end());
    const NameTable table = std::move(builder).freeze(column, 3);
    ASSERT_EQ(table.count(), static_cast<std::size_t>(nameCount + 500 * workerCount));
    for (std::size_t at = 0; at < column.size(); ++at) {
        const std::string name
            = nameAt(static_cast<int>(at / (nameCount + 500)), static_cast<int>(at % (nameCount + 500)));
        ASSERT_EQ(table.string(column[at]), name);
        ASSERT_EQ(table.id(name), column[at]);
    }
}

TEST(NameTable, HashIsFnv1a)
{
    EXPECT_EQ(fnv1a(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(fnv1a("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(fnv1a("foobar"), 0x85944171f73967e8ULL);
}

} // namespace
} // namespace spacehound
