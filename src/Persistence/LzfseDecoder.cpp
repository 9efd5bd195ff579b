// Decoding LZFSE streams: stored, LZVN and entropy-coded blocks, with every check that keeps damaged input
// from reading or writing outside the buffers.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "Persistence/Lzfse.hpp"
#include "Persistence/LzfseEntropy.hpp"

namespace spacehound::Lzfse {
namespace {

// Room after the end of the output and of the literals, so that copies may move 32 bytes at a time.
constexpr std::size_t slack = 64;

// The output of one LZVN payload byte is at most 271 / 2 bytes (a two-byte long match).
constexpr std::uint64_t lzvnMaxExpansion = 136;

// What is wrong with a block, for the error message; nullptr when nothing is.
using Failure = const char*;
constexpr Failure ok = nullptr;

inline void copy8(unsigned char* destination, const unsigned char* source)
{
    std::memcpy(destination, source, 8);
}

inline void copy16(unsigned char* destination, const unsigned char* source)
{
    std::memcpy(destination, source, 16);
}

// Copies `length` bytes forwards in 16-byte moves, two per step: most runs are short, so the first 32 bytes
// go without a loop. May write up to 32 bytes past the end and read as far past `source`. A source at least
// 16 bytes back is safe: each 16 bytes read were written before.
inline void copyWide(unsigned char* destination, const unsigned char* source, std::uint32_t length)
{
    copy16(destination, source);
    copy16(destination + 16, source + 16);
    for (std::uint32_t i = 32; i < length; i += 32) {
        copy16(destination + i, source + i);
        copy16(destination + i + 16, source + i + 16);
    }
}

// Copies `length` bytes from `distance` back (1 … position). Overlapping copies repeat the last
// `distance` bytes, as the format demands. May write up to 32 bytes past the end.
inline void copyMatch(unsigned char* destination, std::uint32_t distance, std::uint32_t length)
{
    const unsigned char* source = destination - distance;
    if (distance >= 16) {
        copyWide(destination, source, length);
    } else if (distance >= 8) {
        // Each 8 bytes read were written before, since they lie at least 8 back.
        for (std::uint32_t i = 0; i < length; i += 8)
            copy8(destination + i, source + i);
    } else {
        // The match repeats its first `distance` bytes. Its first 8 bytes, copied one by one, make a
        // pattern that repeats itself every `step` bytes (the largest multiple of the distance up to 8), so
        // the rest is stored 8 bytes at a time.
        static constexpr std::array<std::uint8_t, 8> steps { 0, 8, 8, 6, 8, 5, 6, 7 };
        for (std::uint32_t i = 0; i < 8; ++i)
            destination[i] = source[i];
        const std::uint64_t pattern = load64(destination);
        const std::uint32_t step = steps[distance];
        for (std::uint32_t i = step; i < length; i += step)
            std::memcpy(destination + i, &pattern, 8);
    }
}

// Reads the 360 prefix-coded frequencies of a "bvx2" header, which must fill `size` bytes exactly.
Failure readFrequencyCodes(const unsigned char* codes, std::size_t size, BlockHeader& header)
{
    std::array<std::uint16_t*, 4> tables { header.lFrequencies.data(), header.mFrequencies.data(),
        header.dFrequencies.data(), header.literalFrequencies.data() };
    std::array<int, 4> counts { lSymbolCount, mSymbolCount, dSymbolCount, literalSymbolCount };
    if (size == 0)
        return ok; // no tables: every frequency is 0
    const std::uint64_t totalBits = static_cast<std::uint64_t>(size) * 8;
    std::uint64_t position = 0;
    for (int t = 0; t < 4; ++t) {
        for (int s = 0; s < counts[t]; ++s) {
            std::uint32_t bits = 0;
            for (std::uint64_t byte = position / 8, i = 0; i < 3 && byte + i < size; ++i)
                bits |= static_cast<std::uint32_t>(codes[byte + i]) << (8 * i);
            bits >>= position % 8;
            int length;
            std::uint32_t value;
            if ((bits & 1) == 0) {
                length = 2, value = (bits >> 1) & 1;
            } else if ((bits & 2) == 0) {
                length = 3, value = 2 + ((bits >> 2) & 1);
            } else if ((bits & 4) == 0) {
                length = 5, value = 4 + ((bits >> 3) & 3);
            } else if ((bits & 8) == 0) {
                length = 8, value = 8 + ((bits >> 4) & 15);
            } else {
                length = 14, value = 24 + ((bits >> 4) & 1023);
            }
            position += static_cast<std::uint64_t>(length);
            if (position > totalBits)
                return "its frequency tables run past the header";
            tables[t][s] = static_cast<std::uint16_t>(value);
        }
    }
    if ((position + 7) / 8 != size)
        return "its header has bytes after the frequency tables";
    return ok;
}

std::uint32_t field(std::uint64_t word, int first, int bits)
{
    return static_cast<std::uint32_t>((word >> first) & ((std::uint64_t { 1 } << bits) - 1));
}

std::uint16_t load16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Parses the header of a "bvx2" block into the common field set; returns the header's size.
Failure readV2Header(
    const unsigned char* block, std::size_t available, BlockHeader& header, std::size_t& headerSize)
{
    if (available < v2FixedHeaderSize)
        return "its header is cut short";
    const std::uint64_t w0 = load64(block + 8);
    const std::uint64_t w1 = load64(block + 16);
    const std::uint64_t w2 = load64(block + 24);
    header.rawBytes = load32(block + 4);
    header.literalCount = field(w0, 0, 20);
    header.literalPayloadBytes = field(w0, 20, 20);
    header.matchCount = field(w0, 40, 20);
    header.literalBits = static_cast<std::int32_t>(field(w0, 60, 3)) - 7;
    for (int i = 0; i < 4; ++i)
        header.literalStates[i] = static_cast<std::uint16_t>(field(w1, 10 * i, 10));
    header.lmdPayloadBytes = field(w1, 40, 20);
    header.lmdBits = static_cast<std::int32_t>(field(w1, 60, 3)) - 7;
    headerSize = field(w2, 0, 32);
    header.lState = static_cast<std::uint16_t>(field(w2, 32, 10));
    header.mState = static_cast<std::uint16_t>(field(w2, 42, 10));
    header.dState = static_cast<std::uint16_t>(field(w2, 52, 10));
    if (headerSize < v2FixedHeaderSize || headerSize > available)
        return "its header size is impossible";
    return readFrequencyCodes(block + v2FixedHeaderSize, headerSize - v2FixedHeaderSize, header);
}

Failure readV1Header(const unsigned char* block, std::size_t available, BlockHeader& header)
{
    if (available < v1HeaderSize)
        return "its header is cut short";
    header.rawBytes = load32(block + 4);
    header.literalCount = load32(block + 12);
    header.matchCount = load32(block + 16);
    header.literalPayloadBytes = load32(block + 20);
    header.lmdPayloadBytes = load32(block + 24);
    header.literalBits = static_cast<std::int32_t>(load32(block + 28));
    for (int i = 0; i < 4; ++i)
        header.literalStates[i] = load16(block + 32 + 2 * i);
    header.lmdBits = static_cast<std::int32_t>(load32(block + 40));
    header.lState = load16(block + 44);
    header.mState = load16(block + 46);
    header.dState = load16(block + 48);
    const auto readTable = [&](auto& table, std::size_t offset) {
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = load16(block + offset + 2 * i);
    };
    readTable(header.lFrequencies, 50);
    readTable(header.mFrequencies, 90);
    readTable(header.dFrequencies, 130);
    readTable(header.literalFrequencies, 258);
    return ok;
}

// One entropy-coded block: its header, decoding tables and literals, and the decoding of its (L, M, D)
// commands. Reused from block to block.
class EntropyBlockReader {
public:
    // Reads the header of the block at `block` (`available` bytes left in the stream), builds the tables
    // and decodes the literals.
    Failure open(const unsigned char* block, std::size_t available)
    {
        m_header = {};
        std::size_t headerSize = v1HeaderSize;
        const Failure headerFailure = load32(block) == v2Magic
            ? readV2Header(block, available, m_header, headerSize)
            : readV1Header(block, available, m_header);
        if (headerFailure)
            return headerFailure;
        if (m_header.literalCount > literalLimit)
            return "it holds more literals than a block may";
        if (m_header.matchCount > matchLimit)
            return "it holds more commands than a block may";
        const std::uint64_t size
            = std::uint64_t { headerSize } + m_header.literalPayloadBytes + m_header.lmdPayloadBytes;
        if (size > available)
            return "it is cut short";
        if (std::uint64_t { m_header.rawBytes }
            > std::uint64_t { m_header.matchCount } * (maxLiteralLength + maxMatchLength))
            return "its commands cannot make the size it states";
        m_size = static_cast<std::size_t>(size);
        if (Failure failure = buildTables())
            return failure;
        return decodeLiterals(block + headerSize);
    }

