#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Persistence/SnapshotStore.hpp"
#include "Persistence/StoreFile.hpp"

// What people are told, once, about a record file that the start found damaged (and kept aside) or that
// cannot be used at all because something other than a regular file stands in its place. One notice per
// store; the app model puts the notices of one start into one alert.
namespace spacehound::StoreNotices {

// The stores of the data folder that people know by what they keep.
enum class Store { history, tray, lasting, snapshots };

struct Notice {
    std::string title;
    std::string message;

    friend bool operator==(const Notice&, const Notice&) = default;
};

// The title of an alert that holds the notices of several stores.
inline constexpr const char* severalTitle = "Some of Spacehound's records couldn't be read";

// The history file, kept aside: how many cleanups were kept, how many could not be read (when that is
// known) and where the file as it was went.
[[nodiscard]] Notice historySetAside(const SetAside& setAside);
// The cleanup tray's or the regrowth records' file, kept aside.
[[nodiscard]] Notice setAside(Store store, const SetAside& setAside);
// The snapshots' index, made again from the snapshot files.
[[nodiscard]] Notice snapshotsRebuilt(const SnapshotStore::RebuiltIndex& rebuilt);
// A store whose file is no regular file: it is neither read nor written.
[[nodiscard]] Notice unusable(Store store, const Error& error);

// One alert for the notices of a start, in their order: the notice itself when there is one, else the
// several title over every message, a paragraph each. Nothing for none.
[[nodiscard]] std::optional<Notice> joined(const std::vector<Notice>& notices);

} // namespace spacehound::StoreNotices
