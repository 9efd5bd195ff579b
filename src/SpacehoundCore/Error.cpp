/*
 * Builds the engine's error values and turns them into one line of text. The errors made here
 * without a failed system call carry errno 0, which is how message() knows to leave out the
 * system's reason.
 */
#include "SpacehoundCore/Error.hpp"

#include <cstring>

#include "SpacehoundCore/Text.hpp"

namespace spacehound {

Error Error::fromErrno(int error, std::string path, std::string detail)
{
    return Error { ErrorCode::system, error, std::move(path), std::move(detail) };
}

Error Error::invalidData(std::string detail, std::string path)
{
    return Error { ErrorCode::invalidData, 0, std::move(path), std::move(detail) };
}

Error Error::notRegularFile(std::string path)
{
    return Error { ErrorCode::notRegularFile, 0, std::move(path), "Not a regular file" };
}

std::string Error::message() const
{
    std::string text = detail;
    if (!path.empty()) {
        if (!text.empty())
            text += ": ";
        text += Text::displayString(path);
    }
    if (systemErrno != 0) {
        if (!text.empty())
            text += ": ";
        text += systemDescription(systemErrno);
    }
    return text;
}

std::string Error::systemDescription(int error)
{
    // glibc answers with a constant, untranslated text, or with null for a number it does not
    // know.
    const char* text = ::strerrordesc_np(error);
    return text ? text : "Unknown error " + std::to_string(error);
}

} // namespace spacehound