    [[nodiscard]] const BlockHeader& header() const { return m_header; }
    [[nodiscard]] std::size_t size() const { return m_size; }
    [[nodiscard]] const unsigned char* literals() const { return m_literals.data(); }

    // Decodes the commands in order, calling visit(L, M, D as coded) for each; a visit that fails ends the
    // block with its failure.
    template <class Visit>
#if defined(__x86_64__) && !defined(__clang__)
    // Also built for processors with BMI2 (2013 on), chosen when the program loads: the bit reader's
    // variable shifts become single instructions, and decoding runs about a fifth faster. Clang cannot
    // build several versions of a template, so its build has the default one only.
    [[gnu::target_clones("default", "bmi2")]]
#endif
    Failure
    forEachTriple(const unsigned char* block, Visit&& visit)
    {
        const unsigned char* payload = block + m_size - m_header.lmdPayloadBytes;
        // The payload starts with 8 zero bytes that a valid stream never reaches.
        if (m_header.lmdPayloadBytes < (m_header.lmdBits == 0 ? 7u : 8u))
            return "its command stream is too short";
        BackwardBitReader bits;
        if (!bits.start(payload, m_header.lmdPayloadBytes, m_header.lmdBits))
            return "its command stream has stray padding bits";
        std::uint32_t l = m_header.lState, m = m_header.mState, d = m_header.dState;
        if (l >= lStateCount || m >= mStateCount || d >= dStateCount)
            return "its initial command states are out of range";
        for (std::uint32_t i = 0; i < m_header.matchCount; ++i) {
            bits.refill();
            const std::uint32_t literalLength = decodeValue(m_l[l], l, bits);
            const std::uint32_t matchLength = decodeValue(m_m[m], m, bits);
            const std::uint32_t distance = decodeValue(m_d[d], d, bits);
            if (bits.exhausted())
                return "its command stream is shorter than its header says";
            if (Failure failure = visit(literalLength, matchLength, distance))
                return failure;
        }
        if (m_header.matchCount > 0
            && (static_cast<int>(l) >= m_lAssigned || static_cast<int>(m) >= m_mAssigned
                || static_cast<int>(d) >= m_dAssigned))
            return "its command stream reaches an unused state";
        return ok;
    }

private:
    static std::uint32_t decodeValue(
        const ValueDecoderEntry& entry, std::uint32_t& state, BackwardBitReader& bits)
    {
        const auto read = static_cast<std::uint32_t>(bits.read(entry.totalBits));
        const std::uint32_t stateBits = read >> entry.extraBits;
        state = entry.nextBase + stateBits;
        return entry.valueBase + read - (stateBits << entry.extraBits);
    }

