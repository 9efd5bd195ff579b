#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "SpacehoundCore/JSON.hpp"
#include "SpacehoundCore/Result.hpp"

// The container of every record file: compact UTF-8 JSON compressed with LZFSE, nothing around it. Files
// are read whole and replaced whole. No state; callable from any thread.
namespace spacehound::CompressedJSON {

[[nodiscard]] Result<std::string> encodeJSON(const JSON& value);
[[nodiscard]] Result<JSON> decodeJSON(std::string_view bytes);

// The whole file, uncompressed and parsed. A missing file fails with a system Error of ENOENT; a path that
// holds anything but a regular file (a pipe, a device) fails with ErrorCode::notRegularFile, without
// waiting for it.
[[nodiscard]] Result<JSON> readJSON(const std::string& path);

// The file's bytes as they are. Fails as readJSON does.
[[nodiscard]] Result<std::string> readFile(const std::string& path);

// The elements of a stored list, as far as they can be read from a file that may be damaged: every
// element that parses whole, in order; how many elements were found that do not parse; and whether the
// rest of the file is lost (the list is cut short, the compressed stream is damaged part way, or the file
// holds no list at all), so that nobody can tell how many elements followed. A list that reads whole has
// nothing unreadable.
struct SalvagedList {
    std::vector<JSON> elements;
    std::size_t unreadableElements = 0;
    bool restLost = false;
};
[[nodiscard]] SalvagedList salvageList(std::string_view bytes);

// Creates the parent folder and every missing one above it, encodes, then replaces the file durably: the
// bytes go to a new file in the same folder, which is flushed to disk and renamed over the old one, and the
// folder is flushed too. On any failure the old file is left as it was and no temporary file remains. A
// path that holds anything but a regular file is never replaced: ErrorCode::notRegularFile.
[[nodiscard]] Result<void> writeJSON(const JSON& value, const std::string& path);

// Removes the temporary files that writes into `folder` left behind when their process died during the
// write (killed, or the machine lost power): files named as writes name them (".NAME.tmp-" and 12 hex
// digits) that no live writer holds. Returns how many were removed; an unreadable folder gives 0.
std::size_t removeAbandonedTemporaries(const std::string& folder);

template <class T> [[nodiscard]] Result<std::string> encode(const T& value)
{
    try {
        return encodeJSON(JSON(value));
    } catch (const nlohmann::json::exception& error) {
        return failure(Error::invalidData(error.what()));
    }
}

template <class T> [[nodiscard]] Result<T> decode(std::string_view bytes)
{
    return decodeJSON(bytes).and_then([](const JSON& json) { return spacehound::decode<T>(json); });
}

template <class T> [[nodiscard]] Result<T> read(const std::string& path)
{
    return readJSON(path).and_then([&](const JSON& json) {
        return spacehound::decode<T>(json).map_error([&](Error error) {
            error.path = path;
            return error;
        });
    });
}

template <class T> [[nodiscard]] Result<void> write(const T& value, const std::string& path)
{
    try {
        return writeJSON(JSON(value), path);
    } catch (const nlohmann::json::exception& error) {
        return failure(Error::invalidData(error.what(), path));
    }
}

} // namespace spacehound::CompressedJSON
