/*
 * Matches the processes of a /proc tree with the installed applications they run.
 * runningApplications builds one ProcessMatcher and asks it about each pid in turn. The matcher
 * tries the executable's path, then the Flatpak sandbox, the Snap control group and the AppImage
 * variable, and stops at the first match. An application with several processes gives one entry
 * for each of them. Matches are passed around as pointers into the bundle list, and names are
 * copied out only for the result.
 */
#include "Platform/RunningApplications.hpp"

#include <algorithm>

#include "SpacehoundCore/Paths.hpp"

namespace spacehound::Platform {
namespace {

using Bundles = std::vector<ApplicationBundle>;

// The bundle or AppImage that the executable belongs to: the innermost bundle holding it, or the AppImage
// that it is.
const ApplicationBundle* applicationOfExecutable(const std::string& executable, const Bundles& bundles)
{
    const ApplicationBundle* innermost = nullptr;
    for (const auto& bundle : bundles) {
        // An AppImage is a single file, so equality settles it at once; a bundle match has to go
        // on, since a nested bundle may come later in the list.
        if (bundle.kind == AppKind::appImage && executable == bundle.path)
            return &bundle;
        // Bundles that hold the same executable lie on one path, so the longer path is the inner
        // one. For "/opt/suite/tools/bin/x", "/opt/suite/tools" (16 bytes) wins over "/opt/suite"
        // (10), in whichever order they are listed.
        if (bundle.kind == AppKind::bundle && Paths::isDescendant(executable, bundle.path)
            && (!innermost || bundle.path.size() > innermost->path.size()))
            innermost = &bundle;
    }
    return innermost;
}

// The first match wins. A bundle without an identifier equals no text, not even an empty one. The
// pointer is valid as long as `bundles` is unchanged.
const ApplicationBundle* find(const Bundles& bundles, AppKind kind, std::string_view identifier)
{
    const auto found = std::ranges::find_if(bundles, [&](const ApplicationBundle& bundle) {
        return bundle.kind == kind && bundle.bundleIdentifier == identifier;
    });
    return found == bundles.end() ? nullptr : &*found;
}

// The Snap whose control group holds the process: systemd names it "snap.<name>.<app>-<id>.scope" (or
// ".service"), one component of a line of the cgroup file.
std::optional<std::string> snapOfControlGroups(std::string_view groups)
{
    constexpr std::string_view prefix = "snap.";
    for (std::size_t at = groups.find(prefix); at != std::string_view::npos;
         at = groups.find(prefix, at + 1)) {
        // The prefix counts only at the start of a path component, so the "snap." inside
        // "/my-snap.x" is passed over and the search goes on.
        if (at > 0 && groups[at - 1] != '/')
            continue;
        const std::string_view rest = groups.substr(at + prefix.size());
        const auto dot = rest.find('.');
        const auto end = rest.find_first_of("/\n");
        // The dot must come before the component ends; when no slash or line end follows, end is
        // npos, larger than any position. In "0::/a/snap.notes.edit-1.scope" rest is
        // "notes.edit-1.scope", dot is 5 and the name is "notes".
        if (dot != std::string_view::npos && dot > 0 && dot < end)
            return std::string(rest.substr(0, dot));
    }
    return std::nullopt;
}

bool hasKind(const Bundles& bundles, AppKind kind)
{
    return std::ranges::any_of(
        bundles, [kind](const ApplicationBundle& bundle) { return bundle.kind == kind; });
}

// Which of `bundles` the process runs, asking /proc only what the kinds present need.
class ProcessMatcher {
public:
    // The kinds present are worked out once here, not for each process. Only references are kept,
    // so `proc` and `bundles` must outlive the matcher.
    ProcessMatcher(const ProcFileSystem& proc, const Bundles& bundles)
        : m_proc(proc)
        , m_bundles(bundles)
        , m_flatpaks(hasKind(bundles, AppKind::flatpak))
        , m_snaps(hasKind(bundles, AppKind::snap))
        , m_appImages(hasKind(bundles, AppKind::appImage))
    {
    }

    [[nodiscard]] const ApplicationBundle* applicationOf(pid_t pid) const
    {
        // Asked without a flag because it serves both plain bundles and AppImages.
        const ApplicationBundle* found = byExecutable(pid);
        if (!found && m_flatpaks)
            found = byFlatpakSandbox(pid);
        if (!found && m_snaps)
            found = bySnapGroup(pid);
        // Comes last because child processes inherit the environment: a program started from an
        // AppImage carries the variable too, but is matched by its own executable, sandbox or
        // control group first.
        if (!found && m_appImages)
            found = byAppImageVariable(pid);
        return found;
    }

private:
    [[nodiscard]] const ApplicationBundle* byExecutable(pid_t pid) const
    {
        const auto executable = m_proc.executablePath(pid);
        return executable ? applicationOfExecutable(*executable, m_bundles) : nullptr;
    }

    [[nodiscard]] const ApplicationBundle* byFlatpakSandbox(pid_t pid) const
    {
        const auto id = m_proc.flatpakApplication(pid);
        return id ? find(m_bundles, AppKind::flatpak, *id) : nullptr;
    }

    [[nodiscard]] const ApplicationBundle* bySnapGroup(pid_t pid) const
    {
        const auto groups = m_proc.controlGroups(pid);
        const auto name = groups ? snapOfControlGroups(*groups) : std::nullopt;
        return name ? find(m_bundles, AppKind::snap, *name) : nullptr;
    }

    [[nodiscard]] const ApplicationBundle* byAppImageVariable(pid_t pid) const
    {
        const auto file = m_proc.environmentVariable(pid, "APPIMAGE");
        return file ? find(m_bundles, AppKind::appImage, *file) : nullptr;
    }

    const ProcFileSystem& m_proc;
    const Bundles& m_bundles;
    bool m_flatpaks;
    bool m_snaps;
    bool m_appImages;
};

} // namespace

std::vector<RunningApplication> runningApplications(const ProcFileSystem& proc, const Bundles& bundles)
{
    std::vector<RunningApplication> running;
    // Without bundles nothing can match, so the process list is not read at all.
    if (bundles.empty())
        return running;
    const ProcessMatcher matcher(proc, bundles);
    for (const pid_t pid : proc.processIds()) {
        // A process that exits after the listing can no longer be read, matches nothing and is
        // left out.
        if (const auto* application = matcher.applicationOf(pid))
            running.push_back({ pid, application->name, application->bundleIdentifier });
    }
    return running;
}

} // namespace spacehound::Platform
