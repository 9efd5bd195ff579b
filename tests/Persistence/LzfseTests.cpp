/*
 * Checks the LZFSE codec in three ways: against reference files on disk, by encoding and decoding
 * inputs built in memory, and by feeding it broken streams that it must refuse with invalidData.
 * vector() loads one file of a pair, name.bin for the plain bytes or name.bin.lzfse for the
 * stream. blocksOf() walks a stream's block headers, so that tests can see which block kinds were
 * used and cut single blocks out. Streams put together by hand join whole blocks and close with
 * the marker bvx$. The random inputs come from generators with fixed seeds, and the tests share no
 * changing state.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "Persistence/Lzfse.hpp"

namespace spacehound {
namespace {

// A file that cannot be opened records a failure but does not stop the caller, which then gets an
// empty string. Binary mode keeps the bytes exact on platforms where text mode translates line
// ends.
std::string vector(const std::string& name)
{
    std::ifstream file(std::string(LZFSE_VECTORS) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Each name needs both files of its pair: the decoding test compares the two, and the round-trip
// test feeds the .bin to the encoder.
const std::vector<std::string> vectorNames { "empty", "one-byte", "text-100", "json-3k", "json-64k",
    "mixed-1m", "random-300k", "random-20k-raw", "repetitive-2m", "crafted-mixed-blocks",
    "crafted-v1-tables" };

// The range is not checked here: offset + 4 must not pass the end of bytes.
std::uint32_t u32At(const std::string& bytes, std::size_t offset)
{
    return Lzfse::load32(reinterpret_cast<const unsigned char*>(bytes.data()) + offset);
}

std::uint64_t u64At(const std::string& bytes, std::size_t offset)
{
    return Lzfse::load64(reinterpret_cast<const unsigned char*>(bytes.data()) + offset);
}

// offset counts from the start of the stream, and size covers header and payload together, so
// offset + size is where the next block or the end marker begins.
struct Block {
    std::uint32_t magic = 0;
    std::size_t offset = 0;
    std::size_t size = 0;
};

// The blocks of a well-formed stream, end marker excluded.
std::vector<Block> blocksOf(const std::string& stream)
{
    std::vector<Block> blocks;
    // The loop has no condition of its own. It returns on meeting the end marker, so the stream
    // must have one at a block boundary.
    for (std::size_t offset = 0;;) {
        const std::uint32_t magic = u32At(stream, offset);
        std::size_t size = 0;
        if (magic == Lzfse::endMagic)
            return blocks;
        // Each size is header plus payload. A raw block of 7 bytes takes 8 + 7 = 15, so the next
        // marker is read at offset + 15. LZVN keeps its payload size at offset 8, because offset 4
        // holds the decoded size. A v2 header varies in length and states it in the low 32 bits of
        // the word at 24; its two payload sizes are 20-bit fields inside the words at 8 and 16.
        if (magic == Lzfse::rawMagic)
            size = 8 + u32At(stream, offset + 4);
        else if (magic == Lzfse::lzvnMagic)
            size = 12 + u32At(stream, offset + 8);
        else if (magic == Lzfse::v1Magic)
            size = 772 + u32At(stream, offset + 20) + u32At(stream, offset + 24);
        else if (magic == Lzfse::v2Magic)
            size = (u64At(stream, offset + 24) & 0xFFFFFFFF) + ((u64At(stream, offset + 8) >> 20) & 0xFFFFF)
                + ((u64At(stream, offset + 16) >> 40) & 0xFFFFF);
        else
            ADD_FAILURE() << "unknown block at " << offset;
        blocks.push_back({ magic, offset, size });
        offset += size;
    }
}

TEST(Lzfse, DecodesEveryReferenceVector)
{
    for (const std::string& name : vectorNames) {
        const auto decoded = Lzfse::decode(vector(name + ".bin.lzfse"));
        ASSERT_TRUE(decoded) << name << ": " << decoded.error().message();
        // Comparing with == inside EXPECT_TRUE makes a mismatch print the name instead of up to
        // megabytes of content.
        EXPECT_TRUE(*decoded == vector(name + ".bin")) << name;
    }
}

TEST(Lzfse, EncoderRoundTripsAndChoosesTheBlockKindBySize)
{
    // These 5000 bytes have no pattern to compress, and they are long enough to pass the 4096-byte
    // threshold.
    std::mt19937 random(7);
    std::string noise(5000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    std::vector<std::pair<std::string, std::string>> inputs;
    for (const std::string& name : vectorNames)
        inputs.emplace_back(name, vector(name + ".bin"));
    // This text is exactly 7 bytes, one short of the size where LZVN becomes possible. The two
    // runs of zeros sit on either side of the next threshold, 4096.
    inputs.emplace_back("7 bytes", "{\"a\":1}");
    inputs.emplace_back("4095 zeros", std::string(4095, '\0'));
    inputs.emplace_back("4096 zeros", std::string(4096, '\0'));
    inputs.emplace_back("noise", noise);
    inputs.emplace_back("3 MB of one byte", std::string(3'000'000, 'x'));

    for (const auto& [name, input] : inputs) {
        const std::string encoded = Lzfse::encode(input);
        const auto decoded = Lzfse::decode(encoded);
        ASSERT_TRUE(decoded) << name << ": " << decoded.error().message();
        EXPECT_TRUE(*decoded == input) << name;

        const std::vector<Block> blocks = blocksOf(encoded);
        // This holds for the empty input too: it must give a block, not a bare end marker.
        ASSERT_FALSE(blocks.empty()) << name;
        // Only the first block decides this. A raw start is accepted at any size, since data that
        // does not shrink may be stored as it is.
        const bool stored = blocks.front().magic == Lzfse::rawMagic;
        if (input.size() < 8) {
            EXPECT_TRUE(stored) << name;
        } else if (input.size() < 4096) {
            // From 8 to 4095 bytes the output is either stored or exactly one LZVN block, never
            // several.
            EXPECT_TRUE(stored || (blocks.size() == 1 && blocks[0].magic == Lzfse::lzvnMagic)) << name;
        } else {
            for (const Block& block : blocks)
                EXPECT_TRUE(stored || block.magic == Lzfse::v2Magic) << name;
        }
    }
    // The loop above would also accept v2 blocks for the noise, so this line pins down that it is
    // stored.
    EXPECT_EQ(blocksOf(Lzfse::encode(noise)).front().magic, Lzfse::rawMagic);
    // For these two inputs the encoder must match the reference stream byte for byte, not merely
    // decode back to the input.
    EXPECT_EQ(Lzfse::encode(""), vector("empty.bin.lzfse"));
    EXPECT_EQ(Lzfse::encode("{"), vector("one-byte.bin.lzfse"));
}

// Inputs built from random runs, repeats at near and far distances (past what LZVN and one block reach),
// and long runs of one byte, at sizes around the block-kind thresholds.
TEST(Lzfse, EncoderRoundTripsRandomlyBuiltInputs)
{
    std::mt19937 random(99);
    for (int round = 0; round < 60; ++round) {
        const std::size_t sizes[] = { 9, 100, 4095, 4096, 5000, 70'000, 400'000 };
        // The 7 sizes take turns, so 60 rounds use each one at least 8 times.
        const std::size_t target = sizes[round % std::size(sizes)];
        std::string input;
        while (input.size() < target) {
            // 0 adds random letters, 1 a repeat from nearby, 2 a repeat from up to 300,000 bytes
            // back, and 3 a run of one byte.
            const auto piece = random() % 4;
            const std::size_t length = 1 + random() % (piece == 3 ? 5000 : 400);
            // The first piece has to be letters whatever was drawn: with nothing to copy from, the
            // distance below would be taken modulo zero.
            if (piece == 0 || input.empty()) {
                for (std::size_t i = 0; i < length; ++i)
                    input += static_cast<char>('a' + random() % (1 + random() % 26));
            } else if (piece == 3) {
                input.append(length, static_cast<char>(random()));
            } else {
                const std::size_t distance
                    = 1 + random() % std::min<std::size_t>(input.size(), piece == 1 ? 300 : 300'000);
                // Copying byte by byte lets a repeat be longer than its distance. With "abc",
                // distance 2 and length 4, it reads bytes it has just added and gives "abcbcbc".
                for (std::size_t i = 0; i < length; ++i)
                    input += input[input.size() - distance];
            }
        }
        // The last piece usually overshoots, and the size must be exact for 4095 and 4096 to test
        // the threshold.
        input.resize(target);
        const auto decoded = Lzfse::decode(Lzfse::encode(input));
        ASSERT_TRUE(decoded) << "round " << round << ": " << decoded.error().message();
        ASSERT_TRUE(*decoded == input) << "round " << round;
    }
}

TEST(Lzfse, EncodedSizeStaysNearTheReference)
{
    for (const std::string name : { "json-64k", "mixed-1m", "repetitive-2m" }) {
        const std::size_t reference = vector(name + std::string(".bin.lzfse")).size();
        const std::size_t ours = Lzfse::encode(vector(name + std::string(".bin"))).size();
        // Only growth is limited, to 5 percent: a reference of 1000 bytes allows up to 1050. A
        // smaller result passes.
        EXPECT_LE(ours, reference + reference / 20) << name << ": " << ours << " bytes against " << reference;
    }
}

TEST(Lzfse, ValueSymbolsFollowTheBaseTables)
{
    // A symbol stands for its base plus whatever its extra bits can hold: base 20 with 3 extra
    // bits covers 20 to 27. The first assertion also keeps the subtraction in the second from
    // wrapping below zero. A failed ASSERT leaves only this lambda, so the other tables are still
    // checked.
    const auto check = [](auto symbolFor, const auto& bases, const auto& extraBits, std::uint32_t max) {
        for (std::uint32_t value = 0; value <= max; ++value) {
            const int s = symbolFor(value);
            ASSERT_LE(bases[s], value);
            ASSERT_LT(value - bases[s], 1u << extraBits[s]) << value;
        }
    };
    check(Lzfse::lSymbolFor, Lzfse::lBaseValue, Lzfse::lExtraBits, Lzfse::maxLiteralLength);
    check(Lzfse::mSymbolFor, Lzfse::mBaseValue, Lzfse::mExtraBits, Lzfse::maxMatchLength);
    check(Lzfse::dSymbolFor, Lzfse::dBaseValue, Lzfse::dExtraBits, Lzfse::maxDistance);
}

// Re-coding the literals and commands of every reference block must give the block back byte for byte,
// which pins down normalisation, state tables, bit order and header packing.
TEST(Lzfse, EntropyCoderReproducesReferenceBlocks)
{
    int checked = 0;
    for (const std::string name : { "json-64k", "mixed-1m", "random-300k", "repetitive-2m" }) {
        const std::string stream = vector(name + std::string(".bin.lzfse"));
        for (const Block& block : blocksOf(stream)) {
            const std::string original = stream.substr(block.offset, block.size);
            auto contents = Lzfse::readBlockContents(original);
            ASSERT_TRUE(contents) << contents.error().message();
            // Reading gives distance 0 where a command repeats the one before, while the encoder
            // is handed real distances and finds the repeats itself. Distances 4, 0, 0, 9
            // therefore become 4, 4, 4, 9. The variable is set anew for each block because reuse
            // does not cross blocks.
            std::uint32_t previous = 0;
            for (Lzfse::Triple& triple : contents->triples)
                triple.distance = triple.distance == 0 ? previous : (previous = triple.distance);
            std::string recoded;
            Lzfse::appendBlock(recoded, contents->literals, contents->triples);
            EXPECT_TRUE(recoded == original) << name << " block at " << block.offset;
            ++checked;
        }
    }
    // Guards against passing without having compared anything: the four streams must yield 19
    // blocks.
    EXPECT_EQ(checked, 1 + 9 + 8 + 1);
}

// Takes the stream by value, so the caller's copy stays whole and can serve several cases.
std::string withByte(std::string bytes, std::size_t offset, std::uint8_t value)
{
    bytes[offset] = static_cast<char>(value);
    return bytes;
}

TEST(Lzfse, DamagedStreamsFailWithAClearError)
{
    const std::string json64 = vector("json-64k.bin.lzfse");
    const std::string text = vector("text-100.bin.lzfse");
    // json-64k: header 167 bytes, literal payload 3657 bytes ending at byte 3823, literal_bits -4.
    const std::string paddingSet = withByte(json64, 3823, static_cast<std::uint8_t>(json64[3823]) | 0x80);

    // message is a fragment that the error text must contain, not the full text.
    struct Case {
        std::string name;
        std::string stream;
        std::string message;
    };
    // The offsets follow the header layouts. In json-64k, byte 28 comes right after the 32-bit
    // header size at 24, and byte 32 follows the three packed words. In text-100, offset 4 holds
    // the decoded size, so 101 claims one byte more than the opcodes make. The short payload
    // states 0x56 = 86 bytes and keeps 86, so only the opcodes can give it away; its size is built
    // with an explicit length because it contains zero bytes.
    const std::vector<Case> cases {
        { "empty input", "", "not an LZFSE stream" },
        { "plain JSON", R"([{"id":"A"}])", "not an LZFSE stream" },
        { "no end marker", json64.substr(0, json64.size() - 4), "end marker is missing" },
        { "cut in a block", json64.substr(0, 9000), "is cut short" },
        { "unknown magic in a later block", vector("crafted-mixed-blocks.bin.lzfse").replace(8, 4, "bvxQ"),
            "marker is unknown" },
        { "literal padding bit", paddingSet, "stray padding bits" },
        { "LZVN payload one byte short",
            text.substr(0, 8) + std::string("\x56\0\0\0", 4) + text.substr(12, 86) + "bvx$", "end opcode" },
        { "LZVN size larger than its opcodes", withByte(text, 4, 101), "fewer bytes" },
        { "bvx2 header with a damaged frequency table", withByte(json64, 32, 0xFF), "frequencies" },
        { "bvx2 header with an initial state out of range", withByte(json64, 28, 0xFF),
            "states are out of range" },
    };
    for (const Case& c : cases) {
        const auto decoded = Lzfse::decode(c.stream);
        ASSERT_FALSE(decoded) << c.name;
        EXPECT_EQ(decoded.error().code, ErrorCode::invalidData) << c.name;
        EXPECT_NE(decoded.error().message().find(c.message), std::string::npos)
            << c.name << ": " << decoded.error().message();
    }
}

// The blocks of a compressed megabyte of zeros `megabytes` times over: a small stream that states a
// large output.
std::string streamStating(std::size_t megabytes)
{
    // The last 4 bytes of this stream are its end marker. They are dropped from each copy below,
    // or decoding would stop after the first megabyte.
    const std::string one = Lzfse::encode(std::string(std::size_t { 1 } << 20, '\0'));
    std::string stream;
    for (std::size_t i = 0; i < megabytes; ++i)
        stream.append(one, 0, one.size() - 4);
    return stream + "bvx$";
}

TEST(Lzfse, OutputPastTheLimitFailsBeforeItIsMade)
{
    // 300 MB is 314,572,800 bytes, above the default limit of 268,435,456, while the stream itself
    // stays under 1 MB.
    const std::string crafted = streamStating(300);
    ASSERT_LT(crafted.size(), std::size_t { 1 } << 20);
    const auto refused = Lzfse::decode(crafted);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ErrorCode::invalidData);
    EXPECT_NE(refused.error().message().find("too large: it decodes to more than 268435456 bytes"),
        std::string::npos)
        << refused.error().message();

    const std::size_t fourMegabytes = std::size_t { 4 } << 20;
    const std::string four = streamStating(4);
    const auto fits = Lzfse::decode(four, fourMegabytes);
    ASSERT_TRUE(fits) << fits.error().message();
    EXPECT_EQ(fits->size(), fourMegabytes);
    // The limit is inclusive: 4,194,304 bytes fit a limit of that size, and a limit one lower
    // refuses them.
    EXPECT_FALSE(Lzfse::decode(four, fourMegabytes - 1));
}

TEST(Lzfse, DistanceReuseStartsOverInEveryBlock)
{
    std::string first;
    // A command is literal count, match length, distance. This one writes "abcd" and then copies 8
    // bytes from 4 back, 12 bytes in all. The second block adds two copies of 8, which makes the
    // 28 bytes expected below.
    Lzfse::appendBlock(first, "abcd", { { 4, 8, 4 } });
    std::string second;
    Lzfse::appendBlock(second, "", { { 0, 8, 4 }, { 0, 8, 4 } });
    const auto contents = Lzfse::readBlockContents(second);
    ASSERT_TRUE(contents);
    // The distance is written out although the block before used the same one; only the second
    // command of this block may repeat it.
    EXPECT_EQ(contents->triples[0].distance, 4u);
    EXPECT_EQ(contents->triples[1].distance, 0u);
    const auto decoded = Lzfse::decode(first + second + "bvx$");
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_EQ(*decoded, "abcdabcdabcdabcdabcdabcdabcd");

    // A block whose first command repeats a distance: the previous block's distance does not carry over.
    std::string repeatFirst;
    Lzfse::appendBlock(repeatFirst, "", { { 0, 8, 0 } });
    const auto rejected = Lzfse::decode(first + repeatFirst + "bvx$");
    ASSERT_FALSE(rejected);
    EXPECT_NE(rejected.error().message().find("repeats a distance"), std::string::npos)
        << rejected.error().message();
}

// Random damage to real streams: every result is either the right kind of failure or some output, and
// the sanitizer build checks that nothing is read or written out of bounds.
TEST(Lzfse, SurvivesTenThousandMutatedStreams)
{
    std::vector<std::string> seeds;
    for (const std::string name :
        { "text-100", "json-3k", "json-64k", "crafted-mixed-blocks", "crafted-v1-tables" })
        seeds.push_back(vector(name + std::string(".bin.lzfse")));
    // Adds a stream from this encoder to the reference ones.
    seeds.push_back(Lzfse::encode(vector("json-64k.bin").substr(0, 9000)));

    std::mt19937 random(20240611);
    for (int round = 0; round < 10'000; ++round) {
        std::string stream = seeds[random() % seeds.size()];
        const auto kind = random() % 4;
        switch (kind) {
        case 0: // flip a few bits
            for (int i = 0, n = 1 + static_cast<int>(random() % 4); i < n; ++i)
                stream[random() % stream.size()] ^= static_cast<char>(1u << (random() % 8));
            break;
        case 1: // cut short
            // The new length is below the old one, possibly 0, so at least part of the 4-byte end
            // marker is lost.
            stream.resize(random() % stream.size());
            break;
        case 2: // overwrite a byte of the headers, where sizes and states live
            stream[random() % std::min<std::size_t>(stream.size(), 200)] = static_cast<char>(random());
            break;
        default: // drop a run of bytes from the middle
            stream.erase(random() % stream.size(), 1 + random() % 64);
        }
        // Without a checksum a changed literal byte decodes to a changed byte; everything else must fail
        // cleanly, and a stream cut short always fails.
        const auto decoded = Lzfse::decode(stream);
        if (kind == 1) {
            EXPECT_FALSE(decoded) << "round " << round;
        }
        if (!decoded) {
            EXPECT_EQ(decoded.error().code, ErrorCode::invalidData);
            EXPECT_FALSE(decoded.error().detail.empty());
        }
    }
}

} // namespace
} // namespace spacehound
