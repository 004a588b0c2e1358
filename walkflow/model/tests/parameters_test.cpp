#include "parameters.h"

#include <gtest/gtest.h>

#include "fake_view.h"
#include "run_state.h"

namespace walkflow {
namespace {

using testing::FakeView;

struct ItemCase {
    std::array<int, 3> items;  // Steps, Crowd Size, Crowd Form
    int steps;
    int crowdSize;
    CrowdForm form;

    friend void PrintTo(const ItemCase& c, std::ostream* os) {
        *os << "items " << c.items[0] << ' ' << c.items[1] << ' ' << c.items[2];
    }
};

class ReadParametersItems : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ReadParametersItems, MapsEachItemToItsValue) {
    World world;
    RunState run;
    FakeView view(world);
    view.items = GetParam().items;
    common::RandomSource random(3);
    ReadParameters(world, run, random, view);
    EXPECT_EQ(run.stepsToRun, GetParam().steps);
    EXPECT_EQ(world.crowdSize, GetParam().crowdSize);
    EXPECT_EQ(world.crowdForm, GetParam().form);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadParametersItems,
                         ::testing::Values(ItemCase{{0, 0, 0}, 50, 50, CrowdForm::OneShot},
                                           ItemCase{{1, 1, 1}, 100, 100, CrowdForm::Cycle},
                                           ItemCase{{2, 2, 0}, 200, 200, CrowdForm::OneShot},
                                           ItemCase{{3, 2, 1}, 500, 200, CrowdForm::Cycle}));

TEST(ReadParameters, ItemOutsideTheListKeepsTheValue) {
    World world;
    world.crowdSize = 100;
    world.crowdForm = CrowdForm::Cycle;
    RunState run;
    run.stepsToRun = 200;
    FakeView view(world);
    view.items = {-1, 3, 2};
    common::RandomSource random(3);
    ReadParameters(world, run, random, view);
    EXPECT_EQ(run.stepsToRun, 200);
    EXPECT_EQ(world.crowdSize, 100);
    EXPECT_EQ(world.crowdForm, CrowdForm::Cycle);
}

TEST(ReadParameters, ReseedsThenDrawsOneSpeedPerWalkerCrowdOneFirst) {
    World world;
    RunState run;
    run.finished[1][1] = run.finished[2][50] = true;
    FakeView view(world);
    view.items = {0, 0, 0};  // 50 x 2
    common::RandomSource random(11);
    common::RandomSource expected = random;
    random.Uniform();  // the reseed must not depend on earlier draws
    expected.Reseed();

    ReadParameters(world, run, random, view);
    for (int crowd = 1; crowd <= 2; ++crowd) {
        for (int walker = 1; walker <= 50; ++walker) {
            EXPECT_FALSE(run.finished[crowd][walker]);
            const double speed = run.speedFactor[crowd][walker];
            EXPECT_EQ(speed, 0.6 + 0.8 * expected.Uniform()) << crowd << ' ' << walker;
            EXPECT_GE(speed, 0.6);
            EXPECT_LT(speed, 1.4);
        }
    }
    EXPECT_EQ(random.Uniform(), expected.Uniform());  // no draw more than one per walker
}

}  // namespace
}  // namespace walkflow
