#include <gtest/gtest.h>

#include <pthread.h>

#include <string>
#include <thread>

#include "Platform/Threads.hpp"

namespace spacehound {
namespace {

std::string nameOfThreadNamed(const std::string& name)
{
    std::string seen;
    std::thread([&] {
        Platform::setCurrentThreadName(name);
        char buffer[32] = {};
        ::pthread_getname_np(::pthread_self(), buffer, sizeof buffer);
        seen = buffer;
    }).join();
    return seen;
}

TEST(Threads, NamesAreCutToFifteenBytes)
{
    EXPECT_EQ(nameOfThreadNamed("SH scan 0"), "SH scan 0");
    EXPECT_EQ(nameOfThreadNamed("ProcessRunner output"), "ProcessRunner o");
    // "é" is two bytes; a cut that would split it stops before it.
    EXPECT_EQ(nameOfThreadNamed("abcdefghijklmn\xc3\xa9"), "abcdefghijklmn");
    EXPECT_GE(Platform::activeProcessorCount(), 1u);
}

} // namespace
} // namespace spacehound
