// Encoding LZFSE streams: a hash-chain match finder that feeds entropy-coded blocks, an LZVN encoder for
// small inputs, and stored blocks when neither makes the data smaller.
#include <algorithm>
#include <bit>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Persistence/Lzfse.hpp"
#include "Persistence/LzfseEntropy.hpp"

namespace spacehound::Lzfse {
namespace {

// Below this size a stream is stored as is; below `lzfseThreshold` it is coded with LZVN.
constexpr std::size_t rawThreshold = 8;
constexpr std::size_t lzfseThreshold = 4096;

// What our encoder puts into one entropy-coded block (below the decoder's limits, leaving room for the
// literal padding).
constexpr std::size_t blockMatchCap = 9992;
constexpr std::size_t blockLiteralCap = 39984;

// The match finder works on pieces of at most this size, so that positions fit in 32 bits.
constexpr std::size_t segmentSize = std::size_t { 1 } << 30;

// Matches at least this long are taken at once instead of waiting for a longer one at the next position.
constexpr std::uint32_t goodMatchLength = 16;

void appendStoredStream(std::string& out, std::string_view input)
{
    // A stored block's size is 32 bits; larger input takes several.
    do {
        const std::size_t size = std::min<std::size_t>(input.size(), 0x7FFFFFFF);
        appendLittleEndian(out, rawMagic, 4);
        appendLittleEndian(out, size, 4);
        out.append(input.substr(0, size));
        input.remove_prefix(size);
    } while (!input.empty());
    appendLittleEndian(out, endMagic, 4);
}

// Bytes shared by the two sequences, reading forwards from `a` and `b` (b after a) up to `end`.
inline std::size_t commonLength(const unsigned char* a, const unsigned char* b, const unsigned char* end)
{
    const unsigned char* start = b;
    while (b + 8 <= end) {
        const std::uint64_t difference = load64(a) ^ load64(b);
        if (difference != 0)
            return static_cast<std::size_t>(b - start)
                + static_cast<std::size_t>(std::countr_zero(difference) / 8);
        a += 8;
        b += 8;
    }
    while (b < end && *a == *b) {
        ++a;
        ++b;
    }
    return static_cast<std::size_t>(b - start);
}

// ---- Entropy-coded blocks ----

template <std::size_t N>
std::array<std::uint16_t, N> normalized(const std::array<std::uint32_t, N>& counts, int stateCount)
{
    std::array<std::uint16_t, N> frequencies {};
    normalizeFrequencies(counts, stateCount, frequencies);
    return frequencies;
}

template <std::size_t N>
std::array<EncoderEntry, N> encoderFor(const std::array<std::uint16_t, N>& frequencies, int stateCount)
{
    std::array<EncoderEntry, N> table {};
    buildEncoder(frequencies, stateCount, table);
    return table;
}

// The most bits one literal, one (L, M, D) command and one frequency code take: a state's bits are at
// most the log2 of the state count, plus a value's extra bits.
constexpr std::size_t literalBitsBound = 10;
constexpr std::size_t commandBitsBound = (6 + 8) + (6 + 11) + (8 + 15);
constexpr std::size_t frequencyCodeBitsBound = 14;

void appendFrequencyCode(ForwardBitWriter& writer, std::uint32_t value)
{
    if (value < 2)
        writer.write(value << 1, 2);
    else if (value < 4)
        writer.write(((value - 2) << 2) | 0b01, 3);
    else if (value < 8)
        writer.write(((value - 4) << 3) | 0b011, 5);
    else if (value < 24)
        writer.write(((value - 8) << 4) | 0b0111, 8);
    else
        writer.write(((value - 24) << 4) | 0b1111, 14);
    writer.flush();
}

struct LiteralStream {
    explicit LiteralStream(std::size_t literalCount)
        : writer(literalCount * literalBitsBound)
    {
    }

