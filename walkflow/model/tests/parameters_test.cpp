/*
 * Checks that ReadParameters copies the view's choices into the run and the world, then reseeds
 * the random source and draws the speed factors from it. The fake view supplies the choices, so
 * they are set before the call. The second test replays the draws on a copy of the source.
 */
#include "parameters.h"

#include <gtest/gtest.h>

#include "fake_view.h"
#include "run_state.h"

namespace walkflow {
namespace {

using testing::FakeView;

class ReadParametersChoices : public ::testing::TestWithParam<Choices> {};

TEST_P(ReadParametersChoices, TakesTheChosenValues) {
    World world;
    RunState run;
    FakeView view(world);
    view.choices = GetParam();
    common::RandomSource random(3);
    ReadParameters(world, run, random, view);
    EXPECT_EQ(run.stepsToRun, GetParam().steps);
    EXPECT_EQ(world.crowdSize, GetParam().crowdSize);
    EXPECT_EQ(world.crowdForm, GetParam().crowdForm);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadParametersChoices,
    ::testing::Values(Choices{.steps = 50, .crowdSize = 50, .crowdForm = CrowdForm::OneShot},
                      Choices{.steps = 100, .crowdSize = 100, .crowdForm = CrowdForm::Cycle},
                      Choices{.steps = 200, .crowdSize = 200, .crowdForm = CrowdForm::OneShot},
                      Choices{.steps = 500, .crowdSize = 200, .crowdForm = CrowdForm::Cycle}));

TEST(ReadParameters, ReseedsThenDrawsOneSpeedPerWalkerCrowdOneFirst) {
    World world;
    RunState run;
    // Stale marks, one of them on the last walker of a crowd, which reading the parameters must
    // clear.
    run.finished[1][1] = run.finished[2][50] = true;
    FakeView view(world);
    view.choices.crowdSize = 50;
    common::RandomSource random(11);
    common::RandomSource expected = random;
    random.Uniform();  // the reseed must not depend on earlier draws
    expected.Reseed();

    ReadParameters(world, run, random, view);
    for (int crowd = 1; crowd <= 2; ++crowd) {
        for (int walker = 1; walker <= 50; ++walker) {
            EXPECT_FALSE(run.finished[crowd][walker]);
            const double speed = run.speedFactor[crowd][walker];
            // Exact equality holds only if both sides do the same arithmetic on the same draw; a
            // draw of 0.5 gives a factor of 1.0.
            EXPECT_EQ(speed, 0.6 + 0.8 * expected.Uniform()) << crowd << ' ' << walker;
            EXPECT_GE(speed, 0.6);
            EXPECT_LT(speed, 1.4);
        }
    }
    EXPECT_EQ(random.Uniform(), expected.Uniform());  // no draw more than one per walker
}

}  // namespace
}  // namespace walkflow
