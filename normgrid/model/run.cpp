#include "run.h"

#include "adjustment.h"
#include "core/fetch_line.h"
#include "core/log_line.h"
#include "core/visiting_order.h"
#include "entropy.h"

namespace normgrid {
namespace {

/// The agents whose scores the score line shows, in its order: (1, 1), (2, 2), (3, 2).
constexpr std::array<CellPosition, 3> kScoreLineAgents{{{1, 1}, {2, 2}, {3, 2}}};
/// What follows each Score on the score line.
constexpr std::array<std::string_view, 3> kScoreLineSeparators{"  ", " ", " "};

// On worlds of this many agents and more the cells of the agent 8 turns ahead are fetched while
// the current turn is taken: its row with the rows above and below, and its score.
constexpr int kFetchAheadFrom = 1 << 16;
constexpr int kTurnsAhead = 8;

void FetchAhead(const RunState& run, const World& world) {
    const int agents = world.Agents();
    if (agents < kFetchAheadFrom || run.iteration + kTurnsAhead > agents) return;
    const int side = world.Side();
    const CellPosition cell = CellOfAgent(run.visitingOrder[run.iteration + kTurnsAhead], side);
    const std::size_t at = world.packedStrategies.Offset(cell.row, cell.column);
    const auto packed = world.packedStrategies.Span();
    const auto stride = static_cast<std::size_t>(side);
    const std::size_t up = at >= stride ? at - stride : at + packed.size() - stride;
    const std::size_t down =
        at + stride < packed.size() ? at + stride : at + stride - packed.size();
    const auto scores = world.scores.Span();
    for (const std::size_t offset : {up, at, down}) {
        common::FetchLine(&packed[offset]);
        common::FetchLine(&scores[offset]);
    }
}

}  // namespace

void RunSimulation(World& world, common::RandomSource& random, RunView& view) {
    RunState run;
    ReadParameters(run, random, view);
    SetUpRun(run, world, random, view);
    view.RoundDone(run, world);
    do {
        StartRound(run, world, random, view);
        PlayTurns(run, world, random, view);
        ReportRound(run, world, view);
        view.RoundDone(run, world);
        FollowLiveChoices(run, view);
        // After the last round too; that mutation is neither reported nor drawn.
        if (view.Chosen().mutation) BackgroundMutation(world, random, run.mutationRate);
    } while (!run.stopFlag);
    EndOfJob(view);
}

void FollowLiveChoices(RunState& run, const RunView& view) {
    const Choices chosen = view.Chosen();
    run.pmutation = chosen.pmutation;
    run.acceptance = chosen.acceptance;
    run.beta = chosen.beta;
    run.mutationRate = chosen.mutationRate;
}

void PlayTurns(RunState& run, World& world, common::RandomSource& random, RunView& view) {
    const int agents = world.Agents();
    for (run.iteration = 1; run.iteration <= agents; ++run.iteration) {
        FetchAhead(run, world);
        run.currentAgent = run.visitingOrder[run.iteration];
        VisitAgent(run, world, view);
        AdjustAgent(world, run, random, view, run.currentRow, run.currentColumn);
        view.DrawCell(run.currentRow, run.currentColumn);
        view.TurnDone();
    }
}

void ReadParameters(RunState& run, common::RandomSource& random, const RunView& view) {
    random.Reseed();
    const Choices chosen = view.Chosen();
    run.roundsToRun = chosen.rounds;
    run.pmutation = chosen.pmutation;
    run.acceptance = chosen.acceptance;
    run.beta = chosen.beta;
    run.mutationRate = chosen.mutationRate;
    run.visitingOrderKind = chosen.visitingOrder;
}

void SetUpRun(RunState& run, World& world, common::RandomSource& random, RunView& view) {
    DefaultValues(world, random, view);
    view.ClearMap();
    view.DrawMap();
    run.stopFlag = false;
    run.roundCounter = 0;
    run.entropy = StrategyEntropy(world);
    common::LogLine line;
    line.Append(run.roundCounter).Append(" : ").AppendFixed4(run.entropy);
    view.AppendLog(line.Text());
}

void StartRound(RunState& run, World& world, common::RandomSource& random, RunView& view) {
    ++run.roundCounter;
    view.ShowRound(run.roundCounter);
    run.visitingOrder.Resize(world.Agents());
    common::MakeVisitingOrder(run.visitingOrderKind, run.visitingOrder.Span(), random);
    run.changedCount = 0;
    world.scores.Fill(0);
}

void VisitAgent(RunState& run, const World& world, RunView& view) {
    view.ShowIteration(run.iteration);
    const CellPosition cell = CellOfAgent(run.currentAgent, world.Side());
    run.currentRow = cell.row;
    run.currentColumn = cell.column;
}

void ReportRound(RunState& run, const World& world, RunView& view) {
    if (run.roundCounter >= run.roundsToRun) run.stopFlag = true;
    // The round from which on nothing was kept: a round that keeps a variation thaws the grid.
    if (run.changedCount > 0)
        run.frozenRound = 0;
    else if (run.frozenRound == 0)
        run.frozenRound = run.roundCounter;
    run.entropy = StrategyEntropy(world);

    common::LogLine roundLine;
    roundLine.Append(run.roundCounter).Append(" : ");
    roundLine.Append(run.changedCount).Append("  ").AppendFixed4(run.entropy);
    view.AppendLog(roundLine.Text());

    common::LogLine scoreLine;
    for (std::size_t i = 0; i < kScoreLineAgents.size(); ++i) {
        const CellPosition at = kScoreLineAgents[i];
        scoreLine.Append(world.scores.at(at.row, at.column));
        scoreLine.Append(kScoreLineSeparators[i]);
    }
    view.AppendLog(scoreLine.Text());
}

void BackgroundMutation(World& world, common::RandomSource& random, double rate) {
    const int dimSize = world.dimSize;
    // The grids are stored row by row: Row outer, Column inner.
    const auto packed = world.packedStrategies.Span();
    for (std::size_t at = 0; at < packed.size(); ++at) {
        const PackedStrategy flips = DrawFlips(dimSize, rate, random);
        if (flips != 0) SetStrategy(world, at, packed[at] ^ flips);
    }
}

void EndOfJob(RunView& view) {
    view.AppendLog("Normal End of Job");
}

}  // namespace normgrid