    ForwardBitWriter writer;
    std::int32_t bits = 0;
    std::array<std::uint32_t, 4> states {};
};

// Codes the literals, padded with zero bytes to a multiple of four, last to first with four interleaved
// states, so that the decoder reads them in order.
LiteralStream encodeLiterals(
    std::string_view literals, const std::array<std::uint16_t, literalSymbolCount>& frequencies)
{
    const auto table = encoderFor(frequencies, literalStateCount);
    const std::size_t padded = (literals.size() + 3) & ~std::size_t { 3 };
    LiteralStream stream(padded);
    ForwardBitWriter& writer = stream.writer;
    // Four plain variables, not a structured binding: C++20 lets a lambda capture one, but Clang before 16
    // does not.
    std::uint32_t s0 = stream.states[0], s1 = stream.states[1], s2 = stream.states[2], s3 = stream.states[3];
    const auto group = [&](const unsigned char* bytes) {
        encodeSymbol<literalStateCount>(s3, table[bytes[3]], writer);
        encodeSymbol<literalStateCount>(s2, table[bytes[2]], writer);
        encodeSymbol<literalStateCount>(s1, table[bytes[1]], writer);
        encodeSymbol<literalStateCount>(s0, table[bytes[0]], writer);
        writer.flush();
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(literals.data());
    std::size_t i = padded;
    if (padded != literals.size()) {
        std::array<unsigned char, 4> last {};
        std::memcpy(last.data(), bytes + padded - 4, literals.size() - (padded - 4));
        group(last.data());
        i -= 4;
    }
    for (; i >= 4; i -= 4)
        group(bytes + i - 4);
    stream.states = { s0, s1, s2, s3 };
    stream.bits = writer.finish();
    return stream;
}

// The symbols of a block's triples, and whether each repeats the previous distance (coded as 0).
struct CommandSymbols {
    struct Symbols {
        std::uint8_t l, m, d;
        bool repeat;
    };
    std::vector<Symbols> symbols;
    std::array<std::uint32_t, lSymbolCount> lCounts {};
    std::array<std::uint32_t, mSymbolCount> mCounts {};
    std::array<std::uint32_t, dSymbolCount> dCounts {};
};

CommandSymbols commandSymbols(const std::vector<Triple>& triples)
{
    CommandSymbols result;
    result.symbols.reserve(triples.size());
    std::uint32_t previous = 0;
    for (const Triple& t : triples) {
        const bool repeat = t.distance == previous;
        previous = t.distance;
        const int l = lSymbolFor(t.literalLength);
        const int m = mSymbolFor(t.matchLength);
        const int d = dSymbolFor(repeat ? 0 : t.distance);
        ++result.lCounts[l];
        ++result.mCounts[m];
        ++result.dCounts[d];
        result.symbols.push_back({ static_cast<std::uint8_t>(l), static_cast<std::uint8_t>(m),
            static_cast<std::uint8_t>(d), repeat });
    }
    return result;
}

struct CommandStream {
    explicit CommandStream(std::size_t tripleCount)
        : writer(tripleCount * commandBitsBound)
    {
    }

    ForwardBitWriter writer;
    std::int32_t bits = 0;
    std::uint32_t l = 0, m = 0, d = 0;
};

// Codes the triples last to first; per triple D, then M, then L, each as extra bits then symbol. The
// payload starts with 8 zero bytes (written by the caller), which the decoder never reaches.
CommandStream encodeCommands(
    const std::vector<Triple>& triples, const CommandSymbols& symbols, const BlockHeader& header)
{
    const auto lTable = encoderFor(header.lFrequencies, lStateCount);
    const auto mTable = encoderFor(header.mFrequencies, mStateCount);
    const auto dTable = encoderFor(header.dFrequencies, dStateCount);
    CommandStream stream(triples.size());
    ForwardBitWriter& writer = stream.writer;
    std::uint32_t lState = 0, mState = 0, dState = 0;
    for (std::size_t i = triples.size(); i-- > 0;) {
        const Triple& t = triples[i];
        const auto [l, m, d, repeat] = symbols.symbols[i];
        writer.write((repeat ? 0 : t.distance) - dBaseValue[d], dExtraBits[d]);
        encodeSymbol<dStateCount>(dState, dTable[d], writer);
        writer.write(t.matchLength - mBaseValue[m], mExtraBits[m]);
        encodeSymbol<mStateCount>(mState, mTable[m], writer);
        writer.write(t.literalLength - lBaseValue[l], lExtraBits[l]);
        encodeSymbol<lStateCount>(lState, lTable[l], writer);
        writer.flush();
    }
    stream.l = lState;
    stream.m = mState;
    stream.d = dState;
    stream.bits = writer.finish();
    return stream;
}

std::string frequencyCodes(const BlockHeader& header)
{
    ForwardBitWriter writer(
        (lSymbolCount + mSymbolCount + dSymbolCount + literalSymbolCount) * frequencyCodeBitsBound);
    for (const auto value : header.lFrequencies)
        appendFrequencyCode(writer, value);
    for (const auto value : header.mFrequencies)
        appendFrequencyCode(writer, value);
    for (const auto value : header.dFrequencies)
        appendFrequencyCode(writer, value);
    for (const auto value : header.literalFrequencies)
        appendFrequencyCode(writer, value);
    (void)writer.finish();
    return std::string(writer.bytes());
}

void appendV2Header(std::string& out, const BlockHeader& header, const std::string& codes)
{
    const auto field = [](std::uint64_t value, int first) { return value << first; };
    const std::uint64_t w0 = field(header.literalCount, 0) | field(header.literalPayloadBytes, 20)
        | field(header.matchCount, 40) | field(static_cast<std::uint64_t>(header.literalBits + 7), 60);
    const std::uint64_t w1 = field(header.literalStates[0], 0) | field(header.literalStates[1], 10)
        | field(header.literalStates[2], 20) | field(header.literalStates[3], 30)
        | field(header.lmdPayloadBytes, 40) | field(static_cast<std::uint64_t>(header.lmdBits + 7), 60);
    const std::uint64_t w2 = field(v2FixedHeaderSize + codes.size(), 0) | field(header.lState, 32)
        | field(header.mState, 42) | field(header.dState, 52);
    appendLittleEndian(out, v2Magic, 4);
    appendLittleEndian(out, header.rawBytes, 4);
    appendLittleEndian(out, w0, 8);
    appendLittleEndian(out, w1, 8);
    appendLittleEndian(out, w2, 8);
    out += codes;
}

// ---- Match finding ----

struct Match {
    std::size_t start = 0;
    std::size_t length = 0; // 0: no match
    std::uint32_t distance = 0;

    [[nodiscard]] std::size_t end() const { return start + length; }
};

// Collects triples into entropy-coded blocks and writes each block when it is full.
class BlockWriter {
public:
    explicit BlockWriter(std::string& out)
        : m_out(out)
    {
    }

    // Emits the literals from `literals` up to `matchStart`, then the match; long runs become several
    // triples. A literal-only triple repeats the last distance, which codes cheaply.
    void emit(const unsigned char* literals, std::size_t literalLength, std::size_t matchLength,
        std::uint32_t distance)
    {
        while (literalLength > maxLiteralLength) {
            add(literals, maxLiteralLength, 0, m_lastDistance);
            literals += maxLiteralLength;
            literalLength -= maxLiteralLength;
        }
        if (matchLength == 0) {
            if (literalLength > 0)
                add(literals, static_cast<std::uint32_t>(literalLength), 0, m_lastDistance);
            return;
        }
        std::uint32_t first = static_cast<std::uint32_t>(std::min<std::size_t>(matchLength, maxMatchLength));
        add(literals, static_cast<std::uint32_t>(literalLength), first, distance);
        for (matchLength -= first; matchLength > 0; matchLength -= first) {
            first = static_cast<std::uint32_t>(std::min<std::size_t>(matchLength, maxMatchLength));
            add(nullptr, 0, first, distance);
        }
        m_lastDistance = distance;
    }

    void flush()
    {
        if (m_triples.empty())
            return;
        appendBlock(m_out, { m_literals.data(), m_literalCount }, m_triples);
        m_literalCount = 0;
        m_triples.clear();
    }

private:
    void add(const unsigned char* literals, std::uint32_t literalLength, std::uint32_t matchLength,
        std::uint32_t distance)
    {
        if (m_triples.size() == blockMatchCap || m_literalCount + literalLength > blockLiteralCap)
            flush();
        if (literalLength > 0)
            std::memcpy(m_literals.data() + m_literalCount, literals, literalLength);
        m_literalCount += literalLength;
        m_triples.push_back({ literalLength, matchLength, distance });
    }

    std::string& m_out;
    // A block's literals, gathered in place: appending to a string costs a call per command.
    std::string m_literals = std::string(blockLiteralCap, '\0');
    std::size_t m_literalCount = 0;
    std::vector<Triple> m_triples;
    std::uint32_t m_lastDistance = 1;
};

// Finds matches in one piece of the input with a hash table of the last four positions per 4-byte
// value, and hands them to the block writer. A short match waits one position for a longer one.
class MatchFinder {
public:
    MatchFinder(const unsigned char* input, std::size_t size, BlockWriter& writer)
        : m_input(input)
        , m_size(size)
        , m_writer(writer)
        , m_table(std::size_t { 1 } << hashBits)
    {
    }

    void run()
    {
        const std::size_t searchEnd = m_size > 8 ? m_size - 8 : 0;
        Match pending;
        std::size_t position = 0;
        while (position < searchEnd) {
            if (pending.length > 0 && position >= pending.end()) {
                emit(pending);
                pending = {};
            }
            Match incoming = find(position);
            if (incoming.length == 0) {
                // Data that has not matched for a while is likely incompressible: look at it more sparsely.
                position += 1 + ((position - m_literalStart) >> skipShift);
                continue;
            }
            // The pending match seen again one position on needs no work: grown back it is the pending one
            // itself, which wins a tie.
            if (incoming.distance != pending.distance)
                extendBackwards(incoming);
            if (pending.length == 0 && incoming.length < goodMatchLength) {
                pending = incoming;
                ++position;
                continue;
            }
            // A long match wins at once; of two overlapping short ones the longer wins, the earlier on a tie.
            const Match& winner
                = incoming.length >= goodMatchLength || incoming.length > pending.length ? incoming : pending;
            emit(winner);
            remember(position + 1, std::min(winner.end(), searchEnd));
            position = winner.end();
            pending = {};
        }
        if (pending.length > 0)
            emit(pending);
        m_writer.emit(m_input + m_literalStart, m_size - m_literalStart, 0, 0);
    }

private:
    // 1,024 buckets, 32 KB, fit the processor's first-level cache; on our test data a larger table found
    // hardly better matches, as repeats in records lie close together, yet its cache misses slowed every
    // step.
    static constexpr int hashBits = 10;
    static constexpr int skipShift = 7;
    static constexpr std::int32_t emptyPosition = -static_cast<std::int32_t>(maxDistance) - 1;
    // The four latest positions whose 4-byte value hashes to the bucket, newest first, and those values:
    // half a cache line, checked all at once.
    struct alignas(32) Bucket {
        std::array<std::int32_t, 4> positions { emptyPosition, emptyPosition, emptyPosition, emptyPosition };
        std::array<std::uint32_t, 4> values {};
    };

    static std::uint32_t hash(std::uint32_t value) { return (value * 2654435761u) >> (32 - hashBits); }

#if defined(__SSE2__)
    static void insert(Bucket& bucket, std::size_t position, std::uint32_t value)
    {
        const auto shiftIn = [](std::uint32_t* lanes, std::uint32_t first) {
            auto* vector = reinterpret_cast<__m128i*>(lanes);
            _mm_store_si128(vector,
                _mm_or_si128(
                    _mm_slli_si128(_mm_load_si128(vector), 4), _mm_cvtsi32_si128(static_cast<int>(first))));
        };
        shiftIn(
            reinterpret_cast<std::uint32_t*>(bucket.positions.data()), static_cast<std::uint32_t>(position));
        shiftIn(bucket.values.data(), value);
    }

    // Bit i set: entry i holds `value` and lies within reach of `position`.
    static unsigned candidates(const Bucket& bucket, std::size_t position, std::uint32_t value)
    {
        const __m128i positions = _mm_load_si128(reinterpret_cast<const __m128i*>(bucket.positions.data()));
        const __m128i values = _mm_load_si128(reinterpret_cast<const __m128i*>(bucket.values.data()));
        const __m128i same = _mm_cmpeq_epi32(values, _mm_set1_epi32(static_cast<int>(value)));
        const __m128i near
            = _mm_cmpgt_epi32(positions, _mm_set1_epi32(static_cast<int>(position) + emptyPosition));
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(same, near))));
    }
#else
    static void insert(Bucket& bucket, std::size_t position, std::uint32_t value)
    {
        for (std::size_t i = 3; i > 0; --i) {
            bucket.positions[i] = bucket.positions[i - 1];
            bucket.values[i] = bucket.values[i - 1];
        }
        bucket.positions[0] = static_cast<std::int32_t>(position);
        bucket.values[0] = value;
    }

