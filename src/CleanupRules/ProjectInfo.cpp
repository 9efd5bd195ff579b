/*
 * Converts a project record to and from JSON and hashes it, with the same three fields in each
 * function.
 */
#include "CleanupRules/ProjectInfo.hpp"

#include "CleanupRules/HashCombine.hpp"

namespace spacehound {

void to_json(JSON& json, const ProjectInfo& project)
{
    json = JSON::object();
    JSONField::putPath(json, "path", project.path);
    JSONField::putPath(json, "name", project.name);
    json["lastModified"] = project.lastModified.secondsSince1970;
}

void from_json(const JSON& json, ProjectInfo& project)
{
    project.path = JSONField::path(json, "path");
    project.name = JSONField::path(json, "name");
    project.lastModified = JSONField::date(json, "lastModified");
}

} // namespace spacehound

std::size_t std::hash<spacehound::ProjectInfo>::operator()(
    const spacehound::ProjectInfo& project) const noexcept
{
    // Hashes exactly the fields the defaulted equality compares; hashing anything equality ignores
    // would let equal records land in different buckets.
    return spacehound::hashCombine(project.path, project.name, project.lastModified.secondsSince1970);
}
