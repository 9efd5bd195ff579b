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
        sourceChanged, // the source was rewritten, cut or replaced while the copy was made from it
        tooLarge, // a photo whose decoded pixels would pass the memory bound; `text` gives its size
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
    [[nodiscard]] static CompressionError tooLarge(long long width, long long height)
    {
        return { Code::tooLarge, std::to_string(width) + " \u00D7 " + std::to_string(height) };
    }

    Code code = Code::unreadable;
    std::string text; // exportFailed: the reason; tooLarge: the pixel size, "20000 × 20000"

    [[nodiscard]] std::string description() const;

    friend bool operator==(const CompressionError&, const CompressionError&) = default;
};

} // namespace spacehound
