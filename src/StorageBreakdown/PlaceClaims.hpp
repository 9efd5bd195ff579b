#pragma once

#include <optional>
#include <string>
#include <vector>

#include "StorageBreakdown/Measurer.hpp"

namespace spacehound {

// The places the rows of one report measure. A row leaves out of its own places the places inside them that
// other rows count (/usr/share inside /usr, the Trash inside ~/.local/share), so no byte is counted in two
// rows. Made by the report before it measures; read on its thread.
class PlaceClaims {
public:
    void add(std::string place);
    [[nodiscard]] bool contains(const std::string& place) const;
    // The claimed places strictly inside `place`, without those inside another of them (that one's bytes
    // already hold theirs).
    [[nodiscard]] std::vector<std::string> inside(const std::string& place) const;

    // Measures `place` and takes out of the result the claimed places inside it.
    [[nodiscard]] Measurer::Result measure(
        Measurer& measurer, const std::string& place, Measurer::Clones clones) const;

private:
    std::vector<std::string> m_places;
};

// Several places measured for one row, added up.
class PlaceSum {
public:
    void add(const Measurer::Result& measured);

    // The sum; nothing when a place could not be read and no other was there to be sized.
    [[nodiscard]] std::optional<std::uint64_t> bytes() const;
    [[nodiscard]] std::uint64_t bytesOnOtherVolumes() const { return m_onOtherVolumes; }
    [[nodiscard]] std::uint64_t sharedWithClones() const { return m_sharedWithClones; }
    // A place, or a folder inside one, could not be read.
    [[nodiscard]] bool wasPartlyUnreadable() const { return m_partlyUnreadable; }
    // Some place holds a file: folders alone hold no data, though their own blocks take a little space.
    [[nodiscard]] bool holdsFiles() const { return m_files > 0; }

private:
    std::uint64_t m_bytes = 0;
    std::uint64_t m_onOtherVolumes = 0;
    std::uint64_t m_sharedWithClones = 0;
    std::int64_t m_files = 0;
    bool m_sized = false;
    bool m_partlyUnreadable = false;
};

} // namespace spacehound
