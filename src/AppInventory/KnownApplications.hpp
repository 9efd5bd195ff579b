#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace spacehound {

// Answers "does the system know an application with this bundle identifier?", the question asked before a
// support file is called an orphan. Linux keeps no register of application bundles, so the answer comes from
// every bundle (a folder whose name ends in ".app") anywhere below the application folders, bundles nested
// in bundles included: a wider net than the listed applications, so that fewer support files are offered
// for removal. Symbolic links are not followed. The folders are searched once, on the first question;
// afterwards any number of threads may ask.
class KnownApplications {
public:
    explicit KnownApplications(std::vector<std::string> applicationFolders);

    // Identifiers compare without regard to ASCII case.
    [[nodiscard]] bool contains(std::string_view bundleIdentifier) const;

private:
    void search() const;

    std::vector<std::string> m_folders;
    mutable std::once_flag m_searched;
    mutable std::unordered_set<std::string> m_identifiers;
};

} // namespace spacehound
