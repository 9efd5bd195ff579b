#include "Platform/RunningApplications.hpp"

#include "SpacehoundCore/Paths.hpp"

namespace spacehound::Platform {
namespace {

const ApplicationBundle* bundleHolding(
    const std::string& executable, const std::vector<ApplicationBundle>& bundles)
{
    const ApplicationBundle* innermost = nullptr;
    for (const auto& bundle : bundles)
        if (Paths::isDescendant(executable, bundle.path)
            && (!innermost || bundle.path.size() > innermost->path.size()))
            innermost = &bundle;
    return innermost;
}

} // namespace

std::vector<RunningApplication> runningApplications(
    const ProcFileSystem& proc, const std::vector<ApplicationBundle>& bundles)
{
    std::vector<RunningApplication> running;
    if (bundles.empty())
        return running;
    for (const pid_t pid : proc.processIds()) {
        const auto executable = proc.executablePath(pid);
        if (!executable)
            continue;
        if (const auto* bundle = bundleHolding(*executable, bundles))
            running.push_back({ pid, bundle->name, bundle->bundleIdentifier });
    }
    return running;
}

} // namespace spacehound::Platform