    Failure buildTables()
    {
        m_literalAssigned = buildLiteralDecoder(m_header.literalFrequencies, m_literalTable);
        m_lAssigned = buildValueDecoder(m_header.lFrequencies, lExtraBits, lBaseValue, m_l);
        m_mAssigned = buildValueDecoder(m_header.mFrequencies, mExtraBits, mBaseValue, m_m);
        m_dAssigned = buildValueDecoder(m_header.dFrequencies, dExtraBits, dBaseValue, m_d);
        if (m_literalAssigned < 0 || m_lAssigned < 0 || m_mAssigned < 0 || m_dAssigned < 0)
            return "its frequencies add up to more states than a table has";
        return ok;
    }

#if defined(__x86_64__)
    [[gnu::target_clones("default", "bmi2")]] // as forEachTriple
#endif
    Failure
    decodeLiterals(const unsigned char* payload)
    {
        BackwardBitReader bits;
        if (!bits.start(payload, m_header.literalPayloadBytes, m_header.literalBits))
            return "its literal stream has stray padding bits";
        std::array<std::uint32_t, 4> states {};
        for (int i = 0; i < 4; ++i) {
            states[i] = m_header.literalStates[i];
            if (states[i] >= literalStateCount)
                return "its initial literal states are out of range";
        }
        // Literals come in groups of four, one state each; a count that is not a multiple of four still
        // decodes whole groups. The states live in locals so that they stay in registers.
        auto [s0, s1, s2, s3] = states;
        const auto step = [&](std::uint32_t& state, unsigned char& literal) {
            const LiteralDecoderEntry entry = m_literalTable[state];
            literal = entry.symbol;
            state = entry.nextBase + static_cast<std::uint32_t>(bits.read(entry.bits));
        };
        const std::uint32_t groups = (m_header.literalCount + 3) / 4;
        for (unsigned char *literal = m_literals.data(), *end = literal + 4 * groups; literal != end;
             literal += 4) {
            bits.refill();
            step(s0, literal[0]);
            step(s1, literal[1]);
            step(s2, literal[2]);
            step(s3, literal[3]);
        }
        states = { s0, s1, s2, s3 };
        if (bits.exhausted())
            return "its literal stream is shorter than its header says";
        for (const std::uint32_t state : states) {
            if (groups > 0 && static_cast<int>(state) >= m_literalAssigned)
                return "its literal stream reaches an unused state";
        }
        return ok;
    }

