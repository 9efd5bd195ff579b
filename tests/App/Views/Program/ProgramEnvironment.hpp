#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <sys/stat.h>

#include "support/TemporaryFolder.hpp"

namespace spacehound::test {

// The environment the real program runs in for a test: its home, preferences, data folders and runtime
// folder all inside `root` (made here), so it reads and writes nothing of the machine's.
inline QProcessEnvironment programEnvironment(const TemporaryFolder& root)
{
    for (const char* folder : { "home", "config", "data", "spacehound", "run" })
        makeFolder(root / folder);
    ::chmod((root / "run").c_str(), 0700);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", QString::fromStdString(root / "home"));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(root / "config"));
    environment.insert("XDG_DATA_HOME", QString::fromStdString(root / "data"));
    environment.insert("SPACEHOUND_DATA_DIR", QString::fromStdString(root / "spacehound"));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(root / "run"));
    return environment;
}

} // namespace spacehound::test
