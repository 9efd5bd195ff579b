#pragma once

#include <optional>
#include <string>

namespace spacehound {

// Where one application stands with its own update feed.
struct UpdateStatus {
    enum class Kind {
        checking, // set by the caller before it checks
        upToDate, // `text`: the feed's newest version, or the installed one when that is empty
        available, // `text`: the newer version
        managedByAppStore, // no request is sent for App Store applications
        noFeed, // no feed, or one whose scheme is neither "https" nor "http"
        updatedByManager, // `text`: the package manager that updates it ("Flatpak", "Snap"); no request sent
        failed, // `text`: the message shown to the user unchanged
    };

    Kind kind = Kind::checking;
    std::string text; // empty for the cases without a payload

    [[nodiscard]] static UpdateStatus checking() { return { Kind::checking, {} }; }
    [[nodiscard]] static UpdateStatus upToDate(std::string latest)
    {
        return { Kind::upToDate, std::move(latest) };
    }
    [[nodiscard]] static UpdateStatus available(std::string latest)
    {
        return { Kind::available, std::move(latest) };
    }
    [[nodiscard]] static UpdateStatus managedByAppStore() { return { Kind::managedByAppStore, {} }; }
    [[nodiscard]] static UpdateStatus noFeed() { return { Kind::noFeed, {} }; }
    [[nodiscard]] static UpdateStatus updatedByManager(std::string manager)
    {
        return { Kind::updatedByManager, std::move(manager) };
    }
    [[nodiscard]] static UpdateStatus failed(std::string message)
    {
        return { Kind::failed, std::move(message) };
    }

    // The version of `upToDate` and `available`; nothing for the other cases.
    [[nodiscard]] std::optional<std::string> latest() const
    {
        return kind == Kind::upToDate || kind == Kind::available ? std::optional(text) : std::nullopt;
    }

    friend bool operator==(const UpdateStatus&, const UpdateStatus&) = default;
};

} // namespace spacehound