    static unsigned candidates(const Bucket& bucket, std::size_t position, std::uint32_t value)
    {
        unsigned mask = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const bool near = bucket.positions[i] > static_cast<std::int32_t>(position) + emptyPosition;
            mask |= static_cast<unsigned>(bucket.values[i] == value && near) << i;
        }
        return mask;
    }
#endif

    // Adds positions a match skipped over, so that later matches can start inside it: those next to its
    // ends, where the next match most often starts or ends, and every fourth in between, which on our test
    // data finds as good matches at a fraction of the cost.
    void remember(std::size_t from, std::size_t to)
    {
        constexpr std::size_t edge = 2;
        constexpr std::size_t step = 4;
        const auto add = [&](std::size_t p) {
            const std::uint32_t value = load32(m_input + p);
            insert(m_table[hash(value)], p, value);
        };
        if (to <= from + 2 * edge) {
            for (std::size_t p = from; p < to; ++p)
                add(p);
            return;
        }
        add(from);
        add(from + 1);
        for (std::size_t p = from + edge; p < to - edge; p += step)
            add(p);
        add(to - 2);
        add(to - 1);
    }

    Match find(std::size_t position)
    {
        const std::uint32_t value = load32(m_input + position);
        Bucket& bucket = m_table[hash(value)];
        std::size_t bestLength = 0;
        std::uint32_t bestDistance = 0;
        for (unsigned mask = candidates(bucket, position, value); mask != 0; mask &= mask - 1) {
            const auto lane = static_cast<std::size_t>(std::countr_zero(mask));
            const auto candidate = static_cast<std::size_t>(bucket.positions[lane]);
            // Only a candidate that also matches the byte where the best one ends can be longer.
            const std::size_t end = position + bestLength;
            if (bestLength > 0 && (end >= m_size || m_input[candidate + bestLength] != m_input[end]))
                continue;
            const std::size_t length
                = 4 + commonLength(m_input + candidate + 4, m_input + position + 4, m_input + m_size);
            if (length > bestLength) {
                bestLength = length;
                bestDistance = static_cast<std::uint32_t>(position - candidate);
            }
        }
        insert(bucket, position, value);
        return { position, bestLength, bestDistance };
    }

    // Grows a match backwards over literals not yet emitted.
    void extendBackwards(Match& match) const
    {
        while (match.start > m_literalStart && match.start > match.distance
            && m_input[match.start - 1] == m_input[match.start - 1 - match.distance]) {
            --match.start;
            ++match.length;
        }
    }

    void emit(const Match& match)
    {
        m_writer.emit(m_input + m_literalStart, match.start - m_literalStart, match.length, match.distance);
        m_literalStart = match.end();
    }

    const unsigned char* m_input;
    std::size_t m_size;
    BlockWriter& m_writer;
    std::vector<Bucket> m_table;
    std::size_t m_literalStart = 0;
};

