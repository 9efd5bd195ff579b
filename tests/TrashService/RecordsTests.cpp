/*
 * Checks the records kept of a cleanup: how they are read from JSON, written back, compared and
 * put into sentences. Most tests start from one stored transaction and go through
 * readTransaction() or decode(), some of them after changing the parsed JSON or the decoded
 * record. Reading is strict about the fields and cases it needs and lenient about unknown keys.
 * Other tests build records in code to check totals, the restored state and whether an entry in
 * the trash is still the item that was moved there.
 */
#include <gtest/gtest.h>

#include "TrashService/CleanupTransaction.hpp"
#include "TrashService/RestoreFailure.hpp"
#include "TrashService/TrashServiceError.hpp"

namespace spacehound {
namespace {

// Gathers the awkward forms in one record: an id in lower case, the largest 64-bit size, a null
// path, unknown keys, and identities that are absent or hold only device and inode.
constexpr const char* transactionText = R"({
    "id": "e621e1f8-c36c-495a-93fc-0c247a3e6e5f",
    "date": 1700000000.25,
    "source": "Suggestions",
    "items": [{
        "id": "0A8D7C2E-0000-4000-8000-000000000001",
        "originalPath": "/home/me/.cache/thumbnails",
        "trashPath": "/home/me/.local/share/Trash/files/thumbnails",
        "allocatedSize": 18446744073709551615,
        "category": "caches",
        "trashedAt": 1699999999.5,
        "restoredPath": null,
        "future": "ignored"
    }, {
        "id": "0A8D7C2E-0000-4000-8000-000000000002",
        "originalPath": "/home/me/Downloads/report.pdf",
        "trashPath": "/home/me/.local/share/Trash/files/report.pdf",
        "allocatedSize": 4096,
        "category": "oldDownloads",
        "trashedAt": 1699999999.75,
        "restoredPath": "/home/me/Downloads/report (restored).pdf",
        "restoredAt": 1700000100.125,
        "trashDevice": 2049,
        "trashInode": 77
    }],
    "skipped": [
        {"path": "/home/me/.ssh", "reason": {"denied": {"_0": "keychain"}}, "category": "userSelected"},
        {"path": "/home/me/gone", "reason": {"missing": {}, "notACase": 1}, "category": "logs"},
        {"path": "/home/me/changed", "reason": {"changedSinceScan": {"ignored": true}}, "category": "logs"},
        {"path": "/home/me/open", "reason": {"inUse": {"process": "Preview"}}, "category": "developer"},
        {"path": "/home/me/ro", "reason": {"trashFailed": {"message": ""}}, "category": "trash"}
    ]
})";

// Shared by the tests that need a whole record. It returns a value, so it uses EXPECT, as an
// ASSERT is only possible in a void function. A failed decode is reported with its detail and
// gives an empty transaction.
CleanupTransaction readTransaction(const std::string& text)
{
    auto json = parseJSON(text);
    EXPECT_TRUE(json);
    auto transaction = decode<CleanupTransaction>(*json);
    EXPECT_TRUE(transaction) << (transaction ? "" : transaction.error().detail);
    return transaction.value_or(CleanupTransaction {});
}