    BlockHeader m_header;
    std::size_t m_size = 0;
    std::array<LiteralDecoderEntry, literalStateCount> m_literalTable {};
    std::array<ValueDecoderEntry, lStateCount> m_l {};
    std::array<ValueDecoderEntry, mStateCount> m_m {};
    std::array<ValueDecoderEntry, dStateCount> m_d {};
    int m_literalAssigned = 0, m_lAssigned = 0, m_mAssigned = 0, m_dAssigned = 0;
    std::array<unsigned char, literalLimit + slack> m_literals {};
};

// Decodes a whole stream into one growing buffer, since matches may reach into earlier blocks.
class StreamDecoder {
public:
    StreamDecoder(std::string_view stream, std::size_t limit)
        : m_input(reinterpret_cast<const unsigned char*>(stream.data()))
        , m_inputSize(stream.size())
        , m_limit(limit)
    {
    }

    Result<std::string> run()
    {
        if (std::optional<Error> damage = decodeBlocks())
            return failure(*std::move(damage));
        return takeOutput();
    }

    // What the whole blocks before any damage decode to, and the damage.
    Salvaged salvage()
    {
        std::optional<Error> damage = decodeBlocks();
        return { takeOutput(), std::move(damage) };
    }

private:
    std::string takeOutput()
    {
        m_output.resize(m_outputSize);
        return std::move(m_output);
    }

    // Decodes block after block up to the end marker; the first failure ends it.
    std::optional<Error> decodeBlocks()
    {
        const std::uint64_t stated = statedSize();
        if (stated > m_limit)
            return tooLarge();
        // A damaged stream may state any size: up to 32 times the stream's is taken on trust, the rest
        // grows as it comes.
        m_output.reserve(static_cast<std::size_t>(
            std::min<std::uint64_t>(stated + slack, std::uint64_t { m_inputSize } * 32)));
        for (;;) {
            const std::size_t available = m_inputSize - m_position;
            if (available < 4)
                return Error::invalidData(m_position == 0
                        ? "not an LZFSE stream: it is too short"
                        : "LZFSE stream is cut short: its end marker is missing");
            const std::uint32_t magic = load32(m_input + m_position);
            if (magic == endMagic)
                break;
            Failure failed;
            if (magic == rawMagic)
                failed = rawBlock(available);
            else if (magic == lzvnMagic)
                failed = lzvnBlock(available);
            else if (magic == v1Magic || magic == v2Magic)
                failed = entropyBlock(available);
            else if (m_position == 0)
                return Error::invalidData("not an LZFSE stream: it does not start with a block marker");
            else
                failed = "its marker is unknown";
            if (failed == tooLargeBlock)
                return tooLarge();
            if (failed)
                return Error::invalidData("damaged LZFSE stream: the block at byte "
                    + std::to_string(m_position) + " is invalid: " + failed);
        }
        return std::nullopt;
    }

    static constexpr Failure tooLargeBlock = "it makes more bytes than the limit";

    [[nodiscard]] Error tooLarge() const
    {
        return Error::invalidData(
            "LZFSE stream is too large: it decodes to more than " + std::to_string(m_limit) + " bytes");
    }

    // The output size the block headers state, as far as they can be followed.
    [[nodiscard]] std::uint64_t statedSize() const
    {
        std::uint64_t total = 0;
        for (std::size_t position = 0; m_inputSize - position >= v2FixedHeaderSize;) {
            const unsigned char* block = m_input + position;
            const std::uint32_t magic = load32(block);
            std::uint64_t blockSize = 0;
            if (magic == rawMagic)
                blockSize = 8 + std::uint64_t { load32(block + 4) };
            else if (magic == lzvnMagic)
                blockSize = 12 + std::uint64_t { load32(block + 8) };
            else if (magic == v1Magic)
                blockSize = v1HeaderSize + std::uint64_t { load32(block + 20) } + load32(block + 24);
            else if (magic == v2Magic)
                blockSize = std::uint64_t { load32(block + 24) } + field(load64(block + 8), 20, 20)
                    + field(load64(block + 16), 40, 20);
            if (blockSize < 8) // no block is this small: unknown or damaged
                break;
            total += load32(block + 4);
            position += std::min<std::uint64_t>(blockSize, m_inputSize - position);
        }
        return total;
    }

