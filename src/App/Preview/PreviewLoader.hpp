#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

namespace spacehound {

// What the preview sheet shows of one file or folder, read off the main thread: a picture, the start of a
// text, or the item's facts. Loading never waits on anything but the file itself (a pipe or a device is
// not opened) and reads at most `textLimit` bytes of a text; pictures are decoded at most `maxPictureSide`
// pixels on their longer side.
struct PreviewContent {
    enum class Kind {
        missing, // nothing at the path any more
        folder,
        picture,
        damagedPicture, // a picture by its type whose pixels cannot be decoded
        text,
        file, // anything else: facts only
    };

    static constexpr std::int64_t textLimit = 64 * 1024;
    static constexpr int maxPictureSide = 1600;

    Kind kind = Kind::missing;
    QString name; // the last path component, for display
    QString typeName; // the type's description ("PNG image", "Folder")
    std::uint64_t logicalSize = 0;
    std::uint64_t allocatedSize = 0;
    std::optional<std::int64_t> modifiedSeconds; // since 1970
    std::optional<std::int64_t> itemCount; // a folder's own entries, when it could be listed
    bool isReadable = true; // false when the file or folder could not be opened
    QString text; // `text`: the decoded start of the file
    bool textIsCut = false; // the file goes on past `textLimit`
    QImage picture; // `picture`: the decoded, scaled picture
    int pictureWidth = 0; // the picture's own size, before scaling
    int pictureHeight = 0;
};

// Reads what the preview of `path` (exact bytes) shows. Follows a symbolic link to the item it names.
[[nodiscard]] PreviewContent loadPreview(const std::string& path, std::stop_token stop = {});

} // namespace spacehound
