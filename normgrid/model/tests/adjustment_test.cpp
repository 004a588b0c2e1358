#include "adjustment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "fake_run_view.h"
#include "run.h"

namespace normgrid {
namespace {

using testing::FakeRunView;

/// A cleared world (every strategy all zeros, initial tables, Scores 0) on which a test places
/// the few strategies it needs.
class ClearedWorld : public ::testing::Test {
  protected:
    void UseDimSize(int dimSize) { world->dimSize = static_cast<std::uint8_t>(dimSize); }

    /// Positions 1.. of the strategy at (row, column), written as "0110".
    void Place(int row, int column, const std::string& bits) {
        StrategyBits strategy = PositionsOf(*world, row, column);
        for (std::size_t k = 0; k < bits.size(); ++k)
            strategy[static_cast<int>(k) + 1] = static_cast<std::uint8_t>(bits[k] - '0');
        SetPositions(*world, row, column, strategy);
    }
    std::string Bits(int row, int column) const {
        std::string text;
        const StrategyBits strategy = PositionsOf(*world, row, column);
        for (int position = 1; position <= world->dimSize; ++position)
            text += static_cast<char>('0' + strategy[position]);
        return text;
    }
    int Score(int row, int column) const { return world->scores.at(row, column); }

    void Adjust(int row, int column, double pmutation, common::RandomSource& random) {
        run.pmutation = pmutation;
        AdjustAgent(*world, run, random, view, row, column);
    }

