// libvips before any Qt header: its headers use names Qt defines as macros.
#include <vips/vips8>

#include "CompressFixture.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QProcess>

#include "App/Models/CleanupTray.hpp"
#include "App/Shell/AppModel.hpp"
#include "ViewTestSupport.hpp"

namespace spacehound {

namespace {

// Returns the tool's standard output alone; its error stream goes straight to the test's own. A
// tool that cannot start, crashes, exits non-zero or runs past 300 seconds ends the whole process
// through qFatal, so callers never handle failure.
QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(program, arguments);
    if (!tool.waitForFinished(300'000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// `seconds` of FFmpeg's moving test picture at 320 × 240 with a tone, H.264 with AAC, index first.
void makeClip(const std::string& path, double seconds)
{
    const QString duration = QString::number(seconds);
    runTool("ffmpeg",
        { "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
            "testsrc2=size=320x240:rate=25:duration=" + duration, "-f", "lavfi", "-i",
            "sine=frequency=440:duration=" + duration, "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
            "yuv420p", "-c:a", "aac", "-movflags", "+faststart", QString::fromStdString(path) });
}

// Makes the file `bytes` long with allocated zeros at its end: a movie's player stops at its last frame,
// and the scan counts every byte.
void growTo(const std::string& path, off_t bytes)
{
    // Without O_TRUNC an existing clip keeps its bytes and only gains a tail, while a missing file
    // is created and becomes all zeros. posix_fallocate never shortens a file, and it returns its
    // error number instead of setting errno.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::posix_fallocate(fd, 0, bytes) != 0)
        qFatal("cannot grow %s", path.c_str());
    ::close(fd);
}

// A clip whose middle half was overwritten with zeros: its index still states every frame, while the
// frames there cannot be decoded.
void makeDamagedClip(const std::string& path, double seconds)
{
    makeClip(path, seconds);
    std::string bytes = test::readFile(path);
    // For 1000 bytes this zeroes 250 up to 750. The index survives because makeClip puts it at the
    // front, ahead of the frames.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 4),
        bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * 3 / 4), '\0');
    test::writeFile(path, bytes);
}

void makePhoto(const std::string& path)
{
    const vips::VImage noise = vips::VImage::gaussnoise(640, 480, vips::VImage::option()->set("sigma", 40.0));
    // The noise has one band; joining it with its two mirror images gives three differing bands,
    // so a colour picture. The cast clips values to 0–255 for the JPEG.
    noise.bandjoin({ noise.flip(VIPS_DIRECTION_HORIZONTAL), noise.flip(VIPS_DIRECTION_VERTICAL) })
        .cast(VIPS_FORMAT_UCHAR)
        .jpegsave(path.c_str(), vips::VImage::option()->set("Q", 92));
}

void layOutHome(const std::string& home)
{
    for (const char* folder : { "/Movies", "/Pictures", "/Documents/Letters" })
        test::makeFolder(home + folder);
    makeClip(home + "/Movies/clip.mp4", 2);
    // A byte-for-byte copy, so the two clips have identical content.
    test::writeFile(home + "/Movies/spare.mp4", test::readFile(home + "/Movies/clip.mp4"));
    makeClip(home + "/Movies/holiday.mp4", 1);
    makeDamagedClip(home + "/Movies/damaged.mp4", 10);
    growTo(home + "/Movies/holiday.mp4", 21'000'000);
    growTo(home + "/Movies/broken.mov", 25'000'000); // named like a movie, holding none
    makePhoto(home + "/Pictures/photo.jpg");
    test::writeFile(home + "/Documents/notes.txt", "Not a picture.\n");
}

} // namespace

CompressFixture::CompressFixture()
{
    // Has to come before layOutHome, whose makePhoto already uses libvips. The files are then in
    // place before makeApp runs.
    if (VIPS_INIT("CompressViewTests") != 0)
        qFatal("libvips did not start");
    layOutHome(homePath());
    makeApp();
}

// Gives the codec name and tag joined by a slash, such as "h264/avc1" for a clip from makeClip.
QString CompressFixture::videoCodec(const QString& relative) const
{
    return runTool("ffprobe",
        { "-v", "error", "-select_streams", "v", "-show_entries", "stream=codec_name,codec_tag_string", "-of",
            "csv=p=0:s=/", QString::fromUtf8(path(relative)) })
        .trimmed();
}

// Names the libvips loader that opened the file, judged by content: "jpegload" for photo.jpg.
// Empty if libvips cannot open it.
QString CompressFixture::pictureLoader(const QString& relative) const
{
    VipsImage* image = vips_image_new_from_file(path(relative).constData(), nullptr);
    if (!image) {
        vips_error_clear();
        return {};
    }
    const char* loader = nullptr;
    // The string belongs to the image, so it is copied into a QString before the unref.
    const QString name
        = vips_image_get_string(image, "vips-loader", &loader) == 0 ? QString(loader) : QString();
    g_object_unref(image);
    return name;
}

// Empty both for an item staged without a note and for a path that is not staged.
QString CompressFixture::stagedNote(const QString& relative) const
{
    for (const StagedItem& item : app().tray()->items()) {
        if (item.path == at(relative))
            return QString::fromStdString(item.note.value_or(""));
    }
    return {};
}

void CompressFixture::switchLocale(const QString& name)
{
    // The new default must be set before the event goes out, so that handlers reading QLocale()
    // see it. sendEvent delivers at once and takes no ownership, hence the event on the stack.
    QLocale::setDefault(QLocale(name));
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
}

void CompressFixture::clearTray()
{
    // Paths are collected first, so the tray's items are not changed while being looped over.
    std::vector<std::string> paths;
    for (const StagedItem& item : app().tray()->items())
        paths.push_back(item.path);
    app().tray()->unstage(paths);
}

void setUpViewTest(QQmlEngine&)
{
    publishAppFixture<CompressFixture>("CompressFixture", HomePlace::buildFolder);
}

} // namespace spacehound
