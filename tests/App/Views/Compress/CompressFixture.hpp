#pragma once

#include <QString>

#include "AppFixture.hpp"

namespace spacehound {

// The compress page's tests run over the real app model in a temporary home of real media: a short clip
// and a photo to compress, a spare clip to take away from under the queue, a large clip worth suggesting,
// a clip whose middle is damaged, a file named like a movie that holds none, and a note and a folder that
// are no media at all. Clips come
// from the ffmpeg tool, the photo from libvips; copies are read back with ffprobe and libvips. The
// singleton "CompressFixture" of "SpacehoundTest".
class CompressFixture : public AppFixture {
    Q_OBJECT

public:
    CompressFixture();

    // The video streams' codec and tag as ffprobe reads them, "hevc/hvc1" for the copies.
    Q_INVOKABLE [[nodiscard]] QString videoCodec(const QString& relative) const;
    // The loader libvips reads the file with ("heifload" for HEIC), or empty when it cannot read it.
    Q_INVOKABLE [[nodiscard]] QString pictureLoader(const QString& relative) const;
    // The note of the tray's item at that path; empty when it is not staged.
    Q_INVOKABLE [[nodiscard]] QString stagedNote(const QString& relative) const;
    // Empties the tray.
    Q_INVOKABLE void clearTray();
    // Makes the locale of that name ("fr_FR") the program's, as a change of the system's locale does.
    Q_INVOKABLE void switchLocale(const QString& name);
};

} // namespace spacehound
