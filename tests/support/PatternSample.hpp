#pragma once

#include <string>
#include <string_view>

#include "SpacehoundCore/Paths.hpp"

namespace spacehound::test {

// A name that the fnmatch pattern matches: "*" becomes "sample", "?" becomes "x" and a bracket expression
// its first character ("*.[iI]so" gives "sample.iso"). Negated brackets are not supported.
inline std::string sampleName(std::string_view pattern)
{
    std::string name;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '*') {
            name += "sample";
        } else if (c == '?') {
            name += 'x';
        } else if (c == '[' && i + 1 < pattern.size()) {
            name += pattern[i + 1];
            i = pattern.find(']', i + 2);
            if (i == std::string_view::npos)
                break;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            name += pattern[++i];
        } else {
            name += c;
        }
    }
    return name;
}

// A path that the path pattern matches, with "~" standing for `home`: each component made by sampleName.
inline std::string samplePath(std::string_view pattern, const std::string& home)
{
    std::string path;
    if (pattern == "~" || pattern.starts_with("~/")) {
        path = home;
        pattern.remove_prefix(1);
    }
    for (const std::string& component : Paths::components(pattern))
        path += "/" + sampleName(component);
    return path.empty() ? "/" : path;
}

} // namespace spacehound::test
