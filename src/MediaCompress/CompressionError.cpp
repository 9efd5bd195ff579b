/*
 * Turns an error code into the sentence for the user, with `text` standing alone for a failed
 * export and filling in the pixel size for an oversized photo.
 */
#include "MediaCompress/CompressionError.hpp"

namespace spacehound {

std::string CompressionError::description() const
{
    switch (code) {
    case Code::exportFailed:
        return text;
    case Code::unreadable:
        return "This file couldn't be read.";
    case Code::exportUnavailable:
        return "This video can't be converted to HEVC on this computer.";
    case Code::writeFailed:
        return "The compressed copy couldn't be written.";
    case Code::multipleImages:
        return "This file holds several images, and a compressed copy would keep only the first.";
    case Code::cancelled:
        return "The compression was cancelled.";
    case Code::sourceChanged:
        return "It changed while it was being compressed.";
    case Code::tooLarge:
        return "This photo is too large to compress: its " + text
            + " pixels would need more than 1 GB of memory.";
    }
    // The switch has no default, so compilers can warn about an enumerator without a case; only a
    // value outside the enum gets here.
    return text;
}

} // namespace spacehound
