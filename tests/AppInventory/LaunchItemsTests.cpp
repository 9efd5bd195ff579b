#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "AppInventory/Fixture.hpp"
#include "AppInventory/LaunchItems.hpp"

namespace spacehound {
namespace {

using test::PlistFormat;
using test::plistString;
using test::writeFileAt;
using test::writePlist;
using Scope = LaunchItem::Scope;

const std::string uid = std::to_string(::getuid());

TEST(LaunchItems, ParsesDisabledJobs)
{
    const auto parsed = LaunchItems::parseDisabled("disabled services = {\n"
                                                   "\t\"sample.agent\" => disabled\n"
                                                   "\t\"on.agent\" => enabled\n"
                                                   "  old.style => true\n"
                                                   "\"false.agent\"=>false\n"
                                                   "\"odd.agent\" => maybe\n"
                                                   "\"twice\" => disabled => enabled\n"
                                                   "\"again.agent\" => enabled\n"
                                                   "\"again.agent\" => disabled\n"
                                                   "\"crlf.agent\" => disabled\r\n"
                                                   "\n}\n");
    EXPECT_EQ(parsed,
        (std::unordered_map<std::string, bool> { { "sample.agent", true }, { "on.agent", false },
            { "old.style", true }, { "false.agent", false }, { "odd.agent", false }, { "again.agent", true },
            { "crlf.agent", false } }));
    EXPECT_TRUE(LaunchItems::parseDisabled("").empty());
}

TEST(LaunchItem, DerivedValuesAndTexts)
{
    LaunchItem item { .label = "com.apple.x", .plistPath = "/L/x.plist", .program = "/usr/libexec/tool/" };
    EXPECT_TRUE(item.isApple());
    EXPECT_FALSE(item.canToggle());
    EXPECT_EQ(item.programName(), "");
    item.label = "com.applesoft.x";
    EXPECT_TRUE(item.canToggle());
    item.scope = Scope::systemAgent;
    EXPECT_FALSE(item.canToggle());
    EXPECT_EQ(title(Scope::userAgent), "Your login items");
    EXPECT_EQ(title(Scope::systemDaemon), "System services");
    EXPECT_EQ(launchItemScopeFromRaw("systemAgent"), Scope::systemAgent);
    EXPECT_EQ(launchItemScopeFromRaw("SystemAgent"), std::nullopt);
    EXPECT_EQ(LaunchItemError::launchctl(" msg\n").errorDescription(), "launchctl reported: msg");
    EXPECT_EQ(LaunchItemError::launchctl("").errorDescription(), "launchctl reported: ");
    EXPECT_EQ(LaunchItemError::notAllowed().errorDescription(),
        "Only your own login agents can be turned on or off from Spacehound.");
}

// A home with job lists in the three folders, and a fake launchctl that records its arguments and answers
// from files the test writes.
class LaunchItemsTest : public test::TemporaryMachine {
protected:
    std::string tool = folder / "bin/launchctl";
    std::string userAgents = home + "/Library/LaunchAgents";

    LaunchItems items(std::string launchctl) const
    {
        return LaunchItems({ .home = home, .systemRoot = root, .launchctl = std::move(launchctl) });
    }

    void installTool(std::string_view script)
    {
        writeFileAt(
            tool, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + folder / "calls" + "\"\n" + std::string(script));
        ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);
    }

    std::string calls() const
    {
        return ::access((folder / "calls").c_str(), F_OK) == 0 ? test::readFile(folder / "calls") : "";
    }