std::string entropyCodedStream(std::string_view input)
{
    // Room for what the stored form would take, the most that is kept, so the output never moves.
    std::string out;
    out.reserve(input.size() + 64);
    BlockWriter writer(out);
    const auto* bytes = reinterpret_cast<const unsigned char*>(input.data());
    for (std::size_t offset = 0; offset < input.size(); offset += segmentSize) {
        const std::size_t size = std::min(segmentSize, input.size() - offset);
        auto finder = std::make_unique<MatchFinder>(bytes + offset, size, writer);
        finder->run();
    }
    writer.flush();
    appendLittleEndian(out, endMagic, 4);
    return out;
}

// ---- LZVN ----

// Codes input of fewer than 4,096 bytes as LZVN opcodes: greedy matches of at least 3 bytes, preferring
// the previous distance, which costs the least to code.
class LzvnEncoder {
public:
    explicit LzvnEncoder(std::string_view input)
        : m_input(reinterpret_cast<const unsigned char*>(input.data()))
        , m_size(input.size())
    {
        m_table.fill(-1);
    }

    std::string run()
    {
        std::size_t position = 0;
        while (position + 4 <= m_size) {
            const Match match = find(position);
            if (match.length == 0) {
                ++position;
                continue;
            }
            emitLiterals(m_input + m_literalStart, match.start - m_literalStart, true);
            emitMatch(m_input + match.start - m_carried, match);
            for (std::size_t p = position + 1; p < match.end() && p + 4 <= m_size; ++p)
                m_table[hash(p)] = static_cast<std::int32_t>(p);
            position = match.end();
            m_literalStart = position;
        }
        emitLiterals(m_input + m_literalStart, m_size - m_literalStart, false);
        m_out += std::string("\x06\0\0\0\0\0\0\0", 8);
        return std::move(m_out);
    }

private:
    static constexpr int hashBits = 12;

