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

// The whole file, uncompressed and parsed. A missing file fails with a system Error of ENOENT.
[[nodiscard]] Result<JSON> readJSON(const std::string& path);

// The file's bytes as they are. A missing file fails with a system Error of ENOENT.
[[nodiscard]] Result<std::string> readFile(const std::string& path);

// The elements of a stored list, as far as they can be read from a file that may be damaged: every
// element that parses whole, in order, and how many parts could not be read (an element that does not
// parse, and the end of a list cut short, count one each; a file with no list in it counts one). A
// list that reads whole has none unreadable.
struct SalvagedList {
    std::vector<JSON> elements;
    std::size_t unreadable = 0;
};
[[nodiscard]] SalvagedList salvageList(std::string_view bytes);

// Creates the parent folder and every missing one above it, encodes, then replaces the file durably: the
// bytes go to a new file in the same folder, which is flushed to disk and renamed over the old one, and the
// folder is flushed too. On any failure the old file is left as it was and no temporary file remains.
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