    void writeJobs()
    {
        writePlist(
            userAgents + "/sample.agent.plist", "<key>RunAtLoad</key><true/><key>Disabled</key><false/>");
        writePlist(userAgents + "/.plist", "<key>Program</key><string>/opt/tool/bin/run</string>",
            PlistFormat::binary);
        writePlist(userAgents + "/upper.PLIST", plistString("Label", "upper"));
        writePlist(userAgents + "/kept.plist",
            plistString("Label", "b.kept")
                + "<key>Disabled</key><true/>"
                  "<key>KeepAlive</key><dict><key>SuccessfulExit</key><false/></dict>"
                  "<key>ProgramArguments</key><array><string>/usr/bin/kept</string><string>-x</string></"
                  "array>");
        writePlist(userAgents + "/text.plist",
            plistString("Label", "a.text") + plistString("KeepAlive", "true")
                + "<key>ProgramArguments</key><array/>");
        writeFileAt(userAgents + "/damaged.plist", "<plist><dict><key>Label</key>");
        writePlist(userAgents + "/list.plist", "<string>a</string>", PlistFormat::xml, "array");
        writePlist(root + "/Library/LaunchAgents/shared.plist",
            plistString("Label", "sample.agent") + "<key>Disabled</key><true/>");
        writePlist(root + "/Library/LaunchDaemons/daemon.plist",
            plistString("Label", "c.daemon") + "<key>KeepAlive</key><true/>");
    }
};

TEST_F(LaunchItemsTest, ListsTheJobsOfTheThreeFoldersWithLaunchdOverrides)
{
    writeJobs();
    installTool("case \"$2\" in\n"
                "gui/*) printf '\\t\"sample.agent\" => disabled\\n\\t\"b.kept\" => enabled\\n' ;;\n"
                "system) printf '\\t\"c.daemon\" => disabled\\n'; exit 3 ;;\n"
                "esac\n");

    const auto listed = items(tool).list();

    EXPECT_EQ(listed,
        (std::vector<LaunchItem> {
            { "", userAgents + "/.plist", "/opt/tool/bin/run", Scope::userAgent, false, false, false },
            { "a.text", userAgents + "/text.plist", std::nullopt, Scope::userAgent, false, false, false },
            { "b.kept", userAgents + "/kept.plist", "/usr/bin/kept", Scope::userAgent, false, true, false },
            { "c.daemon", root + "/Library/LaunchDaemons/daemon.plist", std::nullopt, Scope::systemDaemon,
                false, true, true },
            { "sample.agent", userAgents + "/sample.agent.plist", std::nullopt, Scope::userAgent, true, false,
                true },
            { "sample.agent", root + "/Library/LaunchAgents/shared.plist", std::nullopt, Scope::systemAgent,
                false, false, true },
        }));
    EXPECT_EQ(calls(), "print-disabled\ngui/" + uid + "\nprint-disabled\nsystem\n");
}

TEST_F(LaunchItemsTest, FallsBackToTheListsWithoutTheTool)
{
    writeJobs();
    const auto listed = items(folder / "bin/missing").list();
    ASSERT_EQ(listed.size(), 6u);
    EXPECT_EQ(listed[2].label, "b.kept");
    EXPECT_TRUE(listed[2].isDisabled);
    EXPECT_EQ(listed[4].label, "sample.agent");
    EXPECT_FALSE(listed[4].isDisabled);
    EXPECT_TRUE(LaunchItems({ .home = folder / "nowhere", .systemRoot = folder / "nowhere" }).list().empty());
}

TEST_F(LaunchItemsTest, SwitchesOnlyTheUsersOwnAgents)
{
    installTool("case \"$1\" in\n"
                "enable) echo 'warning: this is a fake'; exit 0 ;;\n"
                "disable) echo 'Could not disable the service.'; exit 1 ;;\n"
                "esac\n");
    LaunchItem agent {
        .label = "sample.agent", .plistPath = userAgents + "/sample.agent.plist", .program = {}
    };

    EXPECT_TRUE(items(tool).setEnabled(true, agent));
    const auto refused = items(tool).setEnabled(false, agent);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().errorDescription(), "launchctl reported: Could not disable the service.");
    EXPECT_EQ(calls(), "enable\ngui/" + uid + "/sample.agent\ndisable\ngui/" + uid + "/sample.agent\n");

    LaunchItem hostile = agent;
    hostile.label = "x; touch " + folder / "owned" + " -w";
    EXPECT_TRUE(items(tool).setEnabled(true, hostile));
    EXPECT_NE(calls().find("\ngui/" + uid + "/" + hostile.label + "\n"), std::string::npos);
    EXPECT_NE(::access((folder / "owned").c_str(), F_OK), 0);

    const std::string before = calls();
    LaunchItem shared = agent;
    shared.scope = Scope::systemAgent;
    LaunchItem daemon = agent;
    daemon.scope = Scope::systemDaemon;
    LaunchItem apple = agent;
    apple.label = "com.apple.Safari.agent";
    for (const LaunchItem& item : { shared, daemon, apple })
        EXPECT_EQ(items(tool).setEnabled(false, item), failure(LaunchItemError::notAllowed())) << item.label;
    EXPECT_EQ(calls(), before);

    EXPECT_EQ(items(folder / "bin/missing").setEnabled(true, agent).error().errorDescription(),
        "launchctl reported: launchctl couldn't be started.");
}

} // namespace
} // namespace spacehound
