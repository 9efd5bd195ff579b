#pragma once

#include <string>

namespace spacehound {

enum class ErrorCode {
    system, // a system call failed; `systemErrno` says why
    notFound,
    invalidData, // a file or a reply that could not be decoded
    cancelled,
    unsupported,
    notRegularFile, // a path where a regular file belongs holds a pipe, a device, a socket or a folder
};

// The generic error of the engine: what went wrong, the errno of the failing call (0 when none), the path
// it concerns (bytes, as given) and a detail for people.
struct Error {
    ErrorCode code = ErrorCode::system;
    int systemErrno = 0;
    std::string path;
    std::string detail;

    [[nodiscard]] static Error fromErrno(int error, std::string path, std::string detail = {});
    [[nodiscard]] static Error invalidData(std::string detail, std::string path = {});
    [[nodiscard]] static Error notRegularFile(std::string path);

    // One line for people: the detail, the path (decoded for display) and the system's reason.
    [[nodiscard]] std::string message() const;

    // The system's sentence for an errno value ("Permission denied").
    [[nodiscard]] static std::string systemDescription(int error);

    friend bool operator==(const Error&, const Error&) = default;
};

} // namespace spacehound