    std::uint32_t hash(std::size_t position) const
    {
        return (load32(m_input + position) * 2654435761u) >> (32 - hashBits);
    }

    Match find(std::size_t position)
    {
        Match best;
        int bestScore = 0;
        const auto consider = [&](std::size_t distance, int cost) {
            if (distance == 0 || distance > position)
                return;
            const std::size_t length
                = commonLength(m_input + position - distance, m_input + position, m_input + m_size);
            const int score = static_cast<int>(length) - cost;
            if (length >= 3 && score > bestScore) {
                bestScore = score;
                best = { position, length, static_cast<std::uint32_t>(distance) };
            }
        };
        consider(m_distance, 1);
        const std::uint32_t h = hash(position);
        if (m_table[h] >= 0) {
            const std::size_t distance = position - static_cast<std::size_t>(m_table[h]);
            consider(distance, distance < 1536 ? 2 : 3);
        }
        m_table[h] = static_cast<std::int32_t>(position);
        return best;
    }

    // Writes literal opcodes. Before a match up to three literals are left over (`m_carried`) to ride in
    // the match's own opcode.
    void emitLiterals(const unsigned char* literals, std::size_t count, bool beforeMatch)
    {
        while (count > 15) {
            const std::size_t chunk = std::min<std::size_t>(count, 271);
            m_out += '\xE0';
            m_out += static_cast<char>(chunk - 16);
            m_out.append(reinterpret_cast<const char*>(literals), chunk);
            literals += chunk;
            count -= chunk;
        }
        if (count >= 4 || (!beforeMatch && count > 0)) {
            m_out += static_cast<char>(0xE0 | count);
            m_out.append(reinterpret_cast<const char*>(literals), count);
            count = 0;
        }
        m_carried = count;
    }

