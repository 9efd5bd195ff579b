#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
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
        return std::string_view(m_bytes).substr(
            m_offsets[static_cast<std::size_t>(id)], m_lengths[static_cast<std::size_t>(id)]);
    }
    [[nodiscard]] std::string string(std::int32_t id) const { return std::string(view(id)); }

    // The id of a name compared byte for byte, or absent when it was never interned.
    [[nodiscard]] std::optional<std::int32_t> id(std::string_view name) const;

    [[nodiscard]] const std::string& bytes() const { return m_bytes; }
    [[nodiscard]] const std::vector<std::uint32_t>& offsets() const { return m_offsets; }
    [[nodiscard]] const std::vector<std::uint16_t>& lengths() const { return m_lengths; }

private:
    friend class NameTableBuilder;
    friend class WorkerNameTableBuilder;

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

    // Hands the names over to the tree; the builder is left empty.
    [[nodiscard]] NameTable freeze() &&;

private:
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

// Collects the names of a scan from several workers without a lock and without looking anything up while
// they walk: each worker appends the names it reads to a list of its own (with more than 32 workers some
// share one, behind a lock), and the id handed out ("scan id") names the list and the place in it. freeze()
// then keeps each name once, splitting them by hash among threads, and rewrites a column of scan ids into ids
// of the joined table.
class WorkerNameTableBuilder {
public:
    explicit WorkerNameTableBuilder(int workerCount);

    // Called by worker `worker` (0 … workerCount - 1) only, with the name's fnv1a hash. Names longer than
    // 65,535 bytes are stored cut to that length.
    std::int32_t add(int worker, std::string_view name, std::uint64_t hash);
    std::int32_t add(int worker, std::string_view name) { return add(worker, name, fnv1a(name)); }

    // One table of every name, joined on `threadCount` threads; each entry of `scanIDs` becomes the id of its
    // name in that table. The builder is left empty.
    [[nodiscard]] NameTable freeze(std::vector<std::int32_t>& scanIDs, int threadCount) &&;

    // freeze() in two steps, for a caller that gathers its column of scan ids while the names are joined.
    struct Joined {
        NameTable table;
        std::vector<std::vector<std::int32_t>> ids; // each list's places → ids in `table`
        unsigned listBits = 0;

        // Each entry of `scanIDs` becomes the id of its name in `table`, on `threadCount` threads.
        void renumber(std::vector<std::int32_t>& scanIDs, int threadCount) const;
    };
    [[nodiscard]] Joined join(int threadCount) &&;

private:
    static constexpr std::size_t listLimit = 32;

    // Where a name's bytes are, with the low 32 bits of its hash beside them, so that joining reads one
    // record per name.
    struct Listed {
        std::uint32_t offset = 0;
        std::uint32_t hash = 0;
        std::uint16_t length = 0;
    };
    struct List {
        std::mutex mutex; // taken only when workers share lists
        std::string bytes;
        std::vector<Listed> names;
    };

    // Joining splits the names by the top bits of their hash into partitions.
    static constexpr unsigned partitionBits = 8;
    static constexpr std::size_t partitionCount = std::size_t { 1 } << partitionBits;
    // One list's places, partition after partition, and where each partition's run starts.
    struct ListOrder {
        std::vector<std::uint32_t> places;
        std::array<std::uint32_t, partitionCount + 1> starts {};
    };
    // The distinct names of one partition, in the order first seen; ids count from 0 within it.
    struct Partition {
        std::vector<std::string_view> names;
        std::vector<std::uint32_t> hashes;
        std::size_t bytes = 0;

        // The id of the name in the partition, adding it when new; `slots` is the partition's hash table.
        std::int32_t idOf(
            std::string_view name, std::uint32_t hash, std::vector<std::int32_t>& slots, std::size_t mask);
    };
    // Where each partition's names and bytes start in the joined table.
    struct Layout {
        std::array<std::size_t, partitionCount + 1> firstIDs {};
        std::array<std::size_t, partitionCount + 1> firstBytes {};
    };

    [[nodiscard]] static std::size_t partitionOf(std::uint32_t hash);
    [[nodiscard]] static ListOrder orderByPartition(const List& list);
    // Keeps each name of partition `number` once, noting each place's id within the partition in `ids`.
    [[nodiscard]] Partition joinPartition(std::size_t number, const std::vector<ListOrder>& orders,
        std::vector<std::vector<std::int32_t>>& ids) const;
    [[nodiscard]] static Layout layOut(const std::vector<Partition>& partitions);
    static void makeArrays(NameTable& table, const Layout& layout, int threadCount);
    // Partitions are copied at once by several threads, each into its own range.
    static void copyPartition(
        NameTable& table, const Partition& partition, std::size_t firstID, std::size_t firstByte);

    std::vector<std::unique_ptr<List>> m_lists; // apart, so that workers do not share cache lines
    // The low bits of a scan id that name its list; the rest leave room for 2^26 names in one list even with
    // 32 lists, and 2^28 with 8.
    unsigned m_listBits = 0;
    bool m_isShared = false;
};

} // namespace spacehound
