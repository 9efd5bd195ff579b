/*
 * Builds a strategy's menu text from its kind; only the folder kind reads the stored folder.
 */
#include "Duplicates/KeepStrategy.hpp"

#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

std::string KeepStrategy::title() const
{
    switch (m_kind) {
    case Kind::newest:
        return "Keep newest";
    case Kind::oldest:
        return "Keep oldest";
    case Kind::preferredFolder:
        return "Keep in \u201C" + Paths::lastComponent(m_folder) + "\u201D";
    }
    return {};
}

} // namespace spacehound