    void emitMatch(const unsigned char* literals, const Match& match)
    {
        const auto l = static_cast<std::uint32_t>(m_carried);
        std::size_t m = match.length;
        const std::uint32_t d = match.distance;
        const auto carriedLiterals = [&] { m_out.append(reinterpret_cast<const char*>(literals), l); };
        if (d == m_distance && l == 0) {
            // The whole match goes into match-only opcodes below.
        } else {
            const auto first = static_cast<std::uint32_t>(std::min<std::size_t>(m, 10 - 2 * l));
            if (d == m_distance) {
                m_out += static_cast<char>((l << 6) | ((first - 3) << 3) | 6);
                m -= first;
            } else if (d < 1536) {
                m_out += static_cast<char>((l << 6) | ((first - 3) << 3) | (d >> 8));
                m_out += static_cast<char>(d & 0xFF);
                m -= first;
            } else if (d >= 16384 || m <= first || m > 34) {
                m_out += static_cast<char>((l << 6) | ((first - 3) << 3) | 7);
                appendLittleEndian(m_out, d, 2);
                m -= first;
            } else {
                const auto whole = static_cast<std::uint32_t>(m - 3);
                m_out += static_cast<char>(0xA0 | (l << 3) | (whole >> 2));
                appendLittleEndian(m_out, (d << 2) | (whole & 3), 2);
                m = 0;
            }
            carriedLiterals();
        }
        for (; m > 15; m -= std::min<std::size_t>(m, 271)) {
            m_out += '\xF0';
            m_out += static_cast<char>(std::min<std::size_t>(m, 271) - 16);
        }
        if (m > 0)
            m_out += static_cast<char>(0xF0 | m);
        m_distance = d;
    }

