#include "SpacehoundCore/PathGlob.hpp"

#include <fnmatch.h>
#include <locale.h>

#include <string>

#include "SpacehoundCore/Paths.hpp"

namespace spacehound::PathGlob {
namespace {

// fnmatch follows the thread's LC_CTYPE: in a UTF-8 locale "?" matches a character and a name that is not
// UTF-8 may match nothing. Matching under "C" makes it byte-wise whatever locale the program runs in.
class CLocaleScope {
public:
    CLocaleScope()
        : m_previous(uselocale(cLocale()))
    {
    }
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t cLocale()
    {
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return locale;
    }
    locale_t m_previous;
};

bool fnmatchBytes(const std::string& pattern, const std::string& text)
{
    return fnmatch(pattern.c_str(), text.c_str(), FNM_PERIOD) == 0;
}

} // namespace

bool matches(std::string_view path, std::string_view pattern, std::string_view home)
{
    const std::string expanded = Paths::expandingTilde(pattern, home);
    if (!expanded.starts_with('/'))
        return false;
    const auto patternParts = Paths::components(expanded);
    const auto pathParts = Paths::components(path);
    if (patternParts.size() != pathParts.size())
        return false;
    CLocaleScope scope;
    for (std::size_t i = 0; i < patternParts.size(); ++i) {
        if (!fnmatchBytes(patternParts[i], pathParts[i]))
            return false;
    }
    return true;
}

bool matchesName(std::string_view name, std::string_view pattern)
{
    CLocaleScope scope;
    return fnmatchBytes(std::string(pattern), std::string(name));
}

} // namespace spacehound::PathGlob
