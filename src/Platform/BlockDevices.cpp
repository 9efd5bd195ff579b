/*
 * Answers questions about the disk behind a mount from the mount entry, sysfs and a folder of
 * label links. deviceOf turns a mount into a device number, which isRemovable and isLoopDevice
 * take; label works from the mount's source path instead. The two folders are set at construction
 * and no lookup changes them. Lookups that find nothing come back empty.
 */
#include "Platform/BlockDevices.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <memory>

#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound::Platform {
namespace {

constexpr unsigned loopMajor = 7;

// udev writes characters that are not safe in a file name as "\x" and two hexadecimal digits.
std::string decodedLabel(std::string_view name)
{
    std::string text;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // For "My\x20Disk" the escape at index 2 gives 2 * 16 + 0 = 32, a space, and i reaches 6
        // after the loop's own step. A cut or malformed escape is kept as it stands.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x'
            && Text::hexDigitValue(name[i + 2]) >= 0 && Text::hexDigitValue(name[i + 3]) >= 0) {
            text += static_cast<char>(
                Text::hexDigitValue(name[i + 2]) * 16 + Text::hexDigitValue(name[i + 3]));
            i += 3;
        } else {
            text += name[i];
        }
    }
    return text;
}

} // namespace

BlockDevices::BlockDevices(std::string sysRoot, std::string labelFolder)
    : m_sysRoot(std::move(sysRoot))
    , m_labelFolder(std::move(labelFolder))
{
}

std::optional<std::uint64_t> BlockDevices::deviceOf(const MountEntry& mount) const
{
    if (::major(mount.device) != 0)
        return mount.device;
    struct stat status { };
    if (mount.source.starts_with('/') && ::stat(mount.source.c_str(), &status) == 0
        && S_ISBLK(status.st_mode))
        return status.st_rdev;
    return std::nullopt;
}

std::optional<bool> BlockDevices::isRemovable(std::uint64_t device) const
{
    const std::string link
        = m_sysRoot + "/dev/block/" + std::to_string(::major(device)) + ":" + std::to_string(::minor(device));
    std::optional<std::string> folder = Paths::realPath(link);
    if (!folder)
        return std::nullopt;
    struct stat status { };
    // The folder of sda1 lies inside that of sda, which holds the flag. This needs the resolved
    // path, since the link's own parent is just dev/block.
    if (::stat((*folder + "/partition").c_str(), &status) == 0)
        folder = Paths::parent(*folder);
    std::ifstream flag(*folder + "/removable");
    char value = 0;
    if (!(flag >> value))
        return std::nullopt;
    return value == '1';
}

std::optional<std::string> BlockDevices::label(const MountEntry& mount) const
{
    const std::optional<std::string> source = Paths::realPath(mount.source);
    if (!source)
        return std::nullopt;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(m_labelFolder.c_str()), &::closedir);
    if (!folder)
        return std::nullopt;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // An entry that does not resolve gives an empty optional, which cannot equal source, known
        // to hold a path here.
        if (Paths::realPath(m_labelFolder + "/" + std::string(name)) == source)
            return decodedLabel(name);
    }
    return std::nullopt;
}

bool BlockDevices::isLoopDevice(std::uint64_t device)
{
    return ::major(device) == loopMajor;
}

} // namespace spacehound::Platform
