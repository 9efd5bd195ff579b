#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CleanupRules/PathPattern.hpp"
#include "CleanupRules/RuleBook.hpp"
#include "CleanupRules/RuleSettings.hpp"
#include "Resources/rulesJSON.hpp"
#include "SafetyGuard/SafetyGuard.hpp"
#include "SpacehoundCore/PathGlob.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "support/PatternSample.hpp"
#include "support/TemporaryFolder.hpp"

// Checks of the rule book the program ships: it must decode, keep the ids the rest of the program relies
// on, and its rules must find what they name, in an order where a more specific rule comes first, without
// ever reaching a place that holds the user's data.
namespace spacehound {
namespace {

const std::vector<CleanupRule>& shipped()
{
    static const std::vector<CleanupRule> rules = [] {
        auto decoded = RuleBook::decode(Resources::rulesJSON());
        if (!decoded)
            ADD_FAILURE() << "the shipped rules.json does not decode: " << decoded.error().message();
        return decoded.value_or(std::vector<CleanupRule> {});
    }();
    return rules;
}

const CleanupRule* find(const std::string& id)
{
    const auto& rules = shipped();
    const auto found
        = std::find_if(rules.begin(), rules.end(), [&](const CleanupRule& rule) { return rule.id == id; });
    return found == rules.end() ? nullptr : &*found;
}

bool isPlaceText(const std::string& text)
{
    return text.starts_with('/') || text == "~" || text.starts_with("~/");
}

TEST(ShippedRuleBook, DecodesAndIsTheStandardBook)
{
    ASSERT_FALSE(shipped().empty());
    EXPECT_EQ(RuleBook::standard(), shipped());
}

TEST(ShippedRuleBook, EveryRuleIsComplete)
{
    std::set<std::string> ids;
    std::map<std::string, ReclaimCategory> groups;
    for (const CleanupRule& rule : shipped()) {
        SCOPED_TRACE(rule.id);
        EXPECT_TRUE(ids.insert(rule.id).second) << "duplicate id";
        EXPECT_FALSE(rule.id.empty() || rule.title.empty() || rule.group.empty() || rule.symbol.empty());
        EXPECT_TRUE(rule.explanation.ends_with('.')) << "explanation: " << rule.explanation;
        EXPECT_NE(rule.category, ReclaimCategory::userSelected);
        EXPECT_NE(rule.category, ReclaimCategory::duplicates);
        // The suggestions page groups rules by `group` and takes the group's category from its first rule.
        const auto [group, added] = groups.emplace(rule.group, rule.category);
        EXPECT_EQ(group->second, rule.category) << "group \"" << rule.group << "\" spans two categories";

        for (const std::string& pattern : rule.patterns)
            EXPECT_TRUE(isPlaceText(pattern)) << pattern;
        for (const std::string& root : rule.roots)
            EXPECT_TRUE(isPlaceText(root)) << root;
        for (const std::string& name : rule.exclude)
            EXPECT_TRUE(!name.empty() && name.find('/') == std::string::npos) << name;
        switch (rule.matcher) {
        case CleanupRule::Matcher::glob:
            EXPECT_FALSE(rule.patterns.empty());
            break;
        case CleanupRule::Matcher::projectArtifacts:
            EXPECT_FALSE(rule.roots.empty() || rule.artifacts.empty());
            for (const CleanupRule::Artifact& artifact : rule.artifacts)
                EXPECT_FALSE(artifact.name.empty() || artifact.markers.empty()) << artifact.name;
            break;
        case CleanupRule::Matcher::unavailableSimulators:
        case CleanupRule::Matcher::largeOldFiles:
            EXPECT_TRUE(rule.patterns.empty() && rule.roots.empty());
            break;
        }
        if (rule.reportOnly) {
            EXPECT_FALSE(rule.preselected || rule.preselectOlderThanDays)
                << "a report-only rule is never preselected";
        }
    }
}

TEST(ShippedRuleBook, KeepsTheRulesTheProgramReliesOn)
{
    const RuleSettings defaults;
    struct Required {
        std::string id;
        CleanupRule::Matcher matcher;
    };
    for (const Required& required : std::vector<Required> { { "old-downloads", CleanupRule::Matcher::glob },
             { "project-artifacts", CleanupRule::Matcher::projectArtifacts },
             { "xcode-archives", CleanupRule::Matcher::glob },
             { "large-old-files", CleanupRule::Matcher::largeOldFiles },
             { "ios-backups", CleanupRule::Matcher::glob } }) {
        const CleanupRule* rule = find(required.id);
        ASSERT_TRUE(rule) << required.id;
        EXPECT_EQ(rule->matcher, required.matcher) << required.id;
        // Old downloads, archives, large files and backups are the user's to decide; none is checked for
        // them.
        if (required.id != "project-artifacts") {
            EXPECT_FALSE(rule->preselected || rule->preselectOlderThanDays || rule->reportOnly)
                << required.id;
        }
    }
    // The book alone behaves like the book with the default settings applied.
    EXPECT_EQ(find("old-downloads")->minAgeDays, defaults.oldDownloadsDays);
    EXPECT_EQ(find("project-artifacts")->staleAfterDays, defaults.projectStaleDays);
    EXPECT_EQ(find("xcode-archives")->minAgeDays, defaults.archivesAgeDays);
    EXPECT_EQ(find("large-old-files")->minAgeDays, defaults.largeFileAgeDays);
    EXPECT_EQ(find("large-old-files")->minSizeBytes, defaults.largeFileMinimumBytes);

    // Only a report-only rule of the category trash adds report-only bytes to the reclaimable totals.
    const auto& rules = shipped();
    EXPECT_TRUE(std::any_of(rules.begin(), rules.end(), [](const CleanupRule& rule) {
        return rule.reportOnly && rule.category == ReclaimCategory::trash
            && rule.matcher == CleanupRule::Matcher::glob;
    }));
}

// The fixture home: every "~" pattern of the book laid out once (a file when the sample name has an
// extension, else a folder), plus places that hold the user's data and must never be suggested.
class ShippedRuleBookOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const CleanupRule& rule : shipped()) {
            for (const std::string& pattern : rule.patterns) {
                if (pattern.starts_with('~'))
                    lay(test::samplePath(pattern, home()));
            }
        }
        for (const std::string& path : userData())
            lay(path);
    }

    void lay(const std::string& path) const
    {
        const std::string name = Paths::lastComponent(path);
        if (name.find('.', 1) == std::string::npos) {
            test::makeFolder(path);
            return;
        }
        test::makeFolder(Paths::parent(path));
        test::writeFile(path, "x");
    }

    [[nodiscard]] std::vector<std::string> userData() const
    {
        std::vector<std::string> paths;
        for (const char* relative : { "/.cache/rclone/vfs/remote/unsent.doc", "/.cache/obexd/photo.jpg",
                 "/.cache/vim/swap/notes.txt.swp", "/.config/hexchat/logs/libera.log",
                 "/.local/share/weechat/logs/irc.log", "/.local/share/keyrings/login.keyring",
                 "/.ssh/id_ed25519", "/.config/app/settings.json", "/.config/Code/User/settings.json",
                 "/Documents/thesis.odt", "/.mozilla/firefox/profile/places.sqlite",
                 "/Library/Caches/com.apple.bird/state.db", "/Library/Logs/DiagnosticReports",
                 "/.local/share/app/000003.log", "/.var/app/org.app/data/db.sqlite",
                 "/snap/app/common/notes.txt", "/.cargo/bin/tool", "/.gradle/gradle.properties",
                 "/.m2/settings.xml" })
            paths.push_back(home() + relative);
        return paths;
    }

    // What a glob rule finds, as the rule engine finds it: the expansions of its patterns, less the names
    // its excludes match and the folder-view files it never suggests.
    [[nodiscard]] std::vector<std::string> found(const CleanupRule& rule) const
    {
        std::vector<std::string> paths;
        for (const std::string& pattern : rule.patterns) {
            for (std::string& path : PathPattern::expand(pattern, home())) {
                const std::string name = Paths::lastComponent(path);
                const bool excluded = std::any_of(rule.exclude.begin(), rule.exclude.end(),
                    [&](const std::string& exclude) { return PathGlob::matchesName(name, exclude); });
                if (!excluded && name != ".DS_Store" && name != ".localized")
                    paths.push_back(std::move(path));
            }
        }
        return paths;
    }

    [[nodiscard]] const std::string& home() const { return m_home.home(); }

    test::TemporaryHome m_home;
};

