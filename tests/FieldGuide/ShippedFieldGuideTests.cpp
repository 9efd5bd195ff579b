#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CleanupRules/RuleBook.hpp"
#include "FieldGuide/FieldGuide.hpp"
#include "Resources/fieldGuideJSON.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "support/PatternSample.hpp"

// Checks of the field guide the program ships: it must decode, every entry must be complete and reachable
// (no earlier entry hides it), and it must describe every place the rule book names.
namespace spacehound {
namespace {

const std::string home = "/home/tester";

const FieldGuide& shipped()
{
    static const FieldGuide guide = [] {
        auto decoded = FieldGuide::decode(Resources::fieldGuideJSON());
        if (!decoded)
            ADD_FAILURE() << "the shipped fieldguide.json does not decode: " << decoded.error().message();
        return FieldGuide(decoded.value_or(std::vector<FieldGuideEntry> {}), home);
    }();
    return guide;
}

bool isSentence(const std::string& text)
{
    return !text.empty() && (text.ends_with('.') || text.ends_with(".”"));
}

TEST(ShippedFieldGuide, DecodesAndIsTheStandardGuide)
{
    ASSERT_FALSE(shipped().entries().empty());
    const FieldGuide standard = FieldGuide::standard(home);
    EXPECT_EQ(standard.entries(), shipped().entries());
    EXPECT_EQ(standard.home(), home);
}

TEST(ShippedFieldGuide, EveryEntryIsCompleteAndReachable)
{
    std::set<std::string> ids;
    for (const FieldGuideEntry& entry : shipped().entries()) {
        SCOPED_TRACE(entry.id);
        EXPECT_TRUE(ids.insert(entry.id).second) << "duplicate id";
        EXPECT_FALSE(entry.title.empty());
        // The notes put the texts after one another, so each must be a whole sentence.
        EXPECT_TRUE(isSentence(entry.what)) << entry.what;
        EXPECT_TRUE(isSentence(entry.withoutIt)) << entry.withoutIt;
        EXPECT_TRUE(!entry.manage || isSentence(*entry.manage)) << entry.manage.value_or("");
        EXPECT_TRUE(!entry.app || !entry.app->empty());
        EXPECT_FALSE(entry.paths.empty() && entry.names.empty()) << "describes nothing";
        // An entry that an earlier one hides for one of its own patterns would never be shown there.
        for (const std::string& pattern : entry.paths) {
            EXPECT_TRUE(pattern.starts_with('/') || pattern == "~" || pattern.starts_with("~/")) << pattern;
            const FieldGuideEntry* found = shipped().entry(test::samplePath(pattern, home));
            EXPECT_EQ(found ? found->id : "", entry.id) << pattern;
        }
        for (const std::string& name : entry.names) {
            EXPECT_EQ(name.find('/'), std::string::npos) << name;
            const FieldGuideEntry* found = shipped().entry("/srv/project/" + test::sampleName(name));
            EXPECT_EQ(found ? found->id : "", entry.id) << name;
        }
    }
}

TEST(ShippedFieldGuide, DescribesEveryPlaceTheRuleBookNames)
{
    const auto rules = RuleBook::standard();
    ASSERT_FALSE(rules.empty());
    // Artifact folder names too common to describe wherever they appear.
    const std::set<std::string> generic = { "target", "build", "dist", "_build", "obj", "bin" };
    for (const CleanupRule& rule : rules) {
        for (const std::string& pattern : rule.patterns) {
            const std::string path = test::samplePath(pattern, home);
            const auto match = shipped().lookup(path);
            // The home folder's own entry describes everything in it; a place of the book needs its own.
            EXPECT_TRUE(match && match->entry.id != "home") << rule.id << ": " << pattern;
        }
        for (const CleanupRule::Artifact& artifact : rule.artifacts) {
            if (generic.contains(artifact.name))
                continue;
            EXPECT_TRUE(shipped().entry(home + "/src/project/" + artifact.name))
                << rule.id << ": " << artifact.name;
        }
    }
}

TEST(ShippedFieldGuide, LooksUpWhatPeopleAskAbout)
{
    struct Case {
        std::string path, id;
        bool isInside;
    };
    const std::vector<Case> cases = {
        { home + "/.cache/pip/http/a", "pip-cache", true },
        { home + "/.cache/unknown-app", "app-cache", false },
        { home + "/.local/share/Trash/files/old.txt", "home-trash", true },
        { home + "/.gradle", "gradle-home", false },
        { home + "/src/app/.gradle", "project-gradle", false },
        { home + "/src/app/node_modules/left-pad/index.js", "node-modules", true },
        { home + "/.config/google-chrome/Default", "browser-profiles", true },
        { home + "/.var/app/org.gimp.GIMP/cache", "flatpak-app-cache", false },
        { home + "/snap/firefox/common/.mozilla", "snap-app", true },
        { home + "/Documents/thesis.odt", "documents", true },
        { home + "/notes.txt", "home", true },
        { "/var/lib/docker/overlay2", "docker", true },
        { "/var/log/journal/abc/system.journal", "journal", true },
        { "/usr/share/fonts", "usr", true },
        { "/media/ann/USB/.Trash-1000", "drive-trash", false },
    };
    for (const Case& c : cases) {
        const auto match = shipped().lookup(c.path);
        ASSERT_TRUE(match) << c.path;
        EXPECT_EQ(match->entry.id, c.id) << c.path;
        EXPECT_EQ(match->isInside, c.isInside) << c.path;
    }
}

} // namespace
} // namespace spacehound
