/*
 * Checks the number logic behind the settings controls: stepping a stored value within a range,
 * writing its label, and finding a stored size among fixed options. Values kept in the settings
 * need not fit the range or the options, so the tests also feed in such values and expect them to
 * be tolerated rather than silently replaced.
 */
#include <gtest/gtest.h>

#include <limits>

#include "App/ViewCore/SettingsChoices.hpp"

namespace spacehound {
namespace {

using namespace SettingsChoices;

TEST(SettingsChoices, SteppersMoveByTheirStepAndStopAtBothEnds)
{
    struct Case {
        const char* name;
        Stepper stepper;
        std::int64_t value;
        bool up;
        std::int64_t expected;
    };
    // A press adds or subtracts the step and then limits the result: 10 - 15 becomes 7, and 720 +
    // 15 becomes 730. From 3, one step of 7 up gives 10, not the bottom value of 7. The two
    // extreme values also require that the step is not added blindly, since signed overflow is
    // undefined.
    const Case cases[] = {
        { "downloads up from the default", oldDownloadsDays, 90, true, 105 },
        { "downloads down from the default", oldDownloadsDays, 90, false, 75 },
        { "downloads down near the bottom", oldDownloadsDays, 10, false, 7 },
        { "downloads at the bottom", oldDownloadsDays, 7, false, 7 },
        { "downloads near the top", oldDownloadsDays, 720, true, 730 },
        { "projects at the bottom", projectStaleDays, 7, false, 7 },
        { "projects at the top", projectStaleDays, 365, true, 365 },
        { "archives at the top", archivesAgeDays, 730, true, 730 },
        { "large files at the bottom", largeFileAgeDays, 30, false, 30 },
        { "large files at the top", largeFileAgeDays, 1825, true, 1825 },
        // Values stored by hand beyond the range: a press never moves one the wrong way.
        { "above the top, up", oldDownloadsDays, 1000, true, 1000 },
        { "above the top, down", oldDownloadsDays, 1000, false, 730 },
        { "below the bottom, down", projectStaleDays, 3, false, 3 },
        { "below the bottom, up", projectStaleDays, 3, true, 10 },
        { "the largest value, up", largeFileAgeDays, std::numeric_limits<std::int64_t>::max(), true,
            std::numeric_limits<std::int64_t>::max() },
        { "the smallest value, down", projectStaleDays, std::numeric_limits<std::int64_t>::min(), false,
            std::numeric_limits<std::int64_t>::min() },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(stepped(test.value, test.up, test.stepper), test.expected);
        // A button is enabled exactly when pressing it would change the value, so both functions
        // must agree on the limits.
        EXPECT_EQ(canStep(test.value, test.up, test.stepper), test.expected != test.value);
    }
}

TEST(SettingsChoices, StepperLabelWritesThePlainNumber)
{
    EXPECT_EQ(stepperLabel("Downloads older than ", 90, " days"), "Downloads older than 90 days");
    EXPECT_EQ(stepperLabel("Not opened for ", 1825, " days"), "Not opened for 1825 days");
}

TEST(SettingsChoices, AStoredSizeThatIsNoOptionSelectsNothing)
{
    EXPECT_EQ(optionIndex(largeFileSizes, 500'000'000), 2);
    // This size does not fit in 32 bits, so options and stored value have to be compared at 64-bit
    // width.
    EXPECT_EQ(optionIndex(largeFileSizes, 5'000'000'000), 4);
    EXPECT_EQ(optionIndex(largeFileSizes, 300'000'000), -1);
    EXPECT_EQ(optionIndex(duplicateSizes, 1'000'000), 1);
    EXPECT_EQ(optionIndex(duplicateSizes, 0), -1);
}

} // namespace
} // namespace spacehound
