/*
 * Names the calling thread and counts usable processors, taking the affinity mask first and the
 * number of processors online as the fallback.
 */
#include "Platform/Threads.hpp"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <string>

#include "SpacehoundCore/Text.hpp"

namespace spacehound::Platform {

void setCurrentThreadName(std::string_view name)
{
    constexpr std::size_t limit = 15;
    // The copy supplies the terminating NUL that pthread_setname_np needs and a string_view may
    // lack.
    const std::string cut(Text::prefixWithin(name, limit));
    ::pthread_setname_np(::pthread_self(), cut.c_str());
}

unsigned activeProcessorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // This fails when the kernel's mask is larger than cpu_set_t.
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return static_cast<unsigned>(count);
    }
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 on failure, which becomes 1 here.
    return online > 0 ? static_cast<unsigned>(online) : 1;
}

} // namespace spacehound::Platform
