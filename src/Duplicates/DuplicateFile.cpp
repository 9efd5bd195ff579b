/*
 * Works out, from the fields of one copy, which names it has, what moving them all would free and
 * whether it lies in a build folder.
 */
#include "Duplicates/DuplicateFile.hpp"

#include <array>
#include <string_view>

#include "SpacehoundCore/Paths.hpp"

namespace spacehound {
namespace {

constexpr std::array<std::string_view, 5> buildFolderNames { "build", ".build", "DerivedData", ".next",
    ".gradle" };

} // namespace

std::string DuplicateFile::folder() const
{
    return Paths::parent(path);
}

std::vector<std::string> DuplicateFile::names() const
{
    std::vector<std::string> all { path };
    all.insert(all.end(), otherNames.begin(), otherNames.end());
    return all;
}

bool DuplicateFile::hasEveryName() const
{
    // The 1 stands for `path`. With a link count of 3 and one other name, 3 <= 2 fails, so
    // freedBytes() gives 0.
    return onDisk.linkCount <= 1 + otherNames.size();
}

std::uint64_t DuplicateFile::freedBytes() const
{
    return hasEveryName() ? allocatedSize : 0;
}

bool DuplicateFile::isInBuildFolder() const
{
    for (const std::string& component : Paths::components(folder()))
        for (const std::string_view name : buildFolderNames)
            if (component == name)
                return true;
    return false;
}

} // namespace spacehound
