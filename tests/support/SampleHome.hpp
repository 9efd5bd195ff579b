#pragma once

#include <string>

namespace spacehound::test {

// The home the map, overview and chart tests look at, laid out in `home`: thumbnails and a browser blob
// in the cache, a stale project (its node_modules untouched for 100 days) beside a live one, an old
// download, videos, music, and documents with a name that is not UTF-8, one of 255 bytes and sixty small
// notes. Every file's blocks are allocated, so a scan counts them; the project folder is the largest.
void layOutSampleHome(const std::string& home);

} // namespace spacehound::test
