#pragma once

#include <functional>
#include <string>

#include "SpacehoundCore/JSON.hpp"
#include "SpacehoundCore/Time.hpp"

namespace spacehound {

// The development project a build-artifact folder belongs to.
struct ProjectInfo {
    std::string path; // the project folder
    std::string name; // its last path component
    Date lastModified; // when the project was last worked on

    friend bool operator==(const ProjectInfo&, const ProjectInfo&) = default;
};

// JSON form with the keys "path", "name" and "lastModified" (seconds since 1970).
void to_json(JSON& json, const ProjectInfo& project);
void from_json(const JSON& json, ProjectInfo& project);

} // namespace spacehound

template <> struct std::hash<spacehound::ProjectInfo> {
    std::size_t operator()(const spacehound::ProjectInfo& project) const noexcept;
};
