#pragma once

#include <string>

namespace spacehound::test {

// Makes an AppImage at `path` the way the real ones are laid out: the ELF program `runtime` followed by a
// SquashFS image of `imageFolder`, made with mksquashfs (compressed with `compression`, one of its -comp
// names). With a real program as runtime the file runs as that program, which tests use to have an AppImage
// process. The file is made executable. Fails the test (with an exception) when mksquashfs fails.
void makeAppImage(const std::string& path, const std::string& imageFolder,
    const std::string& runtime = "/bin/true", const std::string& compression = "gzip");

} // namespace spacehound::test
