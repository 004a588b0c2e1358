#include "near_index.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "fake_view.h"
#include "run.h"

namespace walkflow {
namespace {

using testing::FakeView;

constexpr double kReach = 25.0;

// The walkers of `set` as (crowd, walker) pairs, in the order the set visits them.
std::vector<std::pair<int, int>> Members(const WalkerSet& set) {
    std::vector<std::pair<int, int>> members;
    for (int crowd = 1; crowd <= kCrowds; ++crowd)
        set.ForEach(crowd, [&](int walker) { members.emplace_back(crowd, walker); });
    return members;
}

TEST(WalkerSet, VisitsCrowdOneThenCrowdTwoEachInNumberOrder) {
    WalkerSet set;
    for (auto [crowd, walker] : {std::pair{2, 3}, {1, 200}, {2, 64}, {1, 1}, {1, 65}, {2, 200}})
        set.Add(crowd, walker);
    EXPECT_EQ(Members(set), (std::vector<std::pair<int, int>>{
                                {1, 1}, {1, 65}, {1, 200}, {2, 3}, {2, 64}, {2, 200}}));
}

struct NeighbourCase {
    Position point;
    Position walker;
};

class NearIndexNeighbours : public ::testing::TestWithParam<NeighbourCase> {};

// A walker up to the mark radius away from the point, across cell borders, and far off the
// grid (clamped to a border cell), is among the point's neighbours.
TEST_P(NearIndexNeighbours, HoldEveryWalkerWithinTheMarkRadius) {
    const NeighbourCase& c = GetParam();
    World world;
    world.crowdSize = 3;
    CrowdTable<bool> finished{};
    world.walkerTable[1][1] = {5000.0, 5000.0};
    world.walkerTable[1][2] = c.walker;
    world.walkerTable[1][3] = {-5000.0, 5000.0};
    world.walkerTable[2][1] = {5000.0, -5000.0};
    world.walkerTable[2][2] = c.walker;
    world.walkerTable[2][3] = {-5000.0, -5000.0};
    finished[2][2] = true;  // finished walkers are never filed
    NearIndex index;
    index.Build(world, finished);
    WalkerSet near;
    index.Neighbours(c.point, kReach, near);
    EXPECT_EQ(Members(near), (std::vector<std::pair<int, int>>{{1, 2}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, NearIndexNeighbours,
                         ::testing::Values(NeighbourCase{{200, 100}, {200, 125}},
                                           NeighbourCase{{200, 100}, {175, 100}},
                                           NeighbourCase{{-32, -0.5}, {-7.000001, 24.4}},
                                           NeighbourCase{{95.99, 96.01}, {113.6, 78.4}},
                                           NeighbourCase{{-3000, 250}, {-2990, 240}},
                                           NeighbourCase{{150, 1e9}, {160, 1e9 - 20}},
                                           NeighbourCase{{530, 300}, {555, 300}}));

TEST(NearIndex, MoveRefilesAndRemoveForgets) {
    World world;
    world.crowdSize = 2;
    CrowdTable<bool> finished{};
    world.walkerTable[1][1] = {100, 100};
    world.walkerTable[1][2] = {110, 100};
    world.walkerTable[2][1] = {300, 400};
    world.walkerTable[2][2] = {310, 400};
    NearIndex index;
    index.Build(world, finished);

    index.Move(1, 1, {305, 410});
    index.Remove(2, 2);
    WalkerSet nearBottom;
    index.Neighbours({300, 400}, kReach, nearBottom);
    EXPECT_EQ(Members(nearBottom), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}));
    WalkerSet nearTop;
    index.Neighbours({100, 100}, kReach, nearTop);
    EXPECT_EQ(Members(nearTop), (std::vector<std::pair<int, int>>{{1, 2}}));
}

// The walkers `bits` holds, in number order.
std::vector<int> Walkers(const PackedPositions::WalkerBits& bits) {
    std::vector<int> walkers;
    for (int walker = 1; walker <= static_cast<int>(bits.size()) * 64; ++walker) {
        const auto bit = static_cast<unsigned>(walker - 1);
        if ((bits[bit / 64] >> (bit % 64)) & 1) walkers.push_back(walker);
    }
    return walkers;
}

struct PackedCase {
    const char* name;
    Box box;
    Position walker;
    bool found;

    friend void PrintTo(const PackedCase& c, std::ostream* os) { *os << c.name; }
};

class PackedPositionsInBox : public ::testing::TestWithParam<PackedCase> {};

// A walker inside the box, on its edges too, is always found, also where packing rounds or
// clamps; a walker a quarter pixel or more outside is not.
TEST_P(PackedPositionsInBox, FindsWalkersInsideTheBox) {
    const PackedCase& c = GetParam();
    World world;
    world.crowdSize = 3;
    CrowdTable<bool> finished{};
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        world.walkerTable[crowd][1] = {-5000.0, 5000.0};
        world.walkerTable[crowd][2] = c.walker;
        world.walkerTable[crowd][3] = {5000.0, -5000.0};
    }
    PackedPositions packed;
    packed.Build(world, finished);
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        EXPECT_EQ(Walkers(packed.InBox(crowd, world.crowdSize, c.box)),
                  c.found ? std::vector<int>{2} : std::vector<int>{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackedPositionsInBox,
    ::testing::Values(
        PackedCase{"Inside", {100, 150, 200, 250}, {120, 230}, true},
        PackedCase{"OnTheLeftAndBottomEdges", {100, 150, 200, 250}, {100, 250}, true},
        PackedCase{"OnTheRightAndTopEdges", {100.1, 150.3, 200.2, 250.7}, {150.3, 200.2}, true},
        PackedCase{"OnEdgesBelowZero", {-30.3, -10.1, -50.7, -20.2}, {-30.3, -20.2}, true},
        PackedCase{"AcrossZero", {-0.1, 0.1, -0.1, 0.1}, {0.0, -0.05}, true},
        PackedCase{
            "FarBeyondThePackedRange", {1e9, 1e9 + 20, -1e9 - 20, -1e9}, {1e9 + 10, -1e9}, true},
        PackedCase{"QuarterPixelLeftOfTheBox", {100, 150, 200, 250}, {99.75, 230}, false},
        PackedCase{"QuarterPixelBelowTheBox", {100, 150, 200, 250}, {120, 250.25}, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Finished walkers and the entries above the crowd size are never found, even by a box over
// everything; a move or a removal is seen at once.
TEST(PackedPositions, FindsOnlyWalkersStillWalking) {
    World world;
    world.crowdSize = 17;  // one whole block and one walker of the next
    CrowdTable<bool> finished{};
    for (int walker = 1; walker <= kMaxCrowdSize; ++walker) world.walkerTable[1][walker] = {5, 5};
    finished[1][3] = true;
    PackedPositions packed;
    packed.Build(world, finished);
    const Box everything{-1e9, 1e9, -1e9, 1e9};
    std::vector<int> walking;
    for (int walker = 1; walker <= 17; ++walker)
        if (walker != 3) walking.push_back(walker);
    EXPECT_EQ(Walkers(packed.InBox(1, world.crowdSize, everything)), walking);

    packed.Move(1, 17, {300, 300});
    packed.Remove(1, 1);
    EXPECT_EQ(Walkers(packed.InBox(1, world.crowdSize, {290, 310, 290, 310})),
              std::vector<int>{17});
    EXPECT_EQ(Walkers(packed.InBox(1, world.crowdSize, {0, 10, 0, 10})).front(), 2);
}

// Records every position a walker is drawn at, bit for bit.
class TrailView : public FakeView {
  public:
    explicit TrailView(const World& world) : FakeView(world), world_(world) {
        recordWalkers = false;
        choices.pause = false;
    }
    void DrawPosition(int crowd, int walker) override {
        trail.push_back({crowd, walker, world_.walkerTable[crowd][walker]});
    }
    struct Mark {
        int crowd;
        int walker;
        Position at;
    };
    std::vector<Mark> trail;

  private:
    const World& world_;
};

struct RunCase {
    NearSearch search;
    int crowdSize;
    CrowdForm crowdForm;
    std::uint64_t seed;

    friend void PrintTo(const RunCase& c, std::ostream* os) {
        *os << (c.search == NearSearch::Grid ? "grid " : "packed ") << c.crowdSize << " x 2 "
            << (c.crowdForm == CrowdForm::Cycle ? "cycle" : "one shot");
    }
};

class IndexAgainstScan : public ::testing::TestWithParam<RunCase> {};

// A whole 500-step run walks the same through the grid or the packed positions as with the
// plain scan: every drawn position and the draws taken are the same.
TEST_P(IndexAgainstScan, WalksTheSameWholeRun) {
    const RunCase& c = GetParam();
    std::vector<TrailView::Mark> trails[2];
    double nextDraw[2] = {};
    int index = 0;
    for (NearSearch search : {NearSearch::Scan, c.search}) {
        World world;
        RunState run;
        TrailView view(world);
        view.choices.steps = 500;
        view.choices.crowdSize = c.crowdSize;
        view.choices.crowdForm = c.crowdForm;
        common::RandomSource random(c.seed);
        Initialize(world, run, random, view);
        run.nearSearch = search;
        Walking(world, run, random, view);
        trails[index] = std::move(view.trail);
        nextDraw[index++] = random.Uniform();
    }
    ASSERT_EQ(trails[0].size(), trails[1].size());
    for (std::size_t i = 0; i < trails[0].size(); ++i) {
        const auto& scan = trails[0][i];
        const auto& indexed = trails[1][i];
        ASSERT_EQ(scan.crowd, indexed.crowd) << "draw " << i;
        ASSERT_EQ(scan.walker, indexed.walker) << "draw " << i;
        ASSERT_EQ(std::memcmp(&scan.at, &indexed.at, sizeof(Position)), 0) << "draw " << i;
    }
    EXPECT_EQ(nextDraw[0], nextDraw[1]);
}

// The window's crowd sizes, and sizes that fill no whole group of packed walkers or cross a
// word of walker bits.
std::vector<RunCase> EveryCrowdSizeAndForm() {
    std::vector<RunCase> cases;
    std::uint64_t seed = 11;
    for (NearSearch search : {NearSearch::Grid, NearSearch::Packed}) {
        for (CrowdForm form : {CrowdForm::OneShot, CrowdForm::Cycle}) {
            for (int size : {1, 2, 7, 50, 65, 100, 129, 199, 200})
                cases.push_back({search, size, form, seed++});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryCrowdSizeAndForm, IndexAgainstScan,
                         ::testing::ValuesIn(EveryCrowdSizeAndForm()));

}  // namespace
}  // namespace walkflow
