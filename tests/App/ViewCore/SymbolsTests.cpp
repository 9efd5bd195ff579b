/*
 * Checks that symbol names reaching the views have a glyph to draw. The names come from two sides:
 * the QML files are scanned as text with a regular expression, and the engine's categories, file
 * kinds and regrowth values are asked for theirs. Both sides are looked up with Symbols::contains,
 * and the last test covers what a lookup gives for a name that is not in the table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "App/ViewCore/FieldGuideNotes.hpp"
#include "App/ViewCore/Symbols.hpp"
#include "ScanEngine/FileKind.hpp"
#include "SpacehoundCore/ReclaimCategory.hpp"

namespace spacehound {
namespace {

// Every symbol name written in a QML file: a string given to a property whose name ends in "symbol" or
// "Symbol" (`symbol: "chart.pie"`, `emptySymbol: "tray"`).
std::set<std::string> symbolNamesInQml()
{
    std::set<std::string> names;
    // The optional middle part steps over a condition, so `symbol: open ? "a" : "b"` captures "a".
    // Matching goes line by line, so the property and its string must share a line.
    const std::regex assignment(R"re([sS]ymbol\s*:\s*(?:[^"\n]*\?\s*)?"([^"]+)")re");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SPACEHOUND_QML_FOLDER)) {
        if (entry.path().extension() != ".qml")
            continue;
        std::ifstream file(entry.path());
        std::string line;
        while (std::getline(file, line)) {
            for (auto it = std::sregex_iterator(line.begin(), line.end(), assignment);
                 it != std::sregex_iterator(); ++it)
                names.insert((*it)[1].str());
        }
    }
    return names;
}

TEST(Symbols, EverySymbolNameInTheQmlHasAGlyph)
{
    const std::set<std::string> names = symbolNamesInQml();
    EXPECT_FALSE(names.empty()); // the scan found the components
    for (const std::string& name : names)
        EXPECT_TRUE(Symbols::contains(name)) << name;
}

TEST(Symbols, EverySymbolNameTheEngineGivesHasAGlyph)
{
    for (ReclaimCategory category : ReclaimCategories::allCases)
        EXPECT_TRUE(Symbols::contains(symbol(category))) << symbol(category);
    for (FileKind kind : FileKinds::allCases)
        EXPECT_TRUE(Symbols::contains(FileKinds::symbol(kind))) << FileKinds::symbol(kind);
    // Listed by hand, unlike the two allCases loops above, so a new Regrowth value must be added
    // here to be covered.
    for (auto regrowth : { FieldGuideEntry::Regrowth::quickly, FieldGuideEntry::Regrowth::whenNeeded,
             FieldGuideEntry::Regrowth::never })
        EXPECT_TRUE(Symbols::contains(regrowthLook(regrowth).symbol)) << regrowthLook(regrowth).symbol;
}

TEST(Symbols, AnUnknownNameGetsTheNeutralGlyph)
{
    EXPECT_EQ(Symbols::glyph("chart.pie").codePoint, 0xE6C4u);
    EXPECT_EQ(Symbols::glyph("no.such.symbol").codePoint, Symbols::neutral.codePoint);
    EXPECT_EQ(Symbols::glyph("").codePoint, Symbols::neutral.codePoint);
    EXPECT_FALSE(Symbols::contains("Chart.pie")); // names are exact
    for (const Symbols::Glyph& glyph : Symbols::all())
        EXPECT_NE(glyph.codePoint, 0u) << glyph.name;
}

} // namespace
} // namespace spacehound
