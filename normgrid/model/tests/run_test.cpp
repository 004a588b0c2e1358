#include "run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <locale>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "choices.h"
#include "core/log_line.h"
#include "entropy.h"
#include "fake_run_view.h"

namespace normgrid {
namespace {

using testing::FakeRunView;

/// "d.dddd": an entropy as the log writes it in the "C" locale.
bool IsEntropy(std::string_view text) {
    const auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    // The size is tested first, so the digit checks never index past the end of a shorter text.
    // "1.3863" passes; "10.0000" has seven characters and fails.
    return text.size() == 6 && digit(0) && text[1] == '.' && digit(2) && digit(3) && digit(4) &&
           digit(5);
}

/// The changed count of a round line "<round> : <changed>  <entropy>", or -1 when the line is
/// not the round line of `round`.
int ChangedCountOfRoundLine(const std::string& line, int round) {
    std::istringstream in(line);
    int number = 0, changed = 0;
    std::string colon, entropy;
    in >> number >> colon >> changed >> entropy;
    // Extraction skips any run of blanks, so the line is rebuilt from the parsed parts and
    // compared whole; this is what checks the exact spacing. "49 : 123  0.0000" gives 123 for
    // round 49.
    const bool ok =
        line == std::to_string(round) + " : " + std::to_string(changed) + "  " + entropy &&
        number == round && IsEntropy(entropy);
    // Zero is a valid count, so a mismatch needs a negative value; callers test for changed >= 0.
    return ok ? changed : -1;
}

/// Whether the line reads "<score>  <score> <score> ".
bool IsScoreLine(const std::string& line) {
    std::istringstream in(line);
    int a = 0, b = 0, c = 0;
    in >> a >> b >> c;
    // Rebuilding the line checks the two blanks after the first score and the single blank at the
    // end, which parsing alone would let pass.
    return line == std::to_string(a) + "  " + std::to_string(b) + " " + std::to_string(c) + " ";
}

// World and random source are new for each call, so the result depends only on the seed and the
// view's choices. The view keeps its log, so a view used before would return the earlier lines
// too.
std::vector<std::string> RunLog(FakeRunView& view, std::uint64_t seed) {
    auto world = std::make_unique<World>();
    common::RandomSource random(seed);
    RunSimulation(*world, random, view);
    return view.log;
}

TEST(ReadParameters, ReseedsThenReadsRoundsAndPmutation) {
    struct Case {
        int rounds;
        double pmutation;
    };
    for (const Case c : {Case{50, 0.1}, Case{100, 0.2}, Case{500, 0.5}, Case{1000, 0.2}}) {
        FakeRunView view;
        view.rounds = c.rounds;
        view.pmutation = c.pmutation;
        RunState run;
        common::RandomSource random(2), expected(2);
        ReadParameters(run, random, view);
        EXPECT_EQ(run.roundsToRun, c.rounds);
        EXPECT_EQ(run.pmutation, c.pmutation);
        // The twin source is reseeded by hand. Equal next draws then show that ReadParameters left
        // its source just where one Reseed leaves it, with no further draw.
        expected.Reseed();
        EXPECT_EQ(random.Next(), expected.Next());
    }
}

TEST(VisitAgent, ShowsTheIterationAndFindsTheAgentsCell) {
    FakeRunView view;
    RunState run;
    run.iteration = 7;
    // Agents are numbered from 1 along the rows. With 50 to a row, agent 52 is the second agent of
    // the second row.
    run.currentAgent = 52;
    VisitAgent(run, World{}, view);
    EXPECT_EQ(view.iterationsShown, std::vector<int>{7});
    EXPECT_EQ(run.currentRow, 2);
    EXPECT_EQ(run.currentColumn, 2);
}

TEST(StartRound, CountsTheRoundShufflesAndClearsCountsAndScores) {
    auto world = std::make_unique<World>();
    // The scores, like the changed count below, start with a value other than zero, so that the
    // test sees them being cleared.
    world->scores.Fill(-5);
    FakeRunView view;
    RunState run;
    run.roundCounter = 3;
    run.changedCount = 99;
    common::RandomSource random(4);
    StartRound(run, *world, random, view);

    EXPECT_EQ(run.roundCounter, 4);
    EXPECT_EQ(view.roundsShown, std::vector<int>{4});
    EXPECT_EQ(run.changedCount, 0);
    for (const std::int32_t score : world->scores) ASSERT_EQ(score, 0);
    std::vector<int> order(run.visitingOrder.begin(), run.visitingOrder.end());
    std::sort(order.begin(), order.end());
    std::vector<int> identity(kAgents);
    std::iota(identity.begin(), identity.end(), 1);
    // Once sorted, the visiting order must be 1 to kAgents, so no agent is missing or visited
    // twice.
    EXPECT_EQ(order, identity);
}

TEST(ReportRound, WritesTheRoundLineAndTheScoreLineWithItsTrailingBlank) {
    auto world = std::make_unique<World>();
    // All strategies are still zero, so the agents share one code and the round line ends in
    // 0.0000.
    world->dimSize = 2;
    world->scores.at(1, 1) = -7;
    world->scores.at(2, 2) = 24;
    world->scores.at(3, 2) = 12;
    world->scores.at(2, 3) = 99;  // Row 2, Column 3 is not on the line
    FakeRunView view;
    RunState run;
    run.roundsToRun = 50;
    run.roundCounter = 49;
    run.changedCount = 123;
    ReportRound(run, *world, view);
    EXPECT_FALSE(run.stopFlag);
    EXPECT_EQ(view.log, (std::vector<std::string>{"49 : 123  0.0000", "-7  24 12 "}));
    // The stop flag is set when the round counter reaches roundsToRun: 49 of 50 leaves it false,
    // 50 sets it.
    run.roundCounter = 50;
    ReportRound(run, *world, view);
    EXPECT_TRUE(run.stopFlag);
}

// The original's rate by default, and any rate --mutation-rate chooses.
TEST(BackgroundMutation, DrawsOncePerPositionOneToDimSizeAndFlipsBelowTheRate) {
    for (const double rate : {kBackgroundMutationRate, 0.0, 0.3, 1.0}) {
        SCOPED_TRACE(rate);
        auto world = std::make_unique<World>();
        world->dimSize = 4;
        common::RandomSource random(6), expected(6);
        if (rate == kBackgroundMutationRate)
            BackgroundMutation(*world, random);
        else
            BackgroundMutation(*world, random, rate);
        int flips = 0;
        for (int row = 1; row <= kSide; ++row)
            for (int column = 1; column <= kSide; ++column) {
                const StrategyBits strategy = PositionsOf(*world, row, column);
                for (int position = 1; position <= 4; ++position) {
                    const int flipped = expected.Uniform() < rate ? 1 : 0;
                    ASSERT_EQ(strategy[position], flipped);
                    flips += flipped;
                }
                for (int position = 5; position <= kStrategyPositions; ++position)
                    ASSERT_EQ(strategy[position], 0);
            }
        EXPECT_EQ(flips > 0, rate > 0);
        if (rate == 1.0) {
            EXPECT_EQ(flips, 4 * kSide * kSide);
        }
        EXPECT_EQ(random.Next(), expected.Next());
    }
}

TEST(StartRound, DrawsTheVisitingOrderOfTheChosenKind) {
    for (const auto kind : {common::VisitingOrderKind::Swaps, common::VisitingOrderKind::Uniform}) {
        auto world = std::make_unique<World>();
        FakeRunView view;
        RunState run;
        run.visitingOrderKind = kind;
        common::RandomSource random(12), expected(12);
        StartRound(run, *world, random, view);
        std::vector<std::int32_t> order(kSide * kSide);
        common::MakeVisitingOrder(kind, order, expected);
        EXPECT_EQ(std::vector<std::int32_t>(run.visitingOrder.begin(), run.visitingOrder.end()),
                  order);
        EXPECT_EQ(random.Next(), expected.Next());
    }
}

// ReadParameters takes the rules' choices for the whole run.
TEST(ReadParameters, TakesTheRulesChoices) {
    FakeRunView view;
    view.acceptance = Acceptance::Logit;
    view.beta = 2.5;
    view.mutationRate = 0.1;
    view.visitingOrder = common::VisitingOrderKind::Uniform;
    RunState run;
    common::RandomSource random(1);
    ReadParameters(run, random, view);
    EXPECT_EQ(run.acceptance, Acceptance::Logit);
    EXPECT_EQ(run.beta, 2.5);
    EXPECT_EQ(run.mutationRate, 0.1);
    EXPECT_EQ(run.visitingOrderKind, common::VisitingOrderKind::Uniform);
}

// A view that checks the world at the moments the run reports: the round line's entropy is the
// world's at that moment, and it remembers the strategies at each round's start and report.
class WorldWatchingView : public FakeRunView {
  public:
    explicit WorldWatchingView(const World& world) : world_(world) {}

