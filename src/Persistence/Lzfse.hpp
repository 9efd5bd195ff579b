#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Persistence/LzfseFormat.hpp"
#include "SpacehoundCore/Result.hpp"

// Our LZFSE codec: the compression of every record file in the data folder. The stream format is the
// platform's, so files stay readable by other LZFSE implementations and theirs by us.
namespace spacehound::Lzfse {

// Compresses `input` into a complete stream: stored as is under 8 bytes, LZVN under 4,096 bytes,
// entropy-coded blocks from there on, and stored as is whenever that is smaller. Never fails.
[[nodiscard]] std::string encode(std::string_view input);

// The most a stream may decode to: 256 MiB. The largest record file in real use is a folder-size
// snapshot of a whole disk, one JSON entry of about 100 bytes per folder of 1 MB or more: a million such
// folders, more than a multi-terabyte disk holds, make about 100 MB; a cleanup history of 100,000 moved
// items is about 40 MB. A few hundred kilobytes of crafted LZFSE can state gigabytes, and the text and
// the parsed records would take several times that in memory.
inline constexpr std::size_t decodedLimit = std::size_t { 256 } << 20;

// Decompresses a complete stream. Damaged, truncated or foreign input fails with an invalidData Error that
// says what is wrong and at which byte; the decoder never reads or writes outside its buffers. A stream
// whose blocks state more than `limit` bytes in all fails before any output is made, and one that grows
// past it fails at the block that would.
[[nodiscard]] Result<std::string> decode(std::string_view stream, std::size_t limit = decodedLimit);

// What a damaged or truncated stream holds: the output of its whole blocks before the damage (a prefix
// of what the stream once decoded to), and the damage; no damage for a whole stream.
struct Salvaged {
    std::string decoded;
    std::optional<Error> damage;
};
[[nodiscard]] Salvaged decodeSalvaging(std::string_view stream, std::size_t limit = decodedLimit);

// The literals and the (L, M, D) commands of one entropy-coded block ("bvx1" or "bvx2", starting at the
// magic), as coded: distance 0 repeats the previous one. For checking the entropy coder.
struct BlockContents {
    std::string literals;
    std::vector<Triple> triples;
};
[[nodiscard]] Result<BlockContents> readBlockContents(std::string_view block);

// One "bvx2" block holding `triples` (real distances, each at least 1), whose literals are the start of
// `literals`, appended to `out`. The reuse of the previous distance is applied here.
void appendBlock(std::string& out, std::string_view literals, const std::vector<Triple>& triples);

} // namespace spacehound::Lzfse
