// Recognising media by opening them: a real video track, or a single photo.
#include "MediaCompress/PhotoSource.hpp"

#include "MediaCompress/MediaCompressor.hpp"
#include "MediaCompress/MediaInput.hpp"
#include "MediaCompress/MediaTypeTable.hpp"

namespace spacehound::MediaCompressor {
namespace {

// The null test comes first, so a file FFmpeg cannot open gives false just as one holding only
// sound or cover art does. The input is closed again on return.
bool hasVideoTrack(const std::string& path)
{
    const std::unique_ptr<MediaInput> input = MediaInput::open(path);
    return input && input->videoStream();
}

bool isSinglePhoto(const std::string& path)
{
    const std::optional<PhotoSource> photo = openPhoto(path, false);
    return photo && photo->pageCount == 1 && photo->image.width() > 0;
}

} // namespace

std::optional<MediaKind> kind(const std::string& path)
{
    // One probe per extension and no second try: a photo under a movie extension goes to
    // hasVideoTrack alone. PDFs are a known type, yet answer nothing unopened.
    switch (mediaFileType(pathExtension(path))) {
    case MediaFileType::movie:
        return hasVideoTrack(path) ? std::optional(MediaKind::video) : std::nullopt;
    case MediaFileType::image:
        return isSinglePhoto(path) ? std::optional(MediaKind::image) : std::nullopt;
    case MediaFileType::pdf:
    case MediaFileType::unknown:
        break;
    }
    return std::nullopt;
}

} // namespace spacehound::MediaCompressor
