#pragma once

#include <string>

namespace spacehound {

// Why a copy could not be made. `description()` is the sentence the compress page shows for a failed item.
struct CompressionError {
    enum class Code {
        exportFailed, // the video export failed; `text` says why
        unreadable, // "This file couldn't be read."
        exportUnavailable, // no HEVC encoder, or no encoder for the photo format
        writeFailed, // the copy could not be created or written
        multipleImages, // a photo file that holds several images (pages, frames), so no copy could hold it
                        // all
        cancelled, // the caller stopped the export
    };

    CompressionError(Code code_, std::string text_ = {})
        : code(code_)
        , text(std::move(text_))
    {
    }
    [[nodiscard]] static CompressionError exportFailed(std::string text)
    {
        return { Code::exportFailed, std::move(text) };
    }

    Code code = Code::unreadable;
    std::string text; // exportFailed only

    [[nodiscard]] std::string description() const;

    friend bool operator==(const CompressionError&, const CompressionError&) = default;
};

} // namespace spacehound
