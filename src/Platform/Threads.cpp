#include "Platform/Threads.hpp"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <string>

namespace spacehound::Platform {

void setCurrentThreadName(std::string_view name)
{
    constexpr std::size_t limit = 15;
    std::size_t length = name.size() < limit ? name.size() : limit;
    // Do not split a UTF-8 sequence: back up over continuation bytes.
    while (length > 0 && length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        --length;
    const std::string cut(name.substr(0, length));
    ::pthread_setname_np(::pthread_self(), cut.c_str());
}

unsigned activeProcessorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return static_cast<unsigned>(count);
    }
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<unsigned>(online) : 1;
}

} // namespace spacehound::Platform
