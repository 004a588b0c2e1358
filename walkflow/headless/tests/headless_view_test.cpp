#include "headless_view.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "core/quoted.h"
#include "headless_run.h"
#include "run_state.h"
#include "testing/headless_checks.h"

namespace walkflow {
namespace {

TEST(HeadlessView, AnswersTheChoicesAndWritesOnlyLogLines) {
    std::ostringstream log;
    const Choices choices{
        .steps = 500, .crowdSize = 50, .crowdForm = CrowdForm::Cycle, .pause = false};
    HeadlessView view(choices, log);
    EXPECT_EQ(view.Chosen().steps, 500);
    EXPECT_EQ(view.Chosen().crowdSize, 50);
    EXPECT_EQ(view.Chosen().crowdForm, CrowdForm::Cycle);
    EXPECT_FALSE(view.Chosen().pause);
    view.AppendLog("  Walking Start");
    // The confirmation, the step counter and the drawing call must leave no trace: the log is
    // compared whole and may hold the AppendLog line alone.
    view.Confirm("Continue ?");
    view.ShowStep(75);
    view.DrawPosition(1, 1);
    EXPECT_EQ(log.str(), "  Walking Start\n");
}

TEST(HeadlessView, TellsEveryStepWatcherInTurn) {
    std::ostringstream log;
    HeadlessView view({}, log);
    std::vector<int> seen;
    view.OnStepDone([&](const RunState& run, const World&) { seen.push_back(run.stepCounter); });
    // The negated counter tells the two watchers apart, so step 3 has to give 3, then -3; a
    // swapped order or a skipped watcher would show.
    view.OnStepDone([&](const RunState& run, const World&) { seen.push_back(-run.stepCounter); });
    RunState run;
    const World world;
    run.stepCounter = 3;
    view.StepDone(run, world);
    EXPECT_EQ(seen, (std::vector<int>{3, -3}));
}

using Parsed = common::testing::Parsed<HeadlessOptions>;

Parsed Parse(std::vector<const char*> args) {
    return common::testing::ParseOptions<HeadlessOptions>("walkflow", std::move(args), kParameters,
                                                          AddOutputOptions);
}

TEST(HeadlessOptions, DefaultsAreTheWindowsInitialChoices) {
    const Parsed parsed = Parse({"--headless"});
    // An empty status means that parsing did not ask the program to exit, so the options can be
    // read.
    ASSERT_FALSE(parsed.status);
    const Choices& choices = parsed.options.choices;
    EXPECT_EQ(choices.steps, 100);
    EXPECT_EQ(choices.crowdSize, 200);
    EXPECT_EQ(choices.crowdForm, CrowdForm::OneShot);
    EXPECT_TRUE(choices.pause);
    EXPECT_EQ(parsed.options.trajectoryPath, "");
}

TEST(HeadlessOptions, TextsGiveTheirItemsValues) {
    const Parsed parsed = Parse({"--headless", "--steps", "500", "--crowd-size", "50",
                                 "--crowd-form", "cycle", "--no-pause", "--trajectory", "t.csv"});
    ASSERT_FALSE(parsed.status);
    const Choices& choices = parsed.options.choices;
    EXPECT_EQ(choices.steps, 500);
    EXPECT_EQ(choices.crowdSize, 50);
    EXPECT_EQ(choices.crowdForm, CrowdForm::Cycle);
    EXPECT_FALSE(choices.pause);
    EXPECT_EQ(parsed.options.trajectoryPath, "t.csv");
}

TEST(HeadlessOptions, TrajectoryNeedsHeadless) {
    HeadlessOptions options;
    options.trajectoryPath = "t.csv";
    std::ostringstream err;
    // The 2 is the usage error status, written out as the shell would see it.
    EXPECT_EQ(CheckOptions(options, false, err), 2);
    EXPECT_EQ(err.str(), "walkflow: --trajectory needs --headless (see walkflow --help)\n");
    std::ostringstream none;
    // With --headless the same path is accepted, and default options pass even without it; neither
    // case may print anything.
    EXPECT_FALSE(CheckOptions(options, true, none));
    EXPECT_FALSE(CheckOptions(HeadlessOptions{}, false, none));
    EXPECT_EQ(none.str(), "");
}

}  // namespace
}  // namespace walkflow
