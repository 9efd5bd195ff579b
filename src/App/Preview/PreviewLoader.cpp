/*
 * Gathers what a preview shows of one path into a PreviewContent. A stat picks the route: a folder
 * has its entries counted, a pipe, socket or device is only named by its mode, and a regular file
 * is opened, its head read and its type judged from name and head together. A picture type goes to
 * libvips, then to Qt's plugins if libvips does not know the format; anything else is tried as
 * text. The steps fill the same object, so an early return keeps the facts found so far. The stop
 * token is looked at between steps and while counting, never inside a picture decode.
 */
#include "App/Preview/PreviewLoader.hpp"

#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringDecoder>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "MediaCompress/ExclusiveOutput.hpp"
#include "MediaCompress/PictureDecoder.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"
#include "SpacehoundCore/UniqueFd.hpp"
#include "SpacehoundCore/UntouchedOpen.hpp"

namespace spacehound {

namespace {

QString display(std::string_view bytes)
{
    return QString::fromStdString(Text::displayString(bytes));
}

void takeFacts(PreviewContent& content, const struct stat& status)
{
    // The target fields are unsigned, so a negative value becomes 0 here; a plain cast would turn
    // it into a huge number.
    content.logicalSize = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    // On Linux st_blocks counts units of 512 bytes whatever the file system's block size: 8 blocks
    // are 4096 bytes. A sparse file can thus have far less allocated than its logical size.
    content.allocatedSize = status.st_blocks > 0 ? static_cast<std::uint64_t>(status.st_blocks) * 512 : 0;
    content.modifiedSeconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
}

// The entries of a folder, without "." and "..", or nothing when it cannot be listed.
std::optional<std::int64_t> countEntries(const std::string& path, const std::stop_token& stop)
{
    UniqueFd fd = openUntouched(path.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    // fdopendir takes over the descriptor only when it succeeds. After a failure `fd` still owns
    // it and closes it on return, so the release has to stay behind the null check.
    DIR* folder = fd ? ::fdopendir(fd.get()) : nullptr;
    if (!folder)
        return std::nullopt;
    (void)fd.release(); // the stream owns it now
    std::int64_t count = 0;
    while (const dirent* entry = ::readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            ++count;
        // Looked at whenever the count is a multiple of 4096, 0 included, to keep the check cheap
        // in large folders. A stopped count is partial but still returned as a value, not as
        // nullopt.
        if (count % 4096 == 0 && stop.stop_requested())
            break;
    }
    ::closedir(folder);
    return count;
}

// The type of something that is not a regular file, by its mode.
QString specialTypeName(mode_t mode)
{
    const char* name = S_ISFIFO(mode) ? "inode/fifo"
        : S_ISSOCK(mode)              ? "inode/socket"
        : S_ISCHR(mode)               ? "inode/chardevice"
        : S_ISBLK(mode)               ? "inode/blockdevice"
                                      : "application/octet-stream";
    return QMimeDatabase().mimeTypeForName(QString::fromLatin1(name)).comment();
}

// Up to `limit` bytes from the start of the file.
QByteArray readHead(int fd, std::int64_t limit)
{
    // The buffer is not zeroed: bytes past `filled` are garbage until the truncate at the end cuts
    // them off.
    QByteArray head(static_cast<qsizetype>(limit), Qt::Uninitialized);
    qsizetype filled = 0;
    // One pread may give fewer bytes than asked for. With a limit of 65536 and a first read of
    // 40000, the second asks for 25536 at offset 40000.
    while (filled < head.size()) {
        const ssize_t got = retryOnInterrupt([&] {
            return ::pread(fd, head.data() + filled, static_cast<std::size_t>(head.size() - filled), filled);
        });
        // 0 is the end of the file, a negative result an error; both keep what was read before.
        if (got <= 0)
            break;
        filled += got;
    }
    head.truncate(filled);
    return head;
}

bool looksLikeText(const QMimeType& type, const QByteArray& head)
{
    // A zero byte rules text out whatever the type says. This also turns away UTF-16 text with
    // Latin letters, where each such letter carries a zero byte.
    if (head.isEmpty() || head.contains('\0'))
        return false;
    if (type.inherits(QStringLiteral("text/plain")))
        return true;
    // The default type is the one given when neither name nor content matched anything; only then
    // do the bytes alone decide.
    return type.isDefault() && Text::isValidUtf8(std::string_view(head.constData(), head.size()));
}

// The head as text; a character cut in two at the end is left out.
QString decodeText(const QByteArray& head)
{
    // The decoder keeps state between calls: an incomplete sequence at the end is held back for a
    // next call instead of becoming a replacement character, as QString::fromUtf8 would make it.
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(head);
}

// `unknownType` lets the next decoder try; `damaged` ends the attempt.
enum class Decoding { decoded, damaged, unknownType };

// Decodes the picture through libvips (every type it reads, HEIC included), turned upright and scaled
// down to fit the preview.
Decoding decodeWithVips(const std::string& path, PreviewContent& content)
{
    const DecodedPicture decoded = decodePicture(path, PreviewContent::maxPictureSide);
    if (decoded.outcome == DecodedPicture::Outcome::unknownType)
        return Decoding::unknownType;
    content.pictureWidth = decoded.width;
    content.pictureHeight = decoded.height;
    if (decoded.outcome == DecodedPicture::Outcome::damaged)
        return Decoding::damaged;
    QImage picture(decoded.scaledWidth, decoded.scaledHeight, QImage::Format_RGBA8888);
    const auto rowBytes = static_cast<std::size_t>(decoded.scaledWidth) * 4;
    // The source rows lie back to back at 4 bytes a pixel, so row 2 of a picture 300 wide starts
    // at byte 2400. scanLine() finds the target row, so nothing here depends on QImage's stride.
    for (int row = 0; row < decoded.scaledHeight; ++row)
        std::memcpy(picture.scanLine(row), decoded.rgba.data() + row * rowBytes, rowBytes);
    content.picture = std::move(picture);
    return content.picture.isNull() ? Decoding::damaged : Decoding::decoded;
}

// Types libvips does not read but Qt's image plugins do (icons, for one), recognised by their content.
Decoding decodeWithQt(const std::string& path, PreviewContent& content)
{
    const UniqueFd fd = openRegularFile(path);
    QFile file;
    // A QFile opened on a descriptor does not close it by default; `fd` does, and being declared
    // first it outlives the file.
    if (!fd || !file.open(fd.get(), QIODevice::ReadOnly))
        return Decoding::damaged;
    const QByteArray type = QImageReader::imageFormat(&file);
    if (type.isEmpty())
        return Decoding::unknownType;
    QImageReader reader(&file, type);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid())
        return Decoding::damaged;
    const int side = PreviewContent::maxPictureSide;
    // Scales down only: 4000 x 3000 becomes 1600 x 1200, while a 32 x 32 icon keeps its size. It
    // must be set before read() to have an effect.
    if (size.width() > side || size.height() > side)
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    const QImage picture = reader.read();
    if (picture.isNull())
        return Decoding::damaged;
    content.picture = picture;
    content.pictureWidth = size.width();
    content.pictureHeight = size.height();
    return Decoding::decoded;
}

void loadRegularFile(const std::string& path, PreviewContent& content, const std::stop_token& stop)
{
    QMimeDatabase types;
    const UniqueFd fd = openRegularFile(path);
    if (!fd) {
        // The kind stays `file`, as the caller set it. With no bytes to look at, the type comes
        // from the name's extension alone.
        content.isReadable = false;
        content.typeName = types.mimeTypeForFile(content.name, QMimeDatabase::MatchExtension).comment();
        return;
    }
    const QByteArray head = readHead(fd.get(), PreviewContent::textLimit);
    const QMimeType type = types.mimeTypeForFileNameAndData(content.name, head);
    content.typeName = type.comment();
    if (stop.stop_requested())
        return;
    if (type.name().startsWith(QLatin1String("image/"))) {
        // A picture by its name whose first bytes are no picture's is damaged. Asking libvips about such a
        // file could take long: its text-matrix loader reads up to the first line break, however far.
        if (!types.mimeTypeForData(head).name().startsWith(QLatin1String("image/"))) {
            content.kind = PreviewContent::Kind::damagedPicture;
            return;
        }
        Decoding decoding = decodeWithVips(path, content);
        if (decoding == Decoding::unknownType)
            decoding = decodeWithQt(path, content);
        // A type that neither decoder knows ends here as damaged too.
        content.kind = decoding == Decoding::decoded ? PreviewContent::Kind::picture
                                                     : PreviewContent::Kind::damagedPicture;
    } else if (looksLikeText(type, head)) {
        content.kind = PreviewContent::Kind::text;
        content.text = decodeText(head);
        // Compares bytes with bytes, not with characters: a file of 100000 bytes gives a head of
        // 65536 and is cut, one of exactly 65536 is not.
        content.textIsCut = static_cast<std::int64_t>(content.logicalSize) > head.size();
    }
}

} // namespace

PreviewContent loadPreview(const std::string& path, std::stop_token stop)
{
    PreviewContent content;
    content.name = display(Paths::lastComponent(path));
    struct stat status { };
    // Any failure of stat, such as a dangling link, leaves the default kind `missing` with only
    // the name filled in.
    if (::stat(path.c_str(), &status) != 0)
        return content; // missing
    takeFacts(content, status);
    if (S_ISDIR(status.st_mode)) {
        content.kind = PreviewContent::Kind::folder;
        content.typeName = QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment();
        content.itemCount = countEntries(path, stop);
        content.isReadable = content.itemCount.has_value();
        return content;
    }
    content.kind = PreviewContent::Kind::file;
    // Returns before anything is opened: opening a pipe for reading would wait for a writer.
    if (!S_ISREG(status.st_mode)) {
        content.typeName = specialTypeName(status.st_mode);
        return content;
    }
    loadRegularFile(path, content, stop);
    return content;
}

} // namespace spacehound
