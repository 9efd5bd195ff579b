#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spacehound {

// 64-bit FNV-1a, the hash of the name table.
[[nodiscard]] constexpr std::uint64_t fnv1a(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Every distinct name of a scan stored once: the bytes back to back, an offset and a length per name id
// (ids count up from 0 in the order names were first seen), and an open-addressing hash table of ids
// (linear probing, kept at most half full). Names are bytes as the file system gave them; they are not
// decoded. A frozen table is read-only and may be read from any thread.
class NameTable {
public:
    static constexpr std::size_t maximumNameLength = 65'535;

    [[nodiscard]] std::size_t count() const { return m_offsets.size(); }
    // Bytes of name text stored.
    [[nodiscard]] std::size_t arenaBytes() const { return m_bytes.size(); }

    // The stored bytes of a name (valid id only). Decode with Text::displayString to show it.
    [[nodiscard]] std::string_view view(std::int32_t id) const
    {
        return std::string_view(m_bytes).substr(m_offsets[static_cast<std::size_t>(id)],
            m_lengths[static_cast<std::size_t>(id)]);
    }
    [[nodiscard]] std::string string(std::int32_t id) const { return std::string(view(id)); }

    // The id of a name compared byte for byte, or absent when it was never interned.
    [[nodiscard]] std::optional<std::int32_t> id(std::string_view name) const;

    [[nodiscard]] const std::string& bytes() const { return m_bytes; }
    [[nodiscard]] const std::vector<std::uint32_t>& offsets() const { return m_offsets; }
    [[nodiscard]] const std::vector<std::uint16_t>& lengths() const { return m_lengths; }

private:
    friend class NameTableBuilder;
    friend class ShardedNameTableBuilder;

    // The slot that holds the name, or the empty slot where it would go.
    [[nodiscard]] std::size_t probe(std::string_view name, std::uint64_t hash) const;

    std::string m_bytes;
    std::vector<std::uint32_t> m_offsets;
    std::vector<std::uint16_t> m_lengths;
    std::vector<std::int32_t> m_slots; // -1 marks an empty slot; the count is a power of two
    std::uint64_t m_mask = 0;
};

// Interns names while a scan runs, then freezes into the tree's table.
class NameTableBuilder {
public:
    // Room for `capacity` names (12 bytes of text each) before anything grows.
    explicit NameTableBuilder(std::size_t capacity);

    // The id of the name, adding it when new. Names longer than 65,535 bytes are stored cut to that length.
    std::int32_t intern(std::string_view name) { return intern(name, fnv1a(name)); }
    // The same with the name's fnv1a hash already computed (workers hash before they intern).
    std::int32_t intern(std::string_view name, std::uint64_t hash);

    [[nodiscard]] std::size_t count() const { return m_table.count(); }
    [[nodiscard]] std::size_t arenaBytes() const { return m_table.arenaBytes(); }
    [[nodiscard]] std::string_view view(std::int32_t id) const { return m_table.view(id); }

    // Hands the names over to the tree; the builder is left empty.
    [[nodiscard]] NameTable freeze() &&;

private:
    friend class ShardedNameTableBuilder;

    // A slot keeps the low 32 bits of its name's hash beside the id, so that names that merely share a run
    // of slots are told apart, and the table regrown, without reading their bytes. Its place is the hash
    // masked like the frozen table's, so freezing keeps every name where it is.
    struct Slot {
        std::int32_t id = -1; // -1: empty
        std::uint32_t hash = 0;
    };
    void grow();

    NameTable m_table; // the names; its slots are filled when it is frozen
    std::vector<Slot> m_slots;
};

// Interns names from several threads at once: each name belongs to one shard by its hash, and each shard is a
// builder behind its own lock, so workers intern the names of one folder while another worker records its
// folder in the tree. Ids handed out here ("scan ids") name the shard and the id within it; freeze() joins the
// shards into one table and rewrites a column of scan ids into ids of that table.
class ShardedNameTableBuilder {
public:
    std::int32_t intern(std::string_view name) { return intern(name, fnv1a(name)); }
    // The same with the name's fnv1a hash already computed.
    std::int32_t intern(std::string_view name, std::uint64_t hash);
    [[nodiscard]] std::string string(std::int32_t scanID) const;

    // One table of every name, ids counting up shard by shard, joined on `threadCount` threads; each entry of
    // `scanIDs` becomes the id of its name in that table. The builder is left empty.
    [[nodiscard]] NameTable freeze(std::vector<std::int32_t>& scanIDs, int threadCount) &&;

private:
    static constexpr unsigned shardBits = 5;
    static constexpr std::size_t shardCount = std::size_t{1} << shardBits;

    struct Shard {
        mutable std::mutex mutex;
        NameTableBuilder builder{1024};
    };
    // The top bits of the hash pick the shard; a shard's own table uses the low bits.
    [[nodiscard]] static std::size_t shardOf(std::uint64_t hash) { return static_cast<std::size_t>(hash >> (64 - shardBits)); }

    std::array<Shard, shardCount> m_shards;
};

} // namespace spacehound
