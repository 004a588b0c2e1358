#include "run.h"

#include "adjustment.h"
#include "entropy.h"
#include "log_line.h"
#include "visiting_order.h"

namespace normgrid {
namespace {

/// The agents whose Scores the score line shows, in its order: (1, 1), (2, 2), (3, 2).
constexpr std::array<CellPosition, 3> kScoreLineAgents{{{1, 1}, {2, 2}, {3, 2}}};
/// What follows each Score on the score line.
constexpr std::array<std::string_view, 3> kScoreLineSeparators{"  ", " ", " "};

}  // namespace

void RunSimulation(World& world, common::RandomSource& random, RunView& view) {
    RunState run;
    ReadParameters(run, random, view);
    SetUpRun(run, world, random, view);
    view.RoundDone(run, world);
    do {
        StartRound(run, world, random, view);
        for (run.Iteration = 1; run.Iteration <= kAgents; ++run.Iteration) {
            run.CurrentAgent = run.VisitingOrder[run.Iteration];
            VisitAgent(run, view);
            AdjustAgent(world, run, random, view, run.CurrentRow, run.CurrentColumn);
            view.DrawCell(run.CurrentRow, run.CurrentColumn);
            view.TurnDone();
        }
        ReportRound(run, world, view);
        view.RoundDone(run, world);
        // After the last round too; that mutation is neither reported nor drawn.
        if (view.Chosen().mutation) BackgroundMutation(world, random);
    } while (!run.StopFlag);
    EndOfJob(view);
}

void ReadParameters(RunState& run, common::RandomSource& random, const RunView& view) {
    random.Reseed();
    const Choices chosen = view.Chosen();
    run.RoundsToRun = chosen.rounds;
    run.Pmutation = chosen.pmutation;
}

void SetUpRun(RunState& run, World& world, common::RandomSource& random, RunView& view) {
    DefaultValues(world, random, view);
    view.StrategyMap();
    view.DrawMap();
    run.StopFlag = false;
    run.RoundCounter = 0;
    run.Entropy = StrategyEntropy(world);
    common::LogLine line;
    line.Append(run.RoundCounter).Append(" : ").AppendFixed4(run.Entropy);
    view.AppendLog(line.Text());
}

void StartRound(RunState& run, World& world, common::RandomSource& random, RunView& view) {
    ++run.RoundCounter;
    view.ShowRound(run.RoundCounter);
    common::ShuffleVisitingOrder(run.VisitingOrder.Span(), random);
    run.ChangedCount = 0;
    world.Scores.Fill(0);
}

void VisitAgent(RunState& run, RunView& view) {
    view.ShowIteration(run.Iteration);
    const CellPosition cell = CellOfAgent(run.CurrentAgent);
    run.CurrentRow = static_cast<std::uint8_t>(cell.Row);
    run.CurrentColumn = static_cast<std::uint8_t>(cell.Column);
}

void ReportRound(RunState& run, const World& world, RunView& view) {
    if (run.RoundCounter >= run.RoundsToRun) run.StopFlag = true;
    run.Entropy = StrategyEntropy(world);

    common::LogLine roundLine;
    roundLine.Append(run.RoundCounter).Append(" : ");
    roundLine.Append(run.ChangedCount).Append("  ").AppendFixed4(run.Entropy);
    view.AppendLog(roundLine.Text());

    common::LogLine scoreLine;
    for (std::size_t i = 0; i < kScoreLineAgents.size(); ++i) {
        const CellPosition at = kScoreLineAgents[i];
        scoreLine.Append(world.Scores.at(at.Row, at.Column));
        scoreLine.Append(kScoreLineSeparators[i]);
    }
    view.AppendLog(scoreLine.Text());
}

void BackgroundMutation(World& world, common::RandomSource& random) {
    const int dimSize = world.DimSize;
    // The grids are stored row by row: Row outer, Column inner.
    const auto packed = world.PackedStrategies.Span();
    for (std::size_t at = 0; at < packed.size(); ++at) {
        const PackedStrategy flips = DrawFlips(dimSize, kBackgroundMutationRate, random);
        if (flips != 0) SetStrategy(world, at, packed[at] ^ flips);
    }
}

void EndOfJob(RunView& view) {
    view.AppendLog("Normal End of Job");
}

}  // namespace normgrid
