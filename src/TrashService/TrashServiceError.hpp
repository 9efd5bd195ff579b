/*
 * Holds the reason a put back failed as one of three alternatives, each carrying just the data its
 * sentence needs. The static factories build the value, and errorDescription() picks the text by
 * the alternative held.
 */
#pragma once

#include <string>
#include <variant>

namespace spacehound {

// Why putting an item back failed.
struct TrashServiceError {
    struct NotInTrash {
        std::string originalPath;
        friend bool operator==(const NotInTrash&, const NotInTrash&) = default;
    };
    struct MoveFailed {
        std::string message; // the system's description, shown as it stands
        friend bool operator==(const MoveFailed&, const MoveFailed&) = default;
    };
    struct AlreadyRestored {
        friend bool operator==(const AlreadyRestored&, const AlreadyRestored&) = default;
    };

    // Two errors are equal when they hold the same alternative with equal text. The first
    // alternative is the default, so TrashServiceError {} is a NotInTrash with an empty path.
    std::variant<NotInTrash, MoveFailed, AlreadyRestored> value;

    [[nodiscard]] static TrashServiceError notInTrash(std::string originalPath)
    {
        return { NotInTrash { std::move(originalPath) } };
    }
    [[nodiscard]] static TrashServiceError moveFailed(std::string message)
    {
        return { MoveFailed { std::move(message) } };
    }
    [[nodiscard]] static TrashServiceError alreadyRestored() { return { AlreadyRestored {} }; }

    // The sentence people see.
    [[nodiscard]] std::string errorDescription() const;

    friend bool operator==(const TrashServiceError&, const TrashServiceError&) = default;
};

} // namespace spacehound
