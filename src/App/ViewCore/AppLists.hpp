#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "AppInventory/InstalledApp.hpp"
#include "AppInventory/LaunchItem.hpp"
#include "AppInventory/UpdateStatus.hpp"

// The orders and filters of the applications page's lists. Each takes the model's list and gives the
// positions of the rows to show, in the order to show them, so rows keep pointing at the model's values.
namespace spacehound::AppLists {

// True when `filter` is empty or occurs in `name`, compared with Unicode case folding. Only the name is
// matched, and the filter is taken as typed (not trimmed).
[[nodiscard]] bool nameMatches(std::string_view name, std::string_view filter);

// The apps tab's list: larger totals first (bundle and support files), equal totals in the model's order,
// then only those whose name matches `filter`.
[[nodiscard]] std::vector<std::size_t> visibleApps(
    const std::vector<InstalledApp>& apps, std::string_view filter);

using StatusLookup = std::function<const UpdateStatus*(const std::string& path)>;

// The updates tab's list: every app not made by Apple, by update state (AppTexts::statusRank), equal
// ranks in the model's order.
[[nodiscard]] std::vector<std::size_t> updateRows(
    const std::vector<InstalledApp>& apps, const StatusLookup& statusOf);

// One section of the login items tab: the items of a scope, labels beginning with "com.apple." left out.
struct LoginSection {
    LaunchItem::Scope scope = LaunchItem::Scope::userAgent;
    std::vector<LaunchItem> items;
};

// The sections in scope order, each in the model's order; a scope without items has none.
[[nodiscard]] std::vector<LoginSection> loginSections(const std::vector<LaunchItem>& items);

} // namespace spacehound::AppLists