    std::unique_ptr<World> world = std::make_unique<World>();
    RunState run;
    FakeRunView view;
};

/// A source whose next draws, compared with `pmutation`, flip exactly the positions marked '1'
/// in `flips` (and no others among the first flips.size() positions).
common::RandomSource SourceFlipping(const std::string& flips, double pmutation) {
    for (std::uint64_t seed = 0;; ++seed) {
        common::RandomSource probe(seed);
        bool fits = true;
        for (const char flip : flips)
            fits = fits && ((probe.Uniform() < pmutation) == (flip == '1'));
        if (fits) return common::RandomSource(seed);
    }
}

TEST(Neighbours, ComeInFixedOrderAndWrapAroundTheEdges) {
    struct Case {
        CellPosition cell;
        std::array<CellPosition, 8> neighbours;
    };
    const Case cases[] = {
        {{1, 1}, {{{1, 50}, {1, 2}, {50, 1}, {2, 1}, {50, 50}, {50, 2}, {2, 50}, {2, 2}}}},
        {{50, 50}, {{{50, 49}, {50, 1}, {49, 50}, {1, 50}, {49, 49}, {49, 1}, {1, 49}, {1, 1}}}},
        {{2, 2}, {{{2, 1}, {2, 3}, {1, 2}, {3, 2}, {1, 1}, {1, 3}, {3, 1}, {3, 3}}}},
    };
    const auto world = std::make_unique<World>();
    for (const Case& c : cases) {
        const auto neighbours = Neighbours(*world, c.cell.row, c.cell.column);
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(neighbours[i].row, c.neighbours[i].row) << c.cell.row << "," << i;
            EXPECT_EQ(neighbours[i].column, c.neighbours[i].column) << c.cell.row << "," << i;
        }
    }
}

TEST_F(ClearedWorld, ComparesTheCornerWithTheCellsAcrossTheEdges) {
    UseDimSize(2);
    Place(1, 50, "01");   // neighbour 1, distance 1
    Place(1, 2, "11");    // neighbour 2, distance 2
    Place(50, 1, "00");   // neighbour 3, distance 0
    Place(2, 1, "10");    // neighbour 4, distance 1
    Place(50, 50, "11");  // no neighbour of (1, 1)
    const NeighbourComparison c = CompareWithNeighbours(*world, 1, 1);
    EXPECT_EQ(c.agreement, 4);
    EXPECT_EQ(c.cost, 4);
    EXPECT_EQ(c.pun, 12);
    EXPECT_EQ((std::vector<int>(c.neighbourLevel.begin(), c.neighbourLevel.begin() + 4)),
              (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(ClearedWorld, CostReadsTheOwnTableAndPunTheNeighboursTable) {
    UseDimSize(2);
    Place(2, 1, "01");  // neighbours 1 and 2 of (2, 2) at distance 1
    Place(2, 3, "10");
    world->punishmentTables.at(2, 2)[1] = {1, 1};  // own level 3 at distance 1
    world->punishmentTables.at(2, 3)[1] = {1, 0};  // neighbour 2's level 2
    RecheckTables(*world);
    const NeighbourComparison c = CompareWithNeighbours(*world, 2, 2);
    EXPECT_EQ(c.agreement, 6);
    EXPECT_EQ(c.cost, 3 + 3);
    EXPECT_EQ(c.pun, 3 * (1 + 2));
    EXPECT_EQ(c.neighbourLevel[1], 1);
    EXPECT_EQ(c.neighbourLevel[2], 2);
}

TEST_F(ClearedWorld, CountsPositionsOneToDimSizeOnly) {
    // Neighbours differ from the all-zero agent at (2, 2) in: position 10; positions 9 and 10;
    // positions 5..10; every position.
    Place(2, 1, "0000000001");
    Place(2, 3, "0000000011");
    Place(1, 2, "0000111111");
    Place(3, 2, "1111111111");
    struct Case {
        int dimSize, agreement, cost;
    };
    // Distances at DimSize 10: 1, 2, 6, 10 (levels 1, 2, 2, 2); at DimSize 4: 0, 0, 0, 4.
    for (const Case c : {Case{10, 40 - 19, 7}, Case{4, 16 - 4, 2}, Case{2, 8 - 2, 2}}) {
        UseDimSize(c.dimSize);
        const NeighbourComparison comparison = CompareWithNeighbours(*world, 2, 2);
        EXPECT_EQ(comparison.agreement, c.agreement) << "DimSize " << c.dimSize;
        EXPECT_EQ(comparison.cost, c.cost) << "DimSize " << c.dimSize;
    }
}

// The comparison counts matches on packed strategies; here it is checked against the count
// position by position, on random worlds with random punishment tables, at every DimSize, on
// the original world and on others of either neighbourhood.
struct WorldCase {
    int size;
    Neighbourhood neighbourhood;
};
constexpr WorldCase kWorldCases[] = {{50, Neighbourhood::Four},
                                     {50, Neighbourhood::Eight},
                                     {3, Neighbourhood::Eight},
                                     {7, Neighbourhood::Four},
                                     {61, Neighbourhood::Eight}};

class Comparison : public ::testing::TestWithParam<WorldCase> {};

TEST_P(Comparison, AgreesWithAPositionByPositionCount) {
    auto world = std::make_unique<World>();
    common::RandomSource random(31);
    FakeRunView view;
    view.size = GetParam().size;
    view.neighbourhood = GetParam().neighbourhood;
    for (const auto& item : kDimSize.window.items) {
        view.dimSize = item.value;
        DefaultValues(*world, random, view);
        ASSERT_EQ(world->Side(), view.size);
        for (PunishmentRows& table : world->punishmentTables)
            for (auto& row : table)
                for (auto& byte : row) byte = static_cast<std::uint8_t>(random.Random(2));
        RecheckTables(*world);
        for (int row = 1; row <= world->Side(); ++row)
            for (int column = 1; column <= world->Side(); ++column) {
                const StrategyBits agent = PositionsOf(*world, row, column);
                const PunishmentRows& agentTable = world->punishmentTables.at(row, column);
                NeighbourComparison expected;
                const auto neighbours = Neighbours(*world, row, column);
                for (int i = 1; i <= world->Neighbours(); ++i) {
                    const CellPosition at = neighbours[static_cast<std::size_t>(i - 1)];
                    const StrategyBits neighbour = PositionsOf(*world, at.row, at.column);
                    const PunishmentRows& neighbourTable =
                        world->punishmentTables.at(at.row, at.column);
                    int matches = 0;
                    for (int position = 1; position <= world->dimSize; ++position)
                        matches += agent[position] == neighbour[position];
                    const int distance = world->dimSize - matches;
                    expected.agreement += matches;
                    expected.cost += PunishmentLevel(agentTable, distance);
                    expected.neighbourLevel[i] = PunishmentLevel(neighbourTable, distance);
                    expected.pun += 3 * expected.neighbourLevel[i];
                }
                const NeighbourComparison actual = CompareWithNeighbours(*world, row, column);
                ASSERT_EQ(actual.agreement, expected.agreement) << row << "," << column;
                ASSERT_EQ(actual.cost, expected.cost) << row << "," << column;
                ASSERT_EQ(actual.pun, expected.pun) << row << "," << column;
                for (int i = 1; i <= kMostNeighbours; ++i)
                    ASSERT_EQ(actual.neighbourLevel[i], expected.neighbourLevel[i]) << i;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, Comparison, ::testing::ValuesIn(kWorldCases));

TEST_F(ClearedWorld, WithDimSizeTwoAndInitialTablesPunishedPayoffIsSevenAgreementMinus32) {
    UseDimSize(2);
    const char* strategies[] = {"00", "01", "10", "11"};
    for (const char* agent : strategies)
        for (const char* left : strategies)
            for (const char* up : strategies) {
                Place(2, 2, agent);
                Place(2, 1, left);
                Place(1, 2, up);
                const NeighbourComparison c = CompareWithNeighbours(*world, 2, 2);
                EXPECT_EQ(Payoff(c, true), 7 * c.agreement - 32);
                EXPECT_EQ(Payoff(c, false), 3 * c.agreement);
            }
}

TEST_F(ClearedWorld, NothingFlippedKeepsTheStrategyAndBooksItsComparison) {
    // The example of the watched agent's line: DimSize 2, Agreement 6, initial tables.
    UseDimSize(2);
    Place(2, 1, "01");
    Place(2, 3, "10");
    common::RandomSource random(3);
    common::RandomSource expected = random;
    Adjust(2, 2, 0.0, random);

    EXPECT_EQ(Bits(2, 2), "00");
    EXPECT_EQ(run.changedCount, 0);
    EXPECT_EQ(Score(2, 2), 18);
    EXPECT_EQ(view.log, std::vector<std::string>{"Agree:18  Pun:6  cost:2"});
    expected.Uniform();
    expected.Uniform();
    EXPECT_EQ(random.Next(), expected.Next()) << "a turn draws once per position 1..dimSize";
}

struct Decision {
    const char* name;
    int dimSize;
    const char* agent;  // all ten positions
    const char* neighbours[4];
    const char* kept;  // all ten positions of the agent's strategy after its turn
    int changed;
    int score;

    friend void PrintTo(const Decision& decision, std::ostream* os) { *os << decision.name; }
};

class KeepOnlyIfStrictlyBetter : public ClearedWorld,
                                 public ::testing::WithParamInterface<Decision> {};

// With Pmutation 1 every position 1..dimSize flips, so the variation is the inverted strategy.
TEST_P(KeepOnlyIfStrictlyBetter, WithoutPunishment) {
    const Decision& d = GetParam();
    UseDimSize(d.dimSize);
    Place(2, 2, d.agent);
    const CellPosition cells[] = {{2, 1}, {2, 3}, {1, 2}, {3, 2}};
    for (int i = 0; i < 4; ++i) Place(cells[i].row, cells[i].column, d.neighbours[i]);
    common::RandomSource random(1);
    Adjust(2, 2, 1.0, random);
    UseDimSize(kStrategyPositions);
    EXPECT_EQ(Bits(2, 2), d.kept);
    EXPECT_EQ(run.changedCount, d.changed);
    EXPECT_EQ(Score(2, 2), d.score);
    for (const CellPosition cell : cells) EXPECT_EQ(Score(cell.row, cell.column), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeepOnlyIfStrictlyBetter,
    ::testing::Values(
        Decision{"better", 2, "0000000000", {"11", "11", "11", "11"}, "1100000000", 1, 24},
        Decision{"tie", 2, "0100000000", {"00", "11", "01", "10"}, "0100000000", 0, 12},
        Decision{"worse", 2, "1100000000", {"11", "11", "01", "11"}, "1100000000", 0, 21},
        // Positions beyond DimSize stay as they were when a variation is kept.
        Decision{"betterKeepsTheTail",
                 4,
                 "0000101011",
                 {"1111", "1111", "1110", "1111"},
                 "1111101011",
                 1,
                 3 * 15},
        Decision{"betterAtDimSize10",
                 10,
                 "0000000001",
                 {"1111111110", "1111111110", "1111111110", "1111111111"},
                 "1111111110",
                 1,
                 3 * 39}),
    [](const auto& test) { return std::string(test.param.name); });

// DimSize 4, only position 1 flips: the agent 0000 becomes 1000. Its distances to the four
// neighbours go from 2, 2, 0, 1 to 1, 3, 1, 0, so Agreement stays 11: a tie without
// punishment. With punishment distance 3 reads the level of distance 2, and the variation
// lowers Cost from 5 to 4 and Pun from 15 to 12, so it is kept.
class PunishmentBooking : public ClearedWorld {
  protected:
    void SetUp() override {
        UseDimSize(4);
        Place(2, 1, "1100");
        Place(2, 3, "0110");
        Place(1, 2, "0000");
        Place(3, 2, "1000");
    }
    void Turn(bool punishment) {
        view.punishment = punishment;
        auto random = SourceFlipping("1000", 0.5);
        Adjust(2, 2, 0.5, random);
    }
    std::vector<int> NeighbourScores() const {
        return {Score(2, 1), Score(2, 3), Score(1, 2), Score(3, 2)};
    }
};

TEST_F(PunishmentBooking, OnKeepsTheCheaperVariationAndChargesThePunishers) {
    Turn(true);
    EXPECT_EQ(Bits(2, 2), "1000");
    EXPECT_EQ(run.changedCount, 1);
    EXPECT_EQ(Score(2, 2), 3 * 11 - 12);  // Cost is not taken from the agent's own Score
    EXPECT_EQ(NeighbourScores(), (std::vector<int>{-1, -2, -1, 0}));
    EXPECT_EQ(view.log, std::vector<std::string>{"Agree:33  Pun:12  cost:4"});
}

TEST_F(PunishmentBooking, OffRestoresTheTieAndLeavesNeighboursAlone) {
    Turn(false);
    EXPECT_EQ(Bits(2, 2), "0000");
    EXPECT_EQ(run.changedCount, 0);
    EXPECT_EQ(Score(2, 2), 3 * 11);
    EXPECT_EQ(NeighbourScores(), (std::vector<int>{0, 0, 0, 0}));
    // The line shows the comparison before the variation, Pun and cost although unused.
    EXPECT_EQ(view.log, std::vector<std::string>{"Agree:33  Pun:15  cost:5"});
}

TEST_F(ClearedWorld, OnlyTheWatchedAgentWritesALine) {
    UseDimSize(2);
    common::RandomSource random(8);
    for (int agent = 1; agent <= kAgents; ++agent) {
        const CellPosition cell = CellOfAgent(agent);
        Adjust(cell.row, cell.column, 0.2, random);
    }
    ASSERT_EQ(view.log.size(), 1u);
    EXPECT_EQ(view.log[0].rfind("Agree:", 0), 0u);
}

// With every table the initial one a turn takes a shortcut (World::initialTables); with the flag
// off it reads the tables. Over whole rounds of every DimSize, with and without punishment,
// both keep, book, log and draw alike.
class InitialTablesShortcut : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(InitialTablesShortcut, TurnsAsTheTurnThatReadsTheTables) {
    struct Side {
        std::unique_ptr<World> world = std::make_unique<World>();
        RunState run;
        common::RandomSource random{17};
        FakeRunView view;
    };
    Side shortcut, reading;
    for (Side* side : {&shortcut, &reading}) {
        std::tie(side->view.dimSize, side->view.punishment) = GetParam();
        ReadParameters(side->run, side->random, side->view);
        DefaultValues(*side->world, side->random, side->view);
    }
    ASSERT_TRUE(shortcut.world->initialTables);
    reading.world->initialTables = false;
    for (int round = 1; round <= 4; ++round) {
        for (Side* side : {&shortcut, &reading}) {
            RunState& run = side->run;
            StartRound(run, *side->world, side->random, side->view);
            for (run.iteration = 1; run.iteration <= kAgents; ++run.iteration) {
                run.currentAgent = run.visitingOrder[run.iteration];
                VisitAgent(run, *side->world, side->view);
                AdjustAgent(*side->world, run, side->random, side->view, run.currentRow,
                            run.currentColumn);
            }
            ReportRound(run, *side->world, side->view);
        }
        ASSERT_EQ(shortcut.view.log, reading.view.log) << "round " << round;
        ASSERT_TRUE(std::ranges::equal(shortcut.world->scores, reading.world->scores));
        ASSERT_TRUE(
            std::ranges::equal(shortcut.world->packedStrategies, reading.world->packedStrategies));
        ASSERT_EQ(shortcut.random.Next(), reading.random.Next()) << "round " << round;
    }
    EXPECT_GT(shortcut.run.changedCount, 0);
}

INSTANTIATE_TEST_SUITE_P(DimSizesAndPunishment, InitialTablesShortcut,
                         ::testing::Combine(::testing::Values(10, 4, 2), ::testing::Bool()));

// The acceptance rules decide by the payoff change D of the variation. The agent at (2, 2) holds
// "00" and flips position 1; its four neighbours make D -12, 0 or +12 (3 x the agreement won).
TEST_F(ClearedWorld, AcceptanceRulesKeepAVariationByItsPayoffChange) {
    struct Case {
        Acceptance rule;
        double beta;
        int delta;
    };
    const Case cases[] = {
        {Acceptance::Strict, 1.0, -12},   {Acceptance::Strict, 1.0, 0},
        {Acceptance::Strict, 1.0, 12},    {Acceptance::NotWorse, 1.0, -12},
        {Acceptance::NotWorse, 1.0, 0},   {Acceptance::NotWorse, 1.0, 12},
        {Acceptance::Logit, 0.0, -12},    {Acceptance::Logit, 0.1, -12},
        {Acceptance::Logit, 0.1, 0},      {Acceptance::Logit, 0.1, 12},
        {Acceptance::Logit, 1000.0, -12}, {Acceptance::Logit, 1000.0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.rule) << " beta " << c.beta << " D " << c.delta);
        world = std::make_unique<World>();
        UseDimSize(2);
        // How many of the four neighbours hold "10": 0 gives D = -12, 2 gives 0, 4 gives +12.
        const int holding = c.delta / 6 + 2;
        const CellPosition around[] = {{2, 1}, {2, 3}, {1, 2}, {3, 2}};
        for (int i = 0; i < 4; ++i)
            Place(around[i].row, around[i].column, i < holding ? "10" : "00");
        run = RunState{};
        run.acceptance = c.rule;
        run.beta = c.beta;
        common::RandomSource random = SourceFlipping("10", 0.5);
        common::RandomSource expected = random;
        expected.Uniform();
        expected.Uniform();
        bool kept = c.rule == Acceptance::NotWorse ? c.delta >= 0 : c.delta > 0;
        if (c.rule == Acceptance::Logit)
            kept = expected.Uniform() < 1.0 / (1.0 + std::exp(-c.beta * c.delta));
        Adjust(2, 2, 0.5, random);
        EXPECT_EQ(Bits(2, 2), kept ? "10" : "00");
        EXPECT_EQ(run.changedCount, kept ? 1 : 0);
        EXPECT_EQ(random.Next(), expected.Next()) << "the draws of the turn";
    }
}

TEST_F(ClearedWorld, AVariationThatFlipsNothingIsNeverKeptAndDrawsNoMore) {
    for (const Acceptance rule : {Acceptance::NotWorse, Acceptance::Logit}) {
        UseDimSize(2);
        run = RunState{};
        run.acceptance = rule;
        run.beta = 0.0;
        common::RandomSource random = SourceFlipping("00", 0.5);
        common::RandomSource expected = random;
        expected.Uniform();
        expected.Uniform();
        Adjust(2, 2, 0.5, random);
        EXPECT_EQ(run.changedCount, 0);
        EXPECT_EQ(random.Next(), expected.Next());
    }
}

// With punishment the rule reads the punished payoff: 3 x Agreement - Cost - Pun.
TEST_F(ClearedWorld, NotWorseComparesThePunishedPayoff) {
    UseDimSize(2);
    view.punishment = true;
    // Two neighbours "10", two "00": the flip of position 1 leaves Agreement, Cost and Pun as
    // they are (D = 0), so not-worse keeps it where strict does not.
    Place(2, 1, "10");
    Place(2, 3, "10");
    run.acceptance = Acceptance::NotWorse;
    common::RandomSource random = SourceFlipping("10", 0.5);
    Adjust(2, 2, 0.5, random);
    EXPECT_EQ(Bits(2, 2), "10");
    EXPECT_EQ(run.changedCount, 1);
}

}  // namespace
}  // namespace normgrid
