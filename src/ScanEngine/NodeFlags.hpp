#pragma once

#include <cstdint>
#include <initializer_list>

namespace spacehound {

// What the scan learned about one node, one bit per fact, kept in the tree's 16-bit flag column.
struct NodeFlags {
    std::uint16_t rawValue = 0;

    constexpr NodeFlags() = default;
    constexpr explicit NodeFlags(std::uint16_t raw)
        : rawValue(raw)
    {
    }
    constexpr NodeFlags(std::initializer_list<NodeFlags> members)
    {
        for (const NodeFlags member : members)
            rawValue |= member.rawValue;
    }

    [[nodiscard]] constexpr bool contains(NodeFlags other) const
    {
        return (rawValue & other.rawValue) == other.rawValue;
    }
    [[nodiscard]] constexpr bool intersects(NodeFlags other) const
    {
        return (rawValue & other.rawValue) != 0;
    }
    [[nodiscard]] constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr void insert(NodeFlags other) { rawValue |= other.rawValue; }
    constexpr void remove(NodeFlags other) { rawValue &= static_cast<std::uint16_t>(~other.rawValue); }

    friend constexpr NodeFlags operator|(NodeFlags a, NodeFlags b)
    {
        return NodeFlags(a.rawValue | b.rawValue);
    }
    friend constexpr NodeFlags operator&(NodeFlags a, NodeFlags b)
    {
        return NodeFlags(a.rawValue & b.rawValue);
    }
    friend constexpr bool operator==(NodeFlags, NodeFlags) = default;

    static const NodeFlags directory;
    static const NodeFlags symlink; // counted as a file with its own sizes, never followed
    static const NodeFlags package; // a folder with a package extension
    static const NodeFlags insidePackage; // everything below a package
    static const NodeFlags hardlinkDuplicate; // a further link to a file already counted; sizes 0
    static const NodeFlags compressed;
    static const NodeFlags unreadable; // a folder whose entries, or an entry that, could not be read
    static const NodeFlags otherVolume; // a folder not entered: a mount point or another device; sizes 0
    static const NodeFlags dataless;
    static const NodeFlags clone;
    static const NodeFlags hidden; // the name starts with "."
    static const NodeFlags excluded; // a folder the user excluded; not entered, sizes 0
};

inline constexpr NodeFlags NodeFlags::directory { 0x1 };
inline constexpr NodeFlags NodeFlags::symlink { 0x2 };
inline constexpr NodeFlags NodeFlags::package { 0x4 };
inline constexpr NodeFlags NodeFlags::insidePackage { 0x8 };
inline constexpr NodeFlags NodeFlags::hardlinkDuplicate { 0x10 };
inline constexpr NodeFlags NodeFlags::compressed { 0x20 };
inline constexpr NodeFlags NodeFlags::unreadable { 0x40 };
inline constexpr NodeFlags NodeFlags::otherVolume { 0x80 };
inline constexpr NodeFlags NodeFlags::dataless { 0x100 };
inline constexpr NodeFlags NodeFlags::clone { 0x200 };
inline constexpr NodeFlags NodeFlags::hidden { 0x400 };
inline constexpr NodeFlags NodeFlags::excluded { 0x800 };

} // namespace spacehound