TEST(CleanupRecords, TransactionReadsTheStoredForm)
{
    const CleanupTransaction transaction = readTransaction(transactionText);
    // The stored id is in lower case: either case is read, and upper case is what comes out.
    EXPECT_EQ(transaction.id.uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(transaction.date, Date { 1700000000.25 });
    ASSERT_EQ(transaction.items.size(), 2u);
    const TrashedItem& first = transaction.items[0];
    // The size has to be read as an unsigned integer. By way of a double it would be rounded to
    // 2^64, which no longer fits.
    EXPECT_EQ(first.allocatedSize, UINT64_MAX);
    EXPECT_EQ(first.category, ReclaimCategory::caches);
    EXPECT_FALSE(first.isRestored());
    // The stored null reads the same as a missing key.
    EXPECT_FALSE(first.restoredPath);
    // Neither trashDevice nor trashInode is stored for this item, so it has no identity at all,
    // not one made of zeros.
    EXPECT_FALSE(first.identity);
    EXPECT_EQ(transaction.items[1].restoredPath, "/home/me/Downloads/report (restored).pdf");
    EXPECT_TRUE(transaction.items[1].isRestored());
    // Kept without a birth time: 0, which put back takes as unknown.
    EXPECT_EQ(transaction.items[1].identity, (TrashedItem::Identity { 2049, 77, 0, 0 }));

    ASSERT_EQ(transaction.skipped.size(), 5u);
    EXPECT_EQ(transaction.skipped[0].reason, SkipReason::denied(DenialReason::keychain));
    EXPECT_EQ(transaction.skipped[1].reason, SkipReason::missing());
    // The contents of a case without values are ignored: the stored object holds a key and the
    // result is still the plain case.
    EXPECT_EQ(transaction.skipped[2].reason, SkipReason::changedSinceScan());
    EXPECT_EQ(transaction.skipped[3].reason, SkipReason::inUse("Preview"));
    EXPECT_EQ(transaction.skipped[4].reason, SkipReason::trashFailed(""));

    // The sum stops at the largest value. Adding 4096 to the first item's size would otherwise
    // wrap round to 4095.
    EXPECT_EQ(transaction.totalBytes(), UINT64_MAX);
    EXPECT_EQ(transaction.restoredCount(), 1);
    EXPECT_FALSE(transaction.isFullyRestored());
}

TEST(CleanupRecords, WrittenFormRoundTripsAndLeavesOutAbsentFields)
{
    CleanupTransaction transaction = readTransaction(transactionText);
    // Fills in all four parts, since the stored text has none for this item. The order is device,
    // inode, birth time in nanoseconds and file system.
    transaction.items[0].identity
        = TrashedItem::Identity { 2049, 123456789, 1'700'000'000'123'456'789, 0x1234'5678'9abc'def0 };
    // A lone 0xE9 is not valid UTF-8, though Linux allows it in a file name. Such paths have to
    // survive, or the item could not be put back where it was.
    transaction.items[0].originalPath = "/home/me/caf\xE9";
    transaction.skipped[0].path = "/home/me/\xFF\xFE";
    const JSON json = transaction;

    EXPECT_EQ(json["id"], "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    const JSON& item = json["items"][0];
    // Absent values are left out altogether and not written as null, although the text this record
    // was read from had a null here.
    EXPECT_FALSE(item.contains("restoredPath"));
    EXPECT_FALSE(item.contains("restoredAt"));
    EXPECT_EQ(item["trashDevice"], 2049);
    EXPECT_EQ(item["trashInode"], 123456789);
    // Past 2^53 a double cannot hold every integer, so the stamp must be written as an integer to
    // keep its last digits.
    EXPECT_EQ(item["trashStampNS"], 1'700'000'000'123'456'789);
    EXPECT_EQ(item["trashFileSystem"], 0x1234'5678'9abc'def0u);
    // The readable field shows the replacement character in place of the bad byte. It cannot give
    // the path back by itself, yet the round trip below returns the original bytes.
    EXPECT_EQ(item["originalPath"], "/home/me/caf\uFFFD");
    EXPECT_EQ(json["items"][1]["restoredAt"], 1700000100.125);
    // A reason is an object with the case's name as its one key. A value without a name goes under
    // "_0", a named one under its own name, and a case without values gets an empty object.
    EXPECT_EQ(json["skipped"][0]["reason"], JSON::parse(R"({"denied":{"_0":"keychain"}})"));
    EXPECT_EQ(json["skipped"][1]["reason"], JSON::parse(R"({"missing":{}})"));
    EXPECT_EQ(json["skipped"][3]["reason"], JSON::parse(R"({"inUse":{"process":"Preview"}})"));
    EXPECT_EQ(json["skipped"][4]["reason"], JSON::parse(R"({"trashFailed":{"message":""}})"));

    // Through text, as the activity log stores it: byte paths and fractions of seconds survive.
    const CleanupTransaction back = readTransaction(dumpJSON(json));
    // Compares the whole record, so a field that is lost on writing or reading fails here even if
    // no line above looks at it.
    EXPECT_EQ(back, transaction);
    EXPECT_EQ(back.items[0].originalPath, "/home/me/caf\xE9");
    EXPECT_EQ(back.skipped[0].path, "/home/me/\xFF\xFE");
}

TEST(CleanupRecords, SkipReasonNeedsExactlyOneCase)
{
    // Only known case names are counted: "other" beside "missing" is fine, while no case or two
    // cases are refused. The case's value must be an object holding what that case needs, so null,
    // a missing process and an unknown denial reason fail, and so does a bare string.
    const struct {
        const char* json;
        bool valid;
    } cases[] = {
        { R"({"missing": {}, "other": 1})", true },
        { R"({})", false },
        { R"({"missing": {}, "changedSinceScan": {}})", false },
        { R"({"missing": null})", false },
        { R"({"inUse": {}})", false },
        { R"({"denied": {"_0": "notAReason"}})", false },
        { R"({"denied": {}})", false },
        { R"("missing")", false },
    };
    for (const auto& c : cases) {
        const auto reason = decode<SkipReason>(JSON::parse(c.json));
        EXPECT_EQ(reason.has_value(), c.valid) << c.json;
    }
    // Having too many cases and having none give the same message, so both are checked against the
    // exact text.
    const auto twoKeys = decode<SkipReason>(JSON::parse(R"({"missing": {}, "changedSinceScan": {}})"));
    ASSERT_FALSE(twoKeys);
    EXPECT_EQ(twoKeys.error().detail, "Invalid number of keys found, expected one.");
    EXPECT_EQ(
        decode<SkipReason>(JSON::parse("{}")).error().detail, "Invalid number of keys found, expected one.");
}

TEST(CleanupRecords, DamagedRecordsFailToRead)
{
    // Parses the text again for each kind of damage, so a failure comes from that one change and
    // not from those before it.
    const auto failsWith = [](const std::function<void(JSON&)>& damage) {
        JSON json = JSON::parse(transactionText);
        damage(json);
        return !decode<CleanupTransaction>(json).has_value();
    };
    EXPECT_TRUE(failsWith([](JSON& j) { j.erase("skipped"); }));
    EXPECT_TRUE(failsWith([](JSON& j) { j["id"] = "not-a-uuid"; }));
    // A negative number must be refused. Converted to unsigned, -1 would become the largest size
    // there is.
    EXPECT_TRUE(failsWith([](JSON& j) { j["items"][0]["allocatedSize"] = -1; }));
    // Digits in a string are not turned into a number.
    EXPECT_TRUE(failsWith([](JSON& j) { j["items"][0]["allocatedSize"] = "4096"; }));
    EXPECT_TRUE(failsWith([](JSON& j) { j["items"][0]["category"] = "music"; }));
    EXPECT_TRUE(failsWith([](JSON& j) { j["items"][0].erase("trashPath"); }));
    // One bad reason deep inside the record fails the whole transaction; the entry is not quietly
    // dropped.
    EXPECT_TRUE(failsWith([](JSON& j) { j["skipped"][0]["reason"] = JSON::object(); }));
    EXPECT_TRUE(failsWith([](JSON& j) { j["items"] = JSON::object(); }));
    // The same steps without damage must succeed, or the checks above would pass for a text that
    // could not be read at all.
    EXPECT_FALSE(failsWith([](JSON&) {}));
}

// Which entry at the trash path is the item that was moved, when its volume may have come back under
// another device number (a remount, btrfs after a reboot, a disk plugged in again), for records kept with
// every part of the identity and for records from before the birth time or the file system was kept.
TEST(CleanupRecords, AnItemIsItselfWhateverDeviceNumberItsVolumeHasNow)
{
    using Identity = TrashedItem::Identity;
    using Match = Identity::Match;
    // Stands for a known birth time. It has a nanosecond part, and the cases add 1 to show that a
    // difference of one nanosecond already means another file.
    constexpr std::int64_t born = 1'700'000'000'123'456'789;
    // Stands for a known file system. A 0 in this place, or in the birth time, means that it was
    // not recorded.
    constexpr std::uint64_t volume = 0xfeed'0000'beef;
    struct Case {
        const char* what;
        Identity recorded;
        Identity found;
        Match expected;
    };
    // On the same file system the device number is ignored: inode and birth time decide between
    // same and other. If the file systems differ the answer is unsure, even when the inode agrees.
    // A record without one falls back on the device number: with 2049 on both sides the inode
    // decides, but with 2049 against 48 it takes an equal inode and birth time to say same, and
    // without birth times the answer is unsure.
    const Case cases[] = {
        { "as it was", { 2049, 77, born, volume }, { 2049, 77, born, volume }, Match::same },
        { "remounted", { 2049, 77, born, volume }, { 48, 77, born, volume }, Match::same },
        { "remounted, no birth times", { 2049, 77, 0, volume }, { 48, 77, 0, volume }, Match::same },
        { "an old record remounted", { 2049, 77, born, 0 }, { 48, 77, born, volume }, Match::same },
        { "an old record", { 2049, 77, 0, 0 }, { 2049, 77, 0, volume }, Match::same },
        { "another birth time", { 2049, 77, born, volume }, { 48, 77, born + 1, volume }, Match::other },
        { "another inode", { 2049, 77, 0, volume }, { 48, 78, 0, volume }, Match::other },
        { "an old record's inode reused", { 2049, 77, 0, 0 }, { 2049, 78, 0, volume }, Match::other },
        { "another file system", { 2049, 77, 0, volume }, { 2049, 77, 0, volume + 1 }, Match::unsure },
        { "an old record remounted, no birth times", { 2049, 77, 0, 0 }, { 48, 77, 0, volume },
            Match::unsure },
        { "inode numbers made up at each mount", { 2049, 77, born, volume }, { 48, 90, born, volume + 1 },
            Match::unsure },
    };
    // The record is asked about the entry that was found, not the other way round; in the cases
    // for old records only the recorded side lacks a file system.
    for (const Case& c : cases)
        EXPECT_EQ(c.recorded.match(c.found), c.expected) << c.what;
}

TEST(CleanupRecords, DerivedValues)
{
    CleanupTransaction transaction;
    // With entries skipped but no items, nothing was moved. Fully restored has to be false here,
    // though "all items are restored" would hold for an empty list.
    transaction.skipped.resize(3);
    EXPECT_FALSE(transaction.isFullyRestored());
    EXPECT_EQ(transaction.restoredCount(), 0);
    EXPECT_EQ(transaction.totalBytes(), 0u);

    transaction.items.resize(2);
    transaction.items[0].allocatedSize = 100;
    transaction.items[1].allocatedSize = 23;
    transaction.items[1].restoredAt = Date { 5 };
    EXPECT_EQ(transaction.restoredCount(), 1);
    EXPECT_FALSE(transaction.isFullyRestored());
    // The total is 100 + 23: an item that was restored still counts towards what the cleanup
    // moved.
    EXPECT_EQ(transaction.totalBytes(), 123u);

    // Restored is told by the date alone.
    transaction.items[0].restoredPath = "/somewhere";
    EXPECT_FALSE(transaction.items[0].isRestored());
    CleanupTransaction copy = transaction;
    EXPECT_EQ(copy, transaction);
    // The copy has its own items, so this date does not reach the original. It is the only
    // difference between the two, which shows that comparison covers it.
    copy.items[0].restoredAt = Date { 6 };
    EXPECT_NE(copy, transaction);
    // Both items now have a date. The second has no restored path, and that does not matter.
    EXPECT_TRUE(copy.isFullyRestored());
}

TEST(CleanupRecords, Sentences)
{
    // The sentence depends on the denial reason held inside the skip reason, not just on the fact
    // that it was denied.
    EXPECT_EQ(SkipReason::denied(DenialReason::keychain).summary(),
        "Keys and keyrings hold your passwords and are always protected.");
    EXPECT_EQ(SkipReason::missing().summary(), "It was already gone.");
    EXPECT_EQ(
        SkipReason::changedSinceScan().summary(), "It changed since it was scanned. Rescan to include it.");
    EXPECT_EQ(SkipReason::inUse("Preview").summary(), "It's open in Preview. Quit it and try again.");
    // The system's message is added at the end as it is, so an empty one leaves the sentence
    // ending after the colon and space.
    EXPECT_EQ(SkipReason::trashFailed("").summary(), "The system couldn't move it to the Trash: ");
    // Only the last part of the path is shown, between curly quotation marks, so the user sees a
    // name and not a long path.
    EXPECT_EQ(TrashServiceError::notInTrash("/home/me/Library/Caches").errorDescription(),
        "\u201cCaches\u201d is no longer in the Trash.");
    // The message passed in is the whole description, with nothing put before or after it.
    EXPECT_EQ(
        TrashServiceError::moveFailed("Read-only file system").errorDescription(), "Read-only file system");
    EXPECT_EQ(TrashServiceError::alreadyRestored().errorDescription(), "This item was already restored.");
}

TEST(CleanupRecords, AKeptCopyThatChangedIsReadWrittenAndSaid)
{
    const SkipReason reason = SkipReason::keptCopyChanged();
    const JSON json = reason;
    // This case has no values, so it is written with an empty object, in the same form as
    // "missing". The name is part of the stored form: renaming it would make existing records
    // unreadable.
    EXPECT_EQ(json, JSON::parse(R"({"keptCopyChanged":{}})"));
    EXPECT_EQ(decode<SkipReason>(json), reason);
    EXPECT_EQ(reason.summary(),
        "The copy that was to stay changed since the copies were compared, so this one stayed too. Find "
        "duplicates again to clean it up.");
}

} // namespace
} // namespace spacehound