    const unsigned char* m_input;
    std::size_t m_size;
    std::array<std::int32_t, std::size_t { 1 } << hashBits> m_table {};
    std::size_t m_literalStart = 0;
    std::size_t m_carried = 0;
    std::uint32_t m_distance = 0;
    std::string m_out;
};

} // namespace

void appendBlock(std::string& out, std::string_view literals, const std::vector<Triple>& triples)
{
    std::size_t literalLength = 0;
    std::uint32_t rawBytes = 0;
    for (const Triple& t : triples) {
        literalLength += t.literalLength;
        rawBytes += t.literalLength + t.matchLength;
    }
    literals = literals.substr(0, literalLength);
    const std::size_t padded = (literalLength + 3) & ~std::size_t { 3 };

    std::array<std::uint32_t, literalSymbolCount> literalCounts {};
    for (const char c : literals)
        ++literalCounts[static_cast<unsigned char>(c)];
    literalCounts[0] += static_cast<std::uint32_t>(padded - literalLength);
    const CommandSymbols symbols = commandSymbols(triples);

    BlockHeader header;
    header.rawBytes = rawBytes;
    header.literalCount = static_cast<std::uint32_t>(padded);
    header.matchCount = static_cast<std::uint32_t>(triples.size());
    header.literalFrequencies = normalized(literalCounts, literalStateCount);
    header.lFrequencies = normalized(symbols.lCounts, lStateCount);
    header.mFrequencies = normalized(symbols.mCounts, mStateCount);
    header.dFrequencies = normalized(symbols.dCounts, dStateCount);

    const LiteralStream literalStream = encodeLiterals(literals, header.literalFrequencies);
    const CommandStream commandStream = encodeCommands(triples, symbols, header);
    constexpr std::size_t commandPrefix = 8;
    header.literalPayloadBytes = static_cast<std::uint32_t>(literalStream.writer.bytes().size());
    header.literalBits = literalStream.bits;
    for (int i = 0; i < 4; ++i)
        header.literalStates[i] = static_cast<std::uint16_t>(literalStream.states[i]);
    header.lmdPayloadBytes = static_cast<std::uint32_t>(commandPrefix + commandStream.writer.bytes().size());
    header.lmdBits = commandStream.bits;
    header.lState = static_cast<std::uint16_t>(commandStream.l);
    header.mState = static_cast<std::uint16_t>(commandStream.m);
    header.dState = static_cast<std::uint16_t>(commandStream.d);

    appendV2Header(out, header, frequencyCodes(header));
    out += literalStream.writer.bytes();
    out.append(commandPrefix, '\0');
    out += commandStream.writer.bytes();
}

std::string encode(std::string_view input)
{
    std::string stored;
    if (input.size() < rawThreshold) {
        appendStoredStream(stored, input);
        return stored;
    }
    std::string coded;
    if (input.size() < lzfseThreshold) {
        const std::string payload = LzvnEncoder(input).run();
        if (payload.size() >= input.size()) {
            appendStoredStream(stored, input);
            return stored;
        }
        appendLittleEndian(coded, lzvnMagic, 4);
        appendLittleEndian(coded, input.size(), 4);
        appendLittleEndian(coded, payload.size(), 4);
        coded += payload;
        appendLittleEndian(coded, endMagic, 4);
        return coded;
    }
    coded = entropyCodedStream(input);
    // Incompressible data grows a little under entropy coding; then the stored form is smaller.
    if (coded.size() > input.size() + 12) {
        appendStoredStream(stored, input);
        return stored;
    }
    return coded;
}

} // namespace spacehound::Lzfse
