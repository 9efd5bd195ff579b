#pragma once

#include <string_view>

namespace spacehound::Platform {

// Names the calling thread. Linux keeps at most 15 bytes of a thread name, so longer names are cut there
// (at a character boundary) rather than refused.
void setCurrentThreadName(std::string_view name);

// The processors this process may run on (its affinity mask, which containers narrow), at least 1.
[[nodiscard]] unsigned activeProcessorCount();

} // namespace spacehound::Platform
