/*
 * Works out which rows the applications page shows and in what order. The apps and updates lists
 * sort and filter position numbers, never the model's vector, so a result holds only while that
 * vector keeps its order and size. The login sections hold copies of their items instead.
 */
#include "App/ViewCore/AppLists.hpp"

#include <unicode/unistr.h>

#include <algorithm>
#include <numeric>

#include "App/ViewCore/AppTexts.hpp"

namespace spacehound::AppLists {

namespace {

icu::UnicodeString folded(std::string_view text)
{
    icu::UnicodeString unicode
        = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    unicode.foldCase();
    return unicode;
}

std::vector<std::size_t> positions(std::size_t count)
{
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    return order;
}

} // namespace

bool nameMatches(std::string_view name, std::string_view filter)
{
    // ICU's indexOf gives -1 for an empty search string, so the empty filter has to be answered
    // here.
    if (filter.empty())
        return true;
    // Both sides are folded, so "ÉDIT" is found in "Éditeur".
    return folded(name).indexOf(folded(filter)) >= 0;
}

std::vector<std::size_t> visibleApps(const std::vector<InstalledApp>& apps, std::string_view filter)
{
    std::vector<std::size_t> order = positions(apps.size());
    // Totals of 5, 9 and 5 give positions 1, 0, 2: the stable sort keeps the tie in order.
    std::ranges::stable_sort(
        order, std::ranges::greater {}, [&](std::size_t at) { return apps[at].totalBytes(); });
    std::erase_if(order, [&](std::size_t at) { return !nameMatches(apps[at].name, filter); });
    return order;
}

std::vector<std::size_t> updateRows(const std::vector<InstalledApp>& apps, const StatusLookup& statusOf)
{
    std::vector<std::size_t> order = positions(apps.size());
    // Filtering before the sort means the lookup is never asked about Apple's apps.
    std::erase_if(order, [&](std::size_t at) { return apps[at].isApple; });
    std::ranges::stable_sort(order, std::ranges::less {},
        [&](std::size_t at) { return AppTexts::statusRank(statusOf(apps[at].path)); });
    return order;
}

std::vector<LoginSection> loginSections(const std::vector<LaunchItem>& items)
{
    std::vector<LoginSection> sections;
    for (const LaunchItem::Scope scope : LaunchItemScopes::allCases) {
        LoginSection section { scope, {} };
        for (const LaunchItem& item : items) {
            if (item.scope == scope && !item.label.starts_with("com.apple."))
                section.items.push_back(item);
        }
        if (!section.items.empty())
            sections.push_back(std::move(section));
    }
    return sections;
}

} // namespace spacehound::AppLists
