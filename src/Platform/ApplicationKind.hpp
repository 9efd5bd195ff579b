#pragma once

namespace spacehound {

// How an application is installed, which decides where it lies, what its data folders are, how it is
// removed and how its running processes are recognised.
enum class AppKind {
    bundle, // a folder ending in ".app" in an application folder
    flatpak, // a Flatpak application of the system's or the user's installation
    snap, // a Snap package under /snap
    appImage, // a single ".AppImage" file
};

} // namespace spacehound
