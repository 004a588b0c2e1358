#include "run.h"

#include "core/log_line.h"
#include "core/visiting_order.h"
#include "relocation.h"

namespace sortgrid {

void RunSimulation(World& world, common::RandomSource& random, RunView& view) {
    RunState run;
    ReadRounds(run, random, view);
    SetUpRun(run, world, random, view);
    view.RoundDone(run, world);
    while (!run.stopFlag) {
        FollowRule(world, view);
        StartRound(run, random, view);
        const int residents = world.ResidentCount();
        for (run.iteration = 1; run.iteration <= residents; ++run.iteration) {
            VisitResident(run, world, random, view);
            view.VisitDone();
        }
        ReportRound(run, view);
        view.RoundDone(run, world);
    }
    EndOfJob(view);
}

void ReadRounds(RunState& run, common::RandomSource& random, const RunView& view) {
    random.Reseed();
    run.roundsToRun = view.Chosen().rounds;
}

void SetUpRun(RunState& run, World& world, common::RandomSource& random, RunView& view) {
    const Choices chosen = view.Chosen();
    world.SetRule(chosen.Rule());
    world.DefaultValues(random, chosen.Shape());
    view.ClearMap();
    view.DrawMap();
    run.visitingOrder.Resize(world.ResidentCount());
    run.residentsAge = chosen.ResidentsAge();
    run.targetJudged = chosen.TargetJudgedInForce();
    run.moveTo = chosen.moveTo;
    run.visitingOrderKind = chosen.visitingOrder;
    run.settledRound = 0;
    run.stopFlag = false;
    run.roundCounter = 0;
}

void FollowRule(World& world, const RunView& view) {
    const ContentRule rule = view.Chosen().Rule();
    if (rule.minimum != world.Rule().minimum || rule.shareOf != world.Rule().shareOf)
        world.SetRule(rule);
}

void StartRound(RunState& run, common::RandomSource& random, RunView& view) {
    ++run.roundCounter;
    view.ShowRound(run.roundCounter);
    common::MakeVisitingOrder(run.visitingOrderKind, run.visitingOrder.Span(), random);
    run.movedCount = 0;
    run.relocatedCount = 0;
}

namespace {

// On worlds of this many residents and more the records and cells of the residents visited next
// are fetched ahead: the record 16 visits ahead, the counted neighbours of its cell 8 ahead.
constexpr int kFetchAheadFrom = 1 << 16;
constexpr int kRecordsAhead = 16;
constexpr int kCellsAhead = 8;

void FetchAhead(const RunState& run, const World& world) {
    const int residents = world.ResidentCount();
    if (residents < kFetchAheadFrom) return;
    if (run.iteration + kRecordsAhead <= residents)
        world.Prefetch(run.visitingOrder[run.iteration + kRecordsAhead], false);
    if (run.iteration + kCellsAhead <= residents)
        world.Prefetch(run.visitingOrder[run.iteration + kCellsAhead], true);
}

}  // namespace

void VisitResident(RunState& run, World& world, common::RandomSource& random, RunView& view) {
    FetchAhead(run, world);
    const int n = run.currentResident = run.visitingOrder[run.iteration];
    view.ShowIteration(run.iteration);
    // A resident that set out to move at lifetime 0 and found no cell still has 0; its count
    // stays there (rather than wrapping round to 255), so it sets out again at this visit.
    // Without the residents' lifetime the count stays where the set-up drew it, above 0.
    const std::uint8_t lifetime = world.Residents()[n].lifetime;
    if (run.residentsAge && lifetime > 0)
        world.SetLifetime(n, static_cast<std::uint8_t>(lifetime - 1));

    // The Minimum is read once: nothing between the test and the search asks the window.
    const double minimum = ReadMinimum(view);
    if (IsContent(world, n, minimum) && world.Residents()[n].lifetime > 0) return;
    ++run.movedCount;
    const bool lifted = run.targetJudged == TargetJudged::AfterMove;
    if (lifted) world.Lift(n);
    run.targetCell = FindTarget(world, n, minimum, run.moveTo, random);
    if (!run.targetCell.IsNone()) ++run.relocatedCount;
    MoveResident(world, n, run.targetCell, random, view, lifted);
}

void ReportRound(RunState& run, RunView& view) {
    if (run.roundCounter >= run.roundsToRun) run.stopFlag = true;
    common::LogLine line;
    line.Append(run.roundCounter).Append(" : ").Append(run.movedCount);
    view.AppendLog(line.Text());
    const Choices chosen = view.Chosen();
    if (!chosen.lifeTime && run.movedCount == 0) run.stopFlag = true;
    if (run.relocatedCount == 0 && run.settledRound == 0) run.settledRound = run.roundCounter;
    if (chosen.untilSettled && run.relocatedCount == 0) run.stopFlag = true;
}

void EndOfJob(RunView& view) {
    view.AppendLog("Normal End of Job");
}

}  // namespace sortgrid
