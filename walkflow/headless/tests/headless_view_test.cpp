#include "headless_view.h"

#include <gtest/gtest.h>

#include <sstream>

#include "command_line.h"
#include "options.h"

namespace walkflow {
namespace {

TEST(HeadlessView, AnswersTheChoicesAndWritesOnlyLogLines) {
    std::ostringstream log;
    HeadlessView view({3, 0, 1, false}, log);
    EXPECT_EQ(view.SelectedItem(RunView::Choice::Steps), 3);
    EXPECT_EQ(view.SelectedItem(RunView::Choice::CrowdSize), 0);
    EXPECT_EQ(view.SelectedItem(RunView::Choice::CrowdForm), 1);
    EXPECT_FALSE(view.PauseTicked());
    view.AppendLog("  Walking Start");
    view.Confirm("Continue ?");
    view.ShowStep(75);
    view.DrawPosition(1, 1);
    EXPECT_EQ(log.str(), "  Walking Start\n");
}

struct Parsed {
    std::optional<int> status;
    HeadlessOptions options;
    bool headless = false;
};

Parsed Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "walkflow");
    Parsed parsed;
    common::CommandLine commandLine("walkflow", "test");
    RegisterOptions(commandLine, parsed.options);
    std::ostringstream out, err;
    parsed.status = commandLine.Parse(static_cast<int>(args.size()), args.data(), out, err);
    parsed.headless = commandLine.Headless();
    return parsed;
}

TEST(HeadlessOptions, DefaultsAreTheWindowsInitialChoices) {
    const Parsed parsed = Parse({"--headless"});
    ASSERT_FALSE(parsed.status);
    const HeadlessChoices choices = parsed.options.Choices();
    EXPECT_EQ(choices.stepsItem, 1);      // 100
    EXPECT_EQ(choices.crowdSizeItem, 2);  // 200 x 2
    EXPECT_EQ(choices.crowdFormItem, 0);  // One Shot
    EXPECT_TRUE(choices.pauseTicked);
    EXPECT_EQ(parsed.options.trajectoryPath, "");
}

TEST(HeadlessOptions, ValuesSelectTheirItems) {
    const Parsed parsed = Parse({"--headless", "--steps", "500", "--crowd-size", "50",
                                 "--crowd-form", "cycle", "--no-pause", "--trajectory", "t.csv"});
    ASSERT_FALSE(parsed.status);
    const HeadlessChoices choices = parsed.options.Choices();
    EXPECT_EQ(choices.stepsItem, 3);
    EXPECT_EQ(choices.crowdSizeItem, 0);
    EXPECT_EQ(choices.crowdFormItem, 1);
    EXPECT_FALSE(choices.pauseTicked);
    EXPECT_EQ(parsed.options.trajectoryPath, "t.csv");
}

TEST(HeadlessOptions, TrajectoryNeedsHeadless) {
    HeadlessOptions options;
    options.trajectoryPath = "t.csv";
    std::ostringstream err;
    EXPECT_EQ(CheckOptions(options, false, err), 2);
    EXPECT_EQ(err.str(), "walkflow: --trajectory needs --headless (see walkflow --help)\n");
    std::ostringstream none;
    EXPECT_FALSE(CheckOptions(options, true, none));
    EXPECT_FALSE(CheckOptions(HeadlessOptions{}, false, none));
    EXPECT_EQ(none.str(), "");
}

}  // namespace
}  // namespace walkflow
