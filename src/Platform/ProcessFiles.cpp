#include "Platform/ProcessFiles.hpp"

#include <unistd.h>

#include "Platform/ProcFileSystem.hpp"
#include "Platform/PseudoFiles.hpp"

namespace spacehound {
namespace {

constexpr std::string_view deletedMark = " (deleted)";

// A descriptor's target when it names a file: absolute, without the kernel's " (deleted)" mark. Sockets,
// pipes and anonymous inodes read as "socket:[…]" and the like.
std::optional<std::string> descriptorPath(const std::string& link)
{
    std::string target(4096, '\0');
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
        return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    if (!target.starts_with('/'))
        return std::nullopt;
    if (target.ends_with(deletedMark))
        target.resize(target.size() - deletedMark.size());
    return target;
}

std::string processName(const std::string& processFolder, std::int32_t pid)
{
    std::string name = Platform::readSmallFile(processFolder + "/comm").value_or(std::string());
    while (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name.empty() ? "pid " + std::to_string(pid) : name;
}

} // namespace

ProcessFileList readProcessFiles(const std::string& procRoot, std::int32_t ownPid)
{
    const Platform::ProcFileSystem proc(procRoot);
    ProcessFileList list;
    // A readable /proc always lists at least the reading process, so an empty list means it could not be
    // read and tells nothing.
    const std::vector<pid_t> pids = proc.processIds();
    if (pids.empty())
        return list;
    for (const pid_t pid : pids) {
        if (pid == ownPid || pid <= 0)
            continue;
        const std::string folder = procRoot + "/" + std::to_string(pid);
        const std::string name = processName(folder, pid);
        if (auto executable = proc.executablePath(pid))
            list.files.push_back({ pid, name, std::move(*executable) });
        const std::string descriptors = folder + "/fd";
        for (const std::string& descriptor : Platform::folderNames(descriptors)) {
            if (auto path = descriptorPath(descriptors + "/" + descriptor))
                list.files.push_back({ pid, name, std::move(*path) });
        }
    }
    list.isComplete = true;
    return list;
}

} // namespace spacehound
