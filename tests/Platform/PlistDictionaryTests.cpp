/*
 * Tests a wrapper that reads property lists through libplist, in both XML and binary form. Parsing
 * succeeds only if the root is a dictionary, and the typed getters return nothing when a key is
 * missing or holds another type. The helpers build the input: one wraps a fragment in an XML
 * document, the other converts such a document to binary.
 */
#include <cstdint>
#include <cstdlib>
#include <limits>

#include <gtest/gtest.h>
#include <plist/plist.h>

#include "Platform/PlistDictionary.hpp"

namespace spacehound {
namespace {

std::string xmlList(std::string_view root, std::string_view body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><" + std::string(root) + ">"
        + std::string(body) + "</" + std::string(root) + "></plist>\n";
}

// The binary form may contain zero bytes, so the string is built with an explicit length. It
// copies the bytes, after which both the buffer and the parsed tree have to be released here.
std::string binaryForm(const std::string& xml)
{
    plist_t root = nullptr;
    ::plist_from_xml(xml.data(), static_cast<std::uint32_t>(xml.size()), &root);
    char* bytes = nullptr;
    std::uint32_t length = 0;
    ::plist_to_bin(root, &bytes, &length);
    std::string binary(bytes, length);
    std::free(bytes);
    ::plist_free(root);
    return binary;
}

TEST(PlistDictionary, ParsesOnlyBytesWhoseRootIsADictionary)
{
    const std::string xml = xmlList("dict", "<key>Name</key><string>Data</string>");
    for (const std::string& bytes : { xml, binaryForm(xml) }) {
        const auto parsed = PlistDictionary::parse(bytes);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->string("Name"), "Data");
    }
    // In turn: empty input, XML cut in half, a binary list cut to 20 bytes, JSON text, and a valid
    // list whose root is an array.
    const std::string notDictionaries[] = { "", xml.substr(0, xml.size() / 2), binaryForm(xml).substr(0, 20),
        "{\"Name\": \"Data\"}", xmlList("array", "<string>Data</string>") };
    for (const std::string& bytes : notDictionaries) {
        SCOPED_TRACE(bytes);
        EXPECT_FALSE(PlistDictionary::parse(bytes));
    }
}

TEST(PlistDictionary, ReadsNumbersAsSignedIntegers)
{
    // The first number needs more than 32 bits. Reals are cut towards zero, so 2048.75 gives 2048
    // and -1.5 gives -1, and 1e30 is held at the largest 64-bit value. Text is not parsed as a
    // number, and a flag does not count as 1.
    const auto dictionary = PlistDictionary::parse(xmlList("dict",
        "<key>count</key><integer>494384795648</integer><key>negative</key><integer>-5</integer>"
        "<key>real</key><real>2048.75</real><key>negativeReal</key><real>-1.5</real>"
        "<key>huge</key><real>1e30</real><key>text</key><string>12</string>"
        "<key>flag</key><true/>"));
    ASSERT_TRUE(dictionary);
    struct Case {
        const char* key;
        std::optional<std::int64_t> value;
    };
    for (const Case& each : { Case { "count", 494384795648 }, Case { "negative", -5 }, Case { "real", 2048 },
             Case { "negativeReal", -1 }, Case { "huge", std::numeric_limits<std::int64_t>::max() },
             Case { "text", std::nullopt }, Case { "flag", std::nullopt },
             Case { "missing", std::nullopt } }) {
        SCOPED_TRACE(each.key);
        EXPECT_EQ(dictionary->integer(each.key), each.value);
    }
}

TEST(PlistDictionary, DictionariesInAListOutliveTheirParent)
{
    // The list is destroyed at the end of the inner block while its dictionaries are read
    // afterwards, so they must not depend on the parent's memory.
    std::vector<PlistDictionary> volumes;
    {
        const auto list = PlistDictionary::parse(xmlList("dict",
            "<key>Volumes</key><array><dict><key>Device</key><string>disk3s1</string></dict>"
            "<dict><key>Device</key><string>disk3s5</string></dict></array>"
            "<key>Mixed</key><array><dict/><string>disk3</string></array>"
            "<key>Single</key><dict/>"));
        ASSERT_TRUE(list);
        // One element of another type makes the whole array fail instead of being skipped, and a
        // lone dictionary is not taken for an array of one.
        EXPECT_FALSE(list->dictionaryArray("Mixed"));
        EXPECT_FALSE(list->dictionaryArray("Single"));
        EXPECT_FALSE(list->dictionaryArray("Missing"));
        volumes = list->dictionaryArray("Volumes").value();
    }
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[0].string("Device"), "disk3s1");
    EXPECT_EQ(volumes[1].string("Device"), "disk3s5");
}

} // namespace
} // namespace spacehound
