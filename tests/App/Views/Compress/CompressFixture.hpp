#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

#include "support/TemporaryFolder.hpp"

namespace spacehound {

class AppModel;

// The compress page's tests run over the real app model in a temporary home of real media: a short clip
// and a photo to compress, a spare clip to take away from under the queue, a large clip worth suggesting,
// a file named like a movie that holds none, and a note and a folder that are no media at all. Clips come
// from the ffmpeg tool, the photo from libvips; copies are read back with ffprobe and libvips. The
// singleton "CompressFixture" of "SpacehoundTest"; its app model is published as the singleton "AppModel".
class CompressFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString home READ home CONSTANT)
    // A tree is shown and neither a scan nor an analysis runs.
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    CompressFixture();
    ~CompressFixture() override;

    [[nodiscard]] AppModel& app() { return *m_app; }
    [[nodiscard]] QString home() const;
    [[nodiscard]] bool ready() const;

    Q_INVOKABLE void scan();
    // The exact bytes of a path relative to the home folder, and its file URL.
    Q_INVOKABLE [[nodiscard]] QByteArray path(const QString& relative) const;
    Q_INVOKABLE [[nodiscard]] QUrl url(const QString& relative) const;
    Q_INVOKABLE [[nodiscard]] bool exists(const QString& relative) const;
    Q_INVOKABLE void remove(const QString& relative) const;
    // The video streams' codec and tag as ffprobe reads them, "hevc/hvc1" for the copies.
    Q_INVOKABLE [[nodiscard]] QString videoCodec(const QString& relative) const;
    // The loader libvips reads the file with ("heifload" for HEIC), or empty when it cannot read it.
    Q_INVOKABLE [[nodiscard]] QString pictureLoader(const QString& relative) const;
    // The source and note of the tray's item at that path; empty when it is not staged.
    Q_INVOKABLE [[nodiscard]] QString stagedSource(const QString& relative) const;
    Q_INVOKABLE [[nodiscard]] QString stagedNote(const QString& relative) const;
    // Empties the tray.
    Q_INVOKABLE void clearTray();
    // Makes the locale of that name ("fr_FR") the program's, as a change of the system's locale does.
    Q_INVOKABLE void switchLocale(const QString& name);

Q_SIGNALS:
    void readyChanged();

private:
    test::TemporaryHome m_home;
    std::unique_ptr<AppModel> m_app;
};

} // namespace spacehound
