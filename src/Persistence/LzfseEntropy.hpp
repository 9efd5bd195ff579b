#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "Persistence/LzfseFormat.hpp"

// The finite-state entropy coder of LZFSE blocks: frequency normalisation, the decoding and encoding
// tables, and the two bit streams (written forwards, read backwards).
namespace spacehound::Lzfse {

// Decoding a literal from state S: the byte is `symbol`, the next state `nextBase` + the next `bits` bits.
struct LiteralDecoderEntry {
    std::uint8_t bits = 0;
    std::uint8_t symbol = 0;
    std::uint16_t nextBase = 0;
};

// Decoding an L, M or D value from state S: read `totalBits` bits; their high part (above `extraBits`)
// moves the state to `nextBase` + it, their low `extraBits` bits are added to `valueBase`.
struct ValueDecoderEntry {
    std::uint8_t totalBits = 0;
    std::uint8_t extraBits = 0;
    std::uint16_t nextBase = 0;
    std::uint32_t valueBase = 0;
};

// Encoding one symbol from state S, one of N states: write the low (S + bitsOffset) / N bits of S, then
// move to nextBase + (S + N) >> bits (see encodeSymbol).
struct EncoderEntry {
    std::uint32_t bitsOffset = 0;
    std::int32_t nextBase = 0;
};

// Decoding tables are built from the header's frequencies: states go to symbols in contiguous runs in
// symbol order. The result is the number of states given out (the sum of the frequencies), or -1 when the
// frequencies ask for more states than the table has. States from that number up stay unassigned: they
// decode as zero values and never lead to an assigned state, so a stream that reaches one is caught by
// looking at the final states.
[[nodiscard]] int buildLiteralDecoder(std::span<const std::uint16_t, literalSymbolCount> frequencies,
    std::span<LiteralDecoderEntry, literalStateCount> table);
[[nodiscard]] int buildValueDecoder(std::span<const std::uint16_t> frequencies,
    std::span<const std::uint8_t> extraBits, std::span<const std::uint32_t> baseValues,
    std::span<ValueDecoderEntry> table);

// Frequencies summing to exactly `stateCount` (a power of two), every occurring symbol at least 1; a table
// with no occurrences gives every state to symbol 0.
void normalizeFrequencies(
    std::span<const std::uint32_t> counts, int stateCount, std::span<std::uint16_t> frequencies);

void buildEncoder(std::span<const std::uint16_t> frequencies, int stateCount, std::span<EncoderEntry> table);

// Bits written forwards; the decoder reads the last written bit first. `write` only gathers bits, `flush`
// moves the whole bytes gathered out: at most 56 bits may be written between two flushes.
class ForwardBitWriter {
public:
    // Room for `capacityBits` bits in all. The buffer is not cleared first: only bytes written are read.
    explicit ForwardBitWriter(std::size_t capacityBits)
        : m_bytes(std::make_unique_for_overwrite<char[]>(capacityBits / 8 + 16))
    {
    }

    // Writes the low `count` (0 … 32) bits of `value`.
    void write(std::uint32_t value, int count)
    {
        m_pending |= static_cast<std::uint64_t>(value) << m_pendingBits;
        m_pendingBits += count;
    }

    void flush()
    {
        std::memcpy(m_bytes.get() + m_size, &m_pending, sizeof m_pending);
        const int wholeBytes = m_pendingBits >> 3;
        m_size += static_cast<std::size_t>(wholeBytes);
        m_pending >>= 8 * wholeBytes; // at most 56: fewer than 64 bits are ever pending
        m_pendingBits &= 7;
    }

    // Writes the last partial byte. Returns the header's "bits" value: 0 when the last byte is full, else
    // minus the number of its unused high bits.
    [[nodiscard]] std::int32_t finish()
    {
        flush();
        if (m_pendingBits == 0)
            return 0;
        m_bytes[m_size++] = static_cast<char>(m_pending);
        return m_pendingBits - 8;
    }

    // The bytes written so far (all of them after `finish`).
    [[nodiscard]] std::string_view bytes() const { return { m_bytes.get(), m_size }; }

private:
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
    std::uint64_t m_pending = 0;
    int m_pendingBits = 0;
};

// A symbol of frequency f takes k = log2(N / f) rounded down, or k - 1 bits: k from the states at or above
// its threshold f 2^k - N, so (S + k N - threshold) / N is the count, without a branch. Its f states after
// the `first` of earlier symbols are reached from N + S shifted by that count, less f, plus `first`.
template <int StateCount>
inline void encodeSymbol(std::uint32_t& state, const EncoderEntry& entry, ForwardBitWriter& writer)
{
    constexpr int shift = std::bit_width(static_cast<unsigned>(StateCount)) - 1;
    const std::uint32_t bits = (state + entry.bitsOffset) >> shift;
    writer.write(state & ((1u << bits) - 1), static_cast<int>(bits));
    state = static_cast<std::uint32_t>(
        entry.nextBase + static_cast<std::int32_t>((state + StateCount) >> bits));
}

// Reads a payload from its end towards its start, most significant bit first. Reading past the start
// gives zero bits and marks the reader `exhausted()`; callers check that once per group of reads, before
// acting on what they read. After `refill()` at least 56 bits can be read.
class BackwardBitReader {
public:
    // Fails (false) when `unusedBits` is out of range or the unused high bits of the last byte are not zero.
    [[nodiscard]] bool start(const unsigned char* payload, std::size_t size, std::int32_t unusedBits)
    {
        if (unusedBits < -7 || unusedBits > 0)
            return false;
        if (size == 0) {
            if (unusedBits != 0)
                return false;
        } else if ((payload[size - 1] >> (8 + unusedBits)) != 0) {
            return false;
        }
        m_payload = payload;
        m_remaining = static_cast<std::int64_t>(size) * 8 + unusedBits;
        refill();
        return true;
    }

    void refill()
    {
        if (m_remaining < 0)
            return;
        const std::int64_t bytes = (m_remaining + 7) >> 3;
        const std::int64_t first = bytes - 8;
        std::uint64_t window = 0;
        if (first >= 0) {
            window = load64(m_payload + first);
        } else {
            for (std::int64_t i = 0; i < bytes; ++i)
                window |= static_cast<std::uint64_t>(m_payload[i]) << (8 * (i - first));
        }
        const auto windowBits = static_cast<int>(m_remaining - 8 * first); // 57 … 64
        m_window = window << (64 - windowBits);
    }

    // Up to 56 bits per refill in total; `count` may be 0.
    [[nodiscard]] std::uint64_t read(int count)
    {
        const std::uint64_t value = (m_window >> (63 - count)) >> 1;
        m_window <<= count;
        m_remaining -= count;
        return value;
    }

    [[nodiscard]] bool exhausted() const { return m_remaining < 0; }

private:
    const unsigned char* m_payload = nullptr;
    std::int64_t m_remaining = 0;
    std::uint64_t m_window = 0;
};

} // namespace spacehound::Lzfse
