/*
 * Finds the media module, loads it once per process and hands out its table of operations. load()
 * passes the candidate paths to loadFrom(), which stops at the first module that fits this build,
 * or else keeps the last failure's reason.
 */
#include "MediaCompress/MediaLibrary.hpp"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

namespace spacehound::MediaLibrary {

namespace {

// Where the library lies: installed beside the program (PREFIX/bin/spacehound and
// PREFIX/LIBDIR/spacehound/…), else where this build made it.
std::vector<std::string> places()
{
    std::vector<std::string> places;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Two parents up from PREFIX/bin/spacehound is PREFIX. If the link cannot be read, only the
    // build's own path is tried.
    if (!error)
        places.push_back((program.parent_path().parent_path() / SPACEHOUND_MEDIA_MODULE_INSTALLED).string());
    places.emplace_back(SPACEHOUND_MEDIA_MODULE_BUILT);
    return places;
}

Loaded loadFrom(const std::vector<std::string>& places)
{
    Loaded loaded;
    for (const std::string& place : places) {
        // Never unloaded: libvips and GLib do not support it.
        void* library = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!library) {
            const char* reason = ::dlerror();
            loaded.error = reason ? reason : place + ": cannot be loaded";
            continue;
        }
        const auto entry = reinterpret_cast<MediaOperationsEntry>(::dlsym(library, mediaOperationsSymbol));
        const MediaOperations* operations = entry ? entry() : nullptr;
        // A table of another size comes from a different build, and calling through it could reach
        // the wrong function.
        if (!operations || operations->size != sizeof(MediaOperations)) {
            loaded.error = place + " is not this build's media library";
            continue;
        }
        loaded.operations = operations;
        // Drops the reason an earlier place left behind.
        loaded.error.clear();
        break;
    }
    return loaded;
}

} // namespace

const Loaded& load()
{
    static const Loaded loaded = loadFrom(places());
    return loaded;
}

} // namespace spacehound::MediaLibrary