    std::vector<std::vector<int>> atStart, atReport;
    std::vector<int> atEnd;
    int entropyMismatches = 0;

    void ShowRound(int round) override {
        FakeRunView::ShowRound(round);
        atStart.push_back(Codes());
    }
    void AppendLog(std::string_view line) override {
        FakeRunView::AppendLog(line);
        // Only a line with both marks counts. The set-up line "0 : 1.3863" has no double blank and
        // a score line has no colon, so atReport[0] belongs to round 1.
        const bool roundLine = line.find(" : ") != line.npos && line.find("  ") != line.npos;
        if (roundLine) {
            atReport.push_back(Codes());
            const std::string entropy(
                common::LogLine().AppendFixed4(StrategyEntropy(world_)).Text());
            if (!line.ends_with("  " + entropy)) ++entropyMismatches;
        }
        if (line == "Normal End of Job") atEnd = Codes();
    }

  private:
    std::vector<int> Codes() {
        std::vector<int> codes;
        for (int row = 1; row <= kSide; ++row)
            for (int column = 1; column <= kSide; ++column)
                codes.push_back(world_.packedStrategies.at(row, column));
        return codes;
    }
    const World& world_;
};

class MutationBetweenRounds : public ::testing::TestWithParam<bool> {};

TEST_P(MutationBetweenRounds, ChangesStrategiesOnlyWhenChecked) {
    const bool mutation = GetParam();
    auto world = std::make_unique<World>();
    WorldWatchingView view(*world);
    view.mutation = mutation;
    view.dimSize = 4;
    common::RandomSource random(21);
    RunSimulation(*world, random, view);

    ASSERT_EQ(view.atReport.size(), 50u);
    EXPECT_EQ(view.entropyMismatches, 0);
    for (std::size_t round = 1; round < 50; ++round)
        EXPECT_EQ(view.atStart[round] != view.atReport[round - 1], mutation) << round;
    // The last round is followed by a background mutation too.
    EXPECT_EQ(view.atEnd != view.atReport.back(), mutation);
}

INSTANTIATE_TEST_SUITE_P(Checked, MutationBetweenRounds, ::testing::Bool());

TEST(WholeRun, FiftyRoundsLogOneHundredFiftyTwoLines) {
    FakeRunView view;
    const auto log = RunLog(view, 77);

    ASSERT_EQ(log.size(), 152u);
    EXPECT_TRUE(log.front().starts_with("0 : ") && IsEntropy(log.front().substr(4))) << log.front();
    for (int round = 1; round <= 50; ++round) {
        const std::size_t first = static_cast<std::size_t>(3 * round - 2);
        EXPECT_EQ(log[first].rfind("Agree:", 0), 0u) << log[first];
        const int changed = ChangedCountOfRoundLine(log[first + 1], round);
        EXPECT_TRUE(changed >= 0 && changed <= kAgents) << log[first + 1];
        EXPECT_TRUE(IsScoreLine(log[first + 2])) << log[first + 2];
    }
    EXPECT_EQ(log.back(), "Normal End of Job");

    EXPECT_EQ(view.mapsCleared, 1);
    EXPECT_EQ(view.mapsDrawn, 1);
    std::vector<int> rounds(50);
    std::iota(rounds.begin(), rounds.end(), 1);
    EXPECT_EQ(view.roundsShown, rounds);
    ASSERT_EQ(view.iterationsShown.size(), 50u * kAgents);
    ASSERT_EQ(view.cellsDrawn.size(), 50u * kAgents);
    for (std::size_t round = 0; round < 50; ++round) {
        const auto begin = round * kAgents;
        for (int iteration = 1; iteration <= kAgents; ++iteration)
            ASSERT_EQ(view.iterationsShown[begin + static_cast<std::size_t>(iteration - 1)],
                      iteration);
        // Every cell takes exactly one turn per round.
        std::vector<std::pair<int, int>> cells(
            view.cellsDrawn.begin() + static_cast<long>(begin),
            view.cellsDrawn.begin() + static_cast<long>(begin + kAgents));
        std::sort(cells.begin(), cells.end());
        EXPECT_EQ(std::unique(cells.begin(), cells.end()), cells.end()) << round;
    }
}

// Other worlds: every agent takes one turn a round, the watched agent's line and the score line
// come from the same cells, and the entropy is that of the world's agents.
struct WorldRunCase {
    int size;
    Neighbourhood neighbourhood;
    bool punishment;
};
// Sizes on both sides of the 50 used elsewhere, with each neighbourhood run with and without
// punishment. Size 3 is the smallest with a cell at Row 3, Column 2, which the score line reads.
constexpr WorldRunCase kWorldRunCases[] = {{3, Neighbourhood::Four, false},
                                           {3, Neighbourhood::Eight, true},
                                           {11, Neighbourhood::Eight, false},
                                           {64, Neighbourhood::Four, true}};

class WorldRun : public ::testing::TestWithParam<WorldRunCase> {};

TEST_P(WorldRun, EveryAgentTurnsOnceARoundAndTheLogKeepsItsShape) {
    const WorldRunCase& c = GetParam();
    FakeRunView view;
    view.rounds = 3;
    view.size = c.size;
    view.neighbourhood = c.neighbourhood;
    view.punishment = c.punishment;
    auto world = std::make_unique<World>();
    common::RandomSource random(12);
    RunSimulation(*world, random, view);
    const int agents = c.size * c.size;
    ASSERT_EQ(view.log.size(), 3u * 3 + 2);
    EXPECT_EQ(view.log.back(), "Normal End of Job");
    for (int round = 1; round <= 3; ++round) {
        const std::size_t first = static_cast<std::size_t>(3 * round - 2);
        EXPECT_EQ(view.log[first].rfind("Agree:", 0), 0u) << view.log[first];
        const int changed = ChangedCountOfRoundLine(view.log[first + 1], round);
        EXPECT_TRUE(changed >= 0 && changed <= agents) << view.log[first + 1];
        EXPECT_TRUE(IsScoreLine(view.log[first + 2])) << view.log[first + 2];
    }
    ASSERT_EQ(view.cellsDrawn.size(), 3u * static_cast<std::size_t>(agents));
    std::vector<std::pair<int, int>> cells(view.cellsDrawn.begin(),
                                           view.cellsDrawn.begin() + agents);
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(std::unique(cells.begin(), cells.end()), cells.end());
    // Pairs sort by row and then column, so the last one being (size, size) shows that no turn
    // went to a row beyond the world's size.
    EXPECT_EQ(cells.back(), std::make_pair(c.size, c.size));
    // The last round line's entropy is that of the world the run left (before any mutation).
    std::ostringstream entropy;
    // The classic locale keeps the decimal point whatever the global locale is, to match the log's
    // format.
    entropy.imbue(std::locale::classic());
    entropy << std::fixed << std::setprecision(4) << StrategyEntropy(*world);
    // Of the 11 lines, index 8 is the round line of round 3, followed by the scores and the
    // closing line. Mutation is off in this view, so the world still has the strategies of that
    // report.
    EXPECT_TRUE(view.log[view.log.size() - 3].ends_with("  " + entropy.str()))
        << view.log[view.log.size() - 3];
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldRun, ::testing::ValuesIn(kWorldRunCases));

TEST(WholeRun, WithoutPunishmentScoresAreNonNegativeMultiplesOfThree) {
    FakeRunView view;
    view.dimSize = 10;
    const auto log = RunLog(view, 5);
    for (int round = 1; round <= 50; ++round) {
        std::istringstream scores(log[static_cast<std::size_t>(3 * round)]);
        for (int score; scores >> score;) EXPECT_TRUE(score >= 0 && score % 3 == 0) << score;
    }
}

TEST(WholeRun, SameSeedSameLogAndDifferentSeedDifferentLog) {
    const auto log = [](std::uint64_t seed) {
        FakeRunView view;
        view.punishment = view.mutation = true;
        return RunLog(view, seed);
    };
    EXPECT_EQ(log(1234), log(1234));
    EXPECT_NE(log(1234), log(1235));
}

TEST(WholeRun, ASecondRunAppendsItsLinesAfterTheFirst) {
    auto world = std::make_unique<World>();
    FakeRunView view;
    common::RandomSource random(8);
    RunSimulation(*world, random, view);
    RunSimulation(*world, random, view);
    ASSERT_EQ(view.log.size(), 304u);
    EXPECT_EQ(view.log[151], "Normal End of Job");
    EXPECT_EQ(view.log[152].rfind("0 : ", 0), 0u);
    EXPECT_NE(std::vector<std::string>(view.log.begin(), view.log.begin() + 152),
              std::vector<std::string>(view.log.begin() + 152, view.log.end()));
}

}  // namespace
}  // namespace normgrid