TEST_F(ShippedRuleBookOnDisk, EveryPatternFindsWhatItNames)
{
    for (const CleanupRule& rule : shipped()) {
        const std::vector<std::string> paths = found(rule);
        for (const std::string& pattern : rule.patterns) {
            if (!pattern.starts_with('~'))
                continue;
            const std::string sample = test::samplePath(pattern, home());
            EXPECT_NE(std::find(paths.begin(), paths.end(), sample), paths.end())
                << rule.id << ": " << pattern;
        }
    }
}

TEST_F(ShippedRuleBookOnDisk, MoreSpecificRulesComeFirstAndNothingIsClaimedTwice)
{
    // What each path was claimed by, in book order, as the rule engine claims them.
    std::vector<std::pair<std::string, std::string>> claimed; // path, rule id
    for (const CleanupRule& rule : shipped()) {
        std::vector<std::string> paths = found(rule);
        for (const std::string& path : paths) {
            for (const auto& [earlier, by] : claimed) {
                // A later rule must not suggest a folder around an earlier rule's candidate: the earlier,
                // more specific rule would then be pointless. Inside or equal is fine: it is dropped.
                EXPECT_FALSE(Paths::isDescendant(earlier, path))
                    << rule.id << " suggests " << path << " around " << earlier << " of " << by;
            }
            for (const std::string& other : paths)
                EXPECT_FALSE(Paths::isDescendant(other, path))
                    << rule.id << " suggests " << path << " and " << other;
        }
        // Each place a rule names is its own: an earlier, more general rule must not have claimed it.
        for (const std::string& pattern : rule.patterns) {
            const std::string sample = test::samplePath(pattern, home());
            for (const auto& [earlier, by] : claimed) {
                EXPECT_FALSE(pattern.starts_with('~') && Paths::isSameOrDescendant(sample, earlier))
                    << pattern << " of " << rule.id << " is already taken by " << by;
            }
        }
        for (std::string& path : paths) {
            const bool taken = std::any_of(claimed.begin(), claimed.end(),
                [&](const auto& claim) { return Paths::isSameOrDescendant(path, claim.first); });
            if (taken)
                continue;
            // The rule a moved path is later attributed to (space that lasts) is the rule that suggested it.
            const auto attributed = RuleBook::rule(path, shipped(), home());
            EXPECT_EQ(attributed ? attributed->id : "", rule.id) << path;
            claimed.emplace_back(std::move(path), rule.id);
        }
    }
}

TEST_F(ShippedRuleBookOnDisk, TheSafetyGuardAllowsWhatTheRulesSuggest)
{
    // The engine drops what the guard refuses; a rule whose places it refuses would suggest nothing.
    const SafetyGuard guard(home(), "/opt/Spacehound.app");
    for (const CleanupRule& rule : shipped()) {
        if (rule.reportOnly)
            continue;
        for (const std::string& path : found(rule)) {
            const SafetyGuard::Verdict verdict = guard.check(path);
            EXPECT_TRUE(verdict.isAllowed())
                << rule.id << ": " << path
                << " is refused: " << explanation(verdict.reason.value_or(DenialReason::notAbsolute));
        }
    }
}

TEST_F(ShippedRuleBookOnDisk, NeverReachesTheUsersData)
{
    for (const CleanupRule& rule : shipped()) {
        for (const std::string& path : found(rule)) {
            for (const std::string& data : userData())
                EXPECT_FALSE(Paths::isSameOrDescendant(data, path)) << rule.id << " suggests " << path;
        }
    }
}

} // namespace
} // namespace spacehound
