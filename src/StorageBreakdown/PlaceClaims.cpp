/*
 * Keeps rows of a report from counting the same bytes twice, and adds up the places of one row.
 * All claims have to be added before the first measure, since a place claimed later is not taken
 * out of results already given. PlaceClaims::measure passes a place to the Measurer and removes
 * the claims inside it; PlaceSum then collects such results.
 */
#include "StorageBreakdown/PlaceClaims.hpp"

#include <algorithm>

#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Saturating.hpp"

namespace spacehound {

void PlaceClaims::add(std::string place)
{
    if (!contains(place))
        m_places.push_back(std::move(place));
}

bool PlaceClaims::contains(const std::string& place) const
{
    return std::find(m_places.begin(), m_places.end(), place) != m_places.end();
}

std::vector<std::string> PlaceClaims::inside(const std::string& place) const
{
    std::vector<std::string> found;
    for (const std::string& claimed : m_places) {
        if (!Paths::isDescendant(claimed, place))
            continue;
        // Only the outermost claims are kept: for "/usr", the claims "/usr/share" and
        // "/usr/share/doc" give just "/usr/share". Returning both would make leaveOut subtract the
        // inner one twice.
        const bool withinAnother
            = std::any_of(m_places.begin(), m_places.end(), [&](const std::string& other) {
                  return other != claimed && Paths::isDescendant(other, place)
                      && Paths::isDescendant(claimed, other);
              });
        if (!withinAnother)
            found.push_back(claimed);
    }
    return found;
}

Measurer::Result PlaceClaims::measure(
    Measurer& measurer, const std::string& place, Measurer::Clones clones) const
{
    Measurer::Result measured = measurer.measure(place, clones);
    measured.leaveOut(inside(place));
    return measured;
}

void PlaceSum::add(const Measurer::Result& measured)
{
    if (measured.bytes) {
        // A missing place, or a link, is there to be sized at 0 only when nothing else is.
        m_sized = m_sized || measured.tree != nullptr;
        m_bytes = saturatingAdd(m_bytes, *measured.bytes);
        if (measured.onOtherVolume)
            m_onOtherVolumes = saturatingAdd(m_onOtherVolumes, *measured.bytes);
    }
    m_sharedWithClones = saturatingAdd(m_sharedWithClones, measured.sharedWithClones);
    m_files += measured.files;
    m_partlyUnreadable = m_partlyUnreadable || !measured.bytes || measured.unreadable > 0;
}

std::optional<std::uint64_t> PlaceSum::bytes() const
{
    // Once something was sized, the sum is given despite unreadable parts, and wasPartlyUnreadable
    // tells that it may fall short.
    if (m_partlyUnreadable && !m_sized)
        return std::nullopt;
    return m_bytes;
}

} // namespace spacehound