    // Makes room for `bytes` more output (plus slack) and returns where they go; nothing when that would
    // pass the limit.
    unsigned char* grow(std::size_t bytes)
    {
        if (bytes > m_limit - m_outputSize)
            return nullptr;
        m_output.resize(m_outputSize + bytes + slack);
        return reinterpret_cast<unsigned char*>(m_output.data());
    }

    Failure rawBlock(std::size_t available)
    {
        if (available < 8)
            return "its header is cut short";
        const std::uint32_t size = load32(m_input + m_position + 4);
        if (size > available - 8)
            return "it is cut short";
        unsigned char* output = grow(size);
        if (!output)
            return tooLargeBlock;
        if (size > 0)
            std::memcpy(output + m_outputSize, m_input + m_position + 8, size);
        m_outputSize += size;
        m_position += 8 + std::size_t { size };
        return ok;
    }

    Failure entropyBlock(std::size_t available)
    {
        const unsigned char* block = m_input + m_position;
        // Its tables and literals take about 50 KB, which small streams without such blocks never need.
        if (!m_reader)
            m_reader = std::make_unique<EntropyBlockReader>();
        EntropyBlockReader& reader = *m_reader;
        if (Failure failure = reader.open(block, available))
            return failure;
        const BlockHeader& header = reader.header();
        unsigned char* output = grow(header.rawBytes);
        if (!output)
            return tooLargeBlock;
        const std::size_t blockEnd = m_outputSize + header.rawBytes;
        const unsigned char* literals = reader.literals();
        std::uint32_t literalsLeft = header.literalCount;
        std::uint32_t previousDistance = 0;
        std::size_t position = m_outputSize;

        Failure failed
            = reader.forEachTriple(block, [&](std::uint32_t l, std::uint32_t m, std::uint32_t d) -> Failure {
                  if (d != 0)
                      previousDistance = d;
                  else if (previousDistance == 0)
                      return "its first command repeats a distance it does not have";
                  if (l > literalsLeft)
                      return "its commands use more literals than it holds";
                  if (std::uint64_t { l } + m > blockEnd - position)
                      return "its commands make more bytes than it states";
                  if (previousDistance > position + l)
                      return "a match reaches before the start of the output";
                  copyWide(output + position, literals, l);
                  literals += l;
                  literalsLeft -= l;
                  position += l;
                  copyMatch(output + position, previousDistance, m);
                  position += m;
                  return ok;
              });
        if (failed)
            return failed;
        if (position != blockEnd)
            return "its commands make fewer bytes than it states";
        m_outputSize = blockEnd;
        m_position += reader.size();
        return ok;
    }

    Failure lzvnBlock(std::size_t available);

