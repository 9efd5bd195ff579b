/*
 * Turns the process file list read under the given root into a snapshot, passing the program's own
 * pid to the reader; a list that is not complete is dropped whole and becomes an unknown snapshot.
 */
#include "SafetyGuard/OpenFileInspector.hpp"

#include <unistd.h>

#include "Platform/ProcessFiles.hpp"

namespace spacehound {

OpenFileInspector::OpenFileInspector(std::string procRoot)
    : m_procRoot(std::move(procRoot))
{
}

OpenFilesSnapshot OpenFileInspector::snapshot() const
{
    const ProcessFileList list = readProcessFiles(m_procRoot, static_cast<std::int32_t>(::getpid()));
    if (!list.isComplete)
        return OpenFilesSnapshot::unknown();
    std::vector<OpenFilesSnapshot::Entry> entries;
    entries.reserve(list.files.size());
    for (const ProcessFile& file : list.files)
        entries.push_back({ file.path, { file.pid, file.processName } });
    return OpenFilesSnapshot(entries);
}

} // namespace spacehound
