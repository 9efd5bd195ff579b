/*
 * Builds the tables for finite state entropy coding, in which a symbol owns as many states as its
 * frequency. Raw counts are first scaled to a state total by normalizeFrequencies, and the result
 * feeds both buildEncoder and the decoder builders. Encoder and decoder agree only if given
 * identical frequencies and state count, because both hand out consecutive states in symbol order.
 * State counts must be powers of two, since the arithmetic relies on exact logarithms.
 */
#include "Persistence/LzfseEntropy.hpp"

#include <algorithm>
#include <bit>

namespace spacehound::Lzfse {
namespace {

// Rounds down, so 5 gives 2. Zero would give -1, so callers skip zero frequencies first.
int log2Of(int value)
{
    return std::bit_width(static_cast<unsigned>(value)) - 1;
}

// Calls state(index, symbol, bits, nextBase) for every assigned state; returns the number assigned, or -1
// when the frequencies need more than `stateCount` states.
template <class Visit>
int forEachState(std::span<const std::uint16_t> frequencies, int stateCount, Visit&& state)
{
    int total = 0;
    for (const std::uint16_t f : frequencies)
        total += f;
    // Checked before the first callback, so an oversized set of frequencies never produces an
    // index past the table.
    if (total > stateCount)
        return -1;

    const int n = log2Of(stateCount);
    int index = 0;
    for (std::size_t symbol = 0; symbol < frequencies.size(); ++symbol) {
        const int f = frequencies[symbol];
        if (f == 0)
            continue;
        const int k = n - log2Of(f);
        // The first j0 states read k bits and the rest k - 1, so together they reach every next
        // state exactly once. With 64 states and f = 5, k is 4 and j0 is 3: bases 16, 32, 48 cover
        // 16..63, then bases 0 and 8 with 3 bits cover 0..15.
        const int j0 = ((2 * stateCount) >> k) - f;
        for (int j = 0; j < f; ++j, ++index) {
            if (j < j0)
                state(index, static_cast<int>(symbol), k, ((f + j) << k) - stateCount);
            else
                state(index, static_cast<int>(symbol), k - 1, (j - j0) << (k - 1));
        }
    }
    return total;
}

} // namespace

int buildLiteralDecoder(std::span<const std::uint16_t, literalSymbolCount> frequencies,
    std::span<LiteralDecoderEntry, literalStateCount> table)
{
    const int assigned
        = forEachState(frequencies, literalStateCount, [&](int index, int symbol, int bits, int base) {
              table[index] = { static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(symbol),
                  static_cast<std::uint16_t>(base) };
          });
    // Unassigned states consume no bits and lead back to themselves. On -1 this fills the whole
    // table.
    for (int index = std::max(assigned, 0); index < literalStateCount; ++index)
        table[index] = { 0, 0, static_cast<std::uint16_t>(index) };
    return assigned;
}

int buildValueDecoder(std::span<const std::uint16_t> frequencies, std::span<const std::uint8_t> extraBits,
    std::span<const std::uint32_t> baseValues, std::span<ValueDecoderEntry> table)
{
    const int stateCount = static_cast<int>(table.size());
    const int assigned
        = forEachState(frequencies, stateCount, [&](int index, int symbol, int bits, int base) {
              // The first field counts state bits and extra value bits together; the second lets
              // the two be separated again.
              table[index] = { static_cast<std::uint8_t>(bits + extraBits[symbol]), extraBits[symbol],
                  static_cast<std::uint16_t>(base), baseValues[symbol] };
          });
    for (int index = std::max(assigned, 0); index < stateCount; ++index)
        table[index] = { 0, 0, static_cast<std::uint16_t>(index), 0 };
    return assigned;
}

void normalizeFrequencies(
    std::span<const std::uint32_t> counts, int stateCount, std::span<std::uint16_t> frequencies)
{
    std::uint32_t total = 0;
    for (const std::uint32_t count : counts)
        total += count;
    const std::uint32_t step = total == 0 ? 0 : (1u << 31) / total;
    const int shift = 30 - log2Of(stateCount);

    int remaining = stateCount;
    int largest = 0;
    std::size_t largestSymbol = 0;
    for (std::size_t s = 0; s < counts.size(); ++s) {
        // Fixed-point rounding to nearest: a count of 1 in 4 with 64 states gives 2^29 >> 24 = 32,
        // then 16.
        int f = static_cast<int>((((counts[s] * step) >> shift) + 1) >> 1);
        // A symbol that occurs needs at least one state, or it could not be encoded.
        if (f == 0 && counts[s] > 0)
            f = 1;
        frequencies[s] = static_cast<std::uint16_t>(f);
        remaining -= f;
        if (f > largest) {
            largest = f;
            largestSymbol = s;
        }
    }

    // A shortfall, or an excess below a quarter of the largest frequency, is absorbed by that one
    // symbol, which stays positive.
    if (-remaining < (largest >> 2)) {
        frequencies[largestSymbol] = static_cast<std::uint16_t>(frequencies[largestSymbol] + remaining);
        return;
    }
    // Rounding gave out too many states: take them back from the larger symbols first, never below 1.
    int excess = -remaining;
    for (int r = 3; r >= 0 && excess > 0; --r) {
        for (std::size_t s = 0; s < counts.size() && excess > 0; ++s) {
            if (frequencies[s] <= 1)
                continue;
            // The share taken grows each pass, from an eighth of f - 1 up to all of it.
            const int taken = std::min((frequencies[s] - 1) >> r, excess);
            frequencies[s] = static_cast<std::uint16_t>(frequencies[s] - taken);
            excess -= taken;
        }
    }
}

void buildEncoder(std::span<const std::uint16_t> frequencies, int stateCount, std::span<EncoderEntry> table)
{
    const int n = log2Of(stateCount);
    int first = 0;
    for (std::size_t symbol = 0; symbol < frequencies.size(); ++symbol) {
        const int f = frequencies[symbol];
        if (f == 0) {
            table[symbol] = {};
            continue;
        }
        const int k = n - log2Of(f);
        const int threshold = (f << k) - stateCount;
        // Adding a state and shifting right by n yields k from the threshold up and k - 1 below
        // it. For f = 5 of 64 the threshold is 16: state 16 gives 256 >> 6 = 4, state 15 gives 255
        // >> 6 = 3.
        table[symbol].bitsOffset = static_cast<std::uint32_t>((k << n) - threshold);
        table[symbol].nextBase = first - f;
        first += f;
    }
}

} // namespace spacehound::Lzfse
