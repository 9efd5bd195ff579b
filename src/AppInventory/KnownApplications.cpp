/*
 * Gathers the bundle identifiers found below the application folders into a set and answers
 * membership questions from it. The first question runs the search under the once flag, and later
 * ones only look the set up. Stored and asked identifiers pass through the same lowercasing, and a
 * lookup would miss if only one side changed it.
 */
#include "AppInventory/KnownApplications.hpp"

#include "AppInventory/InventoryText.hpp"
#include "Platform/PlistDictionary.hpp"
#include "SpacehoundCore/BulkDirectoryReader.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

KnownApplications::KnownApplications(std::vector<std::string> applicationFolders)
    : m_folders(std::move(applicationFolders))
{
}

bool KnownApplications::contains(std::string_view bundleIdentifier) const
{
    std::call_once(m_searched, [this] { search(); });
    return m_identifiers.contains(InventoryText::lowercased(bundleIdentifier));
}

void KnownApplications::search() const
{
    BulkDirectoryReader reader(32768);
    // The folders themselves may be links (to another disk, say); what lies below them is never followed.
    std::vector<std::string> stack;
    // Pushed in reverse because the stack is popped from its end, so the first folder given is
    // searched first.
    for (auto folder = m_folders.rbegin(); folder != m_folders.rend(); ++folder)
        stack.push_back(Paths::realPath(*folder).value_or(*folder));
    while (!stack.empty()) {
        // Moved out before the reading starts, since the callback pushes onto this same stack.
        const std::string folder = std::move(stack.back());
        stack.pop_back();
        (void)reader.forEachEntry(folder, [&](std::string_view name, const EntryInfo& entry) {
            if (entry.kind != EntryKind::directory)
                return;
            std::string path = Paths::appending(name, folder);
            if (name.ends_with(".app")) {
                const auto info = PlistDictionary::read(path + "/Contents/Info.plist");
                if (const auto identifier = info ? info->string("CFBundleIdentifier") : std::nullopt)
                    m_identifiers.insert(InventoryText::lowercased(*identifier));
            }
            // A bundle is pushed like any other folder, also when it gave no identifier, so a
            // bundle inside it is still found.
            stack.push_back(std::move(path));
        });
    }
}

} // namespace spacehound