    const unsigned char* m_input;
    std::size_t m_inputSize;
    std::size_t m_position = 0;
    std::string m_output;
    std::size_t m_outputSize = 0;
    std::size_t m_limit;
    std::unique_ptr<EntropyBlockReader> m_reader;
};

// One LZVN opcode, decoded.
struct Opcode {
    std::size_t size = 1; // opcode bytes, before the literals
    std::uint32_t literals = 0;
    std::uint32_t match = 0;
    std::uint32_t distance = 0; // 0: keeps the current distance
};

// Decodes the opcode at `p` (`left` bytes remain in the payload, at least 1).
Failure readOpcode(const unsigned char* p, std::size_t left, Opcode& op)
{
    const unsigned byte = p[0];
    const auto need = [&](std::size_t size) -> Failure {
        op.size = size;
        if (left < size)
            return "an LZVN opcode is cut short";
        return ok;
    };
    if (byte >= 0xE0) {
        if (byte == 0xE0 || byte == 0xF0) { // large literal or large match
            if (Failure failure = need(2))
                return failure;
            (byte == 0xE0 ? op.literals : op.match) = p[1] + 16u;
        } else {
            (byte < 0xF0 ? op.literals : op.match) = byte & 0xF;
        }
        return ok;
    }
    if (byte >= 0xA0 && byte < 0xC0) { // medium distance
        if (Failure failure = need(3))
            return failure;
        const std::uint32_t word = load16(p + 1);
        op.literals = (byte >> 3) & 3;
        op.match = ((((byte & 7) << 2) | (word & 3)) + 3);
        op.distance = word >> 2;
        return op.distance == 0 ? "an LZVN opcode has distance 0" : ok;
    }
    if ((byte >= 0x70 && byte < 0x80) || (byte >= 0xD0 && byte < 0xE0))
        return "an LZVN opcode is undefined";
    op.literals = byte >> 6;
    op.match = ((byte >> 3) & 7) + 3;
    switch (byte & 7) {
    case 6: // previous distance; with no literals the byte is no such opcode
        return op.literals == 0 ? "an LZVN opcode is undefined" : ok;
    case 7:
        if (Failure failure = need(3))
            return failure;
        op.distance = load16(p + 1);
        break;
    default:
        if (Failure failure = need(2))
            return failure;
        op.distance = ((byte & 7u) << 8) | p[1];
    }
    return op.distance == 0 ? "an LZVN opcode has distance 0" : ok;
}

Failure StreamDecoder::lzvnBlock(std::size_t available)
{
    if (available < 12)
        return "its header is cut short";
    const std::uint32_t rawBytes = load32(m_input + m_position + 4);
    const std::uint32_t payloadBytes = load32(m_input + m_position + 8);
    if (payloadBytes > available - 12)
        return "it is cut short";
    if (rawBytes > payloadBytes * lzvnMaxExpansion)
        return "its opcodes cannot make the size it states";
    unsigned char* output = grow(rawBytes);
    if (!output)
        return tooLargeBlock;
    const std::size_t blockEnd = m_outputSize + rawBytes;
    std::size_t position = m_outputSize;
    const unsigned char* p = m_input + m_position + 12;
    const unsigned char* const end = p + payloadBytes;
    std::uint32_t distance = 0;

    for (;;) {
        if (p == end)
            return "its opcodes end without the end opcode";
        if (*p == 0x06) { // end of stream: eight bytes, exactly at the end of the payload
            if (end - p != 8)
                return "its end opcode is not at the end of the block";
            break;
        }
        if (*p == 0x0E || *p == 0x16) {
            ++p;
            continue;
        }
        Opcode op;
        if (Failure failure = readOpcode(p, static_cast<std::size_t>(end - p), op))
            return failure;
        if (op.literals > static_cast<std::size_t>(end - p) - op.size)
            return "an LZVN opcode's literals are cut short";
        if (std::uint64_t { op.literals } + op.match > blockEnd - position)
            return "its opcodes make more bytes than it states";
        if (op.distance != 0)
            distance = op.distance;
        std::memcpy(output + position, p + op.size, op.literals);
        position += op.literals;
        p += op.size + op.literals;
        if (op.match == 0)
            continue;
        if (distance == 0)
            return "an LZVN match has no distance";
        if (distance > position)
            return "a match reaches before the start of the output";
        copyMatch(output + position, distance, op.match);
        position += op.match;
    }
    if (position != blockEnd)
        return "its opcodes make fewer bytes than it states";
    m_outputSize = blockEnd;
    m_position += 12 + std::size_t { payloadBytes };
    return ok;
}

} // namespace

Result<std::string> decode(std::string_view stream, std::size_t limit)
{
    return StreamDecoder(stream, limit).run();
}

Salvaged decodeSalvaging(std::string_view stream, std::size_t limit)
{
    return StreamDecoder(stream, limit).salvage();
}

Result<BlockContents> readBlockContents(std::string_view block)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
    const auto reader = std::make_unique<EntropyBlockReader>();
    Failure failed = block.size() < 4 || (load32(bytes) != v1Magic && load32(bytes) != v2Magic)
        ? "it is not an entropy-coded block"
        : reader->open(bytes, block.size());
    BlockContents contents;
    if (!failed) {
        contents.literals.assign(
            reinterpret_cast<const char*>(reader->literals()), reader->header().literalCount);
        failed
            = reader->forEachTriple(bytes, [&](std::uint32_t l, std::uint32_t m, std::uint32_t d) -> Failure {
                  contents.triples.push_back({ l, m, d });
                  return ok;
              });
    }
    if (failed)
        return failure(Error::invalidData(std::string("invalid LZFSE block: ") + failed));
    return contents;
}

} // namespace spacehound::Lzfse
