#pragma once

#include <string>

namespace spacehound {

// Which copy of each duplicate group stays: the newest, the oldest, or the first inside a chosen folder.
// Two strategies are equal when their kinds are, and for the folder kind also their folders (bytes).
class KeepStrategy {
public:
    enum class Kind { newest, oldest, preferredFolder };

    KeepStrategy() = default; // newest
    [[nodiscard]] static KeepStrategy newest() { return KeepStrategy(Kind::newest, {}); }
    [[nodiscard]] static KeepStrategy oldest() { return KeepStrategy(Kind::oldest, {}); }
    [[nodiscard]] static KeepStrategy preferredFolder(std::string folder)
    {
        return KeepStrategy(Kind::preferredFolder, std::move(folder));
    }

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The chosen folder of `preferredFolder`; empty for the other kinds.
    [[nodiscard]] const std::string& folder() const { return m_folder; }
    // The menu text: "Keep newest", "Keep oldest", or "Keep in “NAME”" with the folder's last component.
    [[nodiscard]] std::string title() const;

    friend bool operator==(const KeepStrategy&, const KeepStrategy&) = default;

private:
    KeepStrategy(Kind kind, std::string folder)
        : m_kind(kind)
        , m_folder(std::move(folder))
    {
    }

    Kind m_kind = Kind::newest;
    std::string m_folder;
};

} // namespace spacehound
