#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

// Constants and small shared pieces of the LZFSE stream format, used by our encoder and decoder. A stream
// is a run of blocks, each starting with a four-byte magic, ended by "bvx$".
namespace spacehound::Lzfse {

inline constexpr std::uint32_t rawMagic = 0x2D787662; // "bvx-": stored bytes
inline constexpr std::uint32_t v1Magic = 0x31787662; // "bvx1": entropy-coded, plain frequency tables
inline constexpr std::uint32_t v2Magic = 0x32787662; // "bvx2": entropy-coded, packed header
inline constexpr std::uint32_t lzvnMagic = 0x6E787662; // "bvxn": LZVN opcodes
inline constexpr std::uint32_t endMagic = 0x24787662; // "bvx$": end of stream

inline constexpr std::uint32_t maxLiteralLength = 315;
inline constexpr std::uint32_t maxMatchLength = 2359;
inline constexpr std::uint32_t maxDistance = 262139;

// What a decoder accepts per entropy-coded block.
inline constexpr std::uint32_t literalLimit = 40000;
inline constexpr std::uint32_t matchLimit = 10000;

inline constexpr std::uint32_t v1HeaderSize = 772;
inline constexpr std::uint32_t v2FixedHeaderSize = 32;

inline constexpr int literalStateCount = 1024;
inline constexpr int lStateCount = 64;
inline constexpr int mStateCount = 64;
inline constexpr int dStateCount = 256;

inline constexpr int literalSymbolCount = 256;
inline constexpr int lSymbolCount = 20;
inline constexpr int mSymbolCount = 20;
inline constexpr int dSymbolCount = 64;

// Each L, M and D value is a symbol plus extra raw bits: value = base[symbol] + extra.
inline constexpr std::array<std::uint8_t, lSymbolCount> lExtraBits { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 2, 3, 5, 8 };
inline constexpr std::array<std::uint32_t, lSymbolCount> lBaseValue { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
    12, 13, 14, 15, 16, 20, 28, 60 };
inline constexpr std::array<std::uint8_t, mSymbolCount> mExtraBits { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 3, 5, 8, 11 };
inline constexpr std::array<std::uint32_t, mSymbolCount> mBaseValue { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
    12, 13, 14, 15, 16, 24, 56, 312 };
inline constexpr std::array<std::uint8_t, dSymbolCount> dExtraBits { 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3,
    3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 10, 11, 11, 11,
    11, 12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15, 15 };
inline constexpr std::array<std::uint32_t, dSymbolCount> dBaseValue { 0, 1, 2, 3, 4, 6, 8, 10, 12, 16, 20, 24,
    28, 36, 44, 52, 60, 76, 92, 108, 124, 156, 188, 220, 252, 316, 380, 444, 508, 636, 764, 892, 1020, 1276,
    1532, 1788, 2044, 2556, 3068, 3580, 4092, 5116, 6140, 7164, 8188, 10236, 12284, 14332, 16380, 20476,
    24572, 28668, 32764, 40956, 49148, 57340, 65532, 81916, 98300, 114684, 131068, 163836, 196604, 229372 };

// The symbols that code a value: the last one whose base is not above it. Counted, not branched on: the
// encoder asks for one per command.
[[nodiscard]] constexpr int lSymbolFor(std::uint32_t value)
{
    return value < 16 ? static_cast<int>(value) : 16 + (value >= 20) + (value >= 28) + (value >= 60);
}

[[nodiscard]] constexpr int mSymbolFor(std::uint32_t value)
{
    return value < 16 ? static_cast<int>(value) : 16 + (value >= 24) + (value >= 56) + (value >= 312);
}

// D symbols come in groups of four with e extra bits each, whose bases are 4 (2^e - 1) + j 2^e, so
// value + 4 = 2^e (4 + j) + extra.
[[nodiscard]] constexpr int dSymbolFor(std::uint32_t value)
{
    const std::uint32_t shifted = value + 4;
    const int extra = std::bit_width(shifted) - 3;
    return 4 * extra + static_cast<int>(shifted >> extra) - 4;
}

// One command of an entropy-coded block: copy `literalLength` literals, then `matchLength` bytes from
// `distance` back. In coded form a distance of 0 repeats the block's previous distance.
struct Triple {
    std::uint32_t literalLength = 0;
    std::uint32_t matchLength = 0;
    std::uint32_t distance = 0;

    friend bool operator==(const Triple&, const Triple&) = default;
};

// The fields both entropy-coded header versions carry.
struct BlockHeader {
    std::uint32_t rawBytes = 0;
    std::uint32_t literalCount = 0;
    std::uint32_t matchCount = 0;
    std::uint32_t literalPayloadBytes = 0;
    std::uint32_t lmdPayloadBytes = 0;
    std::int32_t literalBits = 0; // -7 … 0: unused high bits of the payload's last byte, negated
    std::int32_t lmdBits = 0;
    std::array<std::uint16_t, 4> literalStates {};
    std::uint16_t lState = 0;
    std::uint16_t mState = 0;
    std::uint16_t dState = 0;
    std::array<std::uint16_t, lSymbolCount> lFrequencies {};
    std::array<std::uint16_t, mSymbolCount> mFrequencies {};
    std::array<std::uint16_t, dSymbolCount> dFrequencies {};
    std::array<std::uint16_t, literalSymbolCount> literalFrequencies {};
};

[[nodiscard]] inline std::uint32_t load32(const unsigned char* p)
{
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value; // the format is little-endian, as is every machine we build for
}

[[nodiscard]] inline std::uint64_t load64(const unsigned char* p)
{
    std::uint64_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

inline void appendLittleEndian(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

} // namespace spacehound::Lzfse
