#include "measures.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace walkflow {

namespace {

/// A walker inside the corridor, for the lane order: its X and its crowd.
struct Inside {
    double x;
    int crowd;
};

/// Columns of one pixel across the view for the sort by X; X beyond the view falls into the
/// first or the last column.
constexpr int kSortColumns = kViewWidth;

/// The column of `x`: never smaller for a larger X.
std::size_t ColumnOf(double x) {
    if (!(x >= 1.0)) return 0;
    if (x >= kSortColumns - 1) return kSortColumns - 1;
    return static_cast<std::size_t>(x);
}

/// `walkers` in X order, into `sorted` (as long): counted into their pixel columns, then the few
/// out of order within a column moved into place. False when two walkers of different crowds
/// stand at the same X; `sorted` then holds no particular order.
bool SortedByColumns(std::span<const Inside> walkers, std::span<Inside> sorted) {
    // Counts by column, shifted by one, then where each column's walkers start in `sorted`.
    std::array<std::size_t, kSortColumns + 1> starts{};
    for (const Inside& walker : walkers) ++starts[ColumnOf(walker.x) + 1];
    for (std::size_t column = 1; column < starts.size(); ++column)
        starts[column] += starts[column - 1];
    for (const Inside& walker : walkers) sorted[starts[ColumnOf(walker.x)]++] = walker;
    bool sharedX = false;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const Inside walker = sorted[i];
        std::size_t to = i;
        for (; to > 0 && walker.x < sorted[to - 1].x; --to) sorted[to] = sorted[to - 1];
        sorted[to] = walker;
        sharedX |= to > 0 && walker.x == sorted[to - 1].x && walker.crowd != sorted[to - 1].crowd;
    }
    return !sharedX;
}

}  // namespace

std::optional<double> LaneOrder(const World& world) {
    std::array<Inside, kCrowds * kMaxCrowdSize> inside;  // the first `count` are used
    std::size_t count = 0;
    bool finite = true;
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        for (int walker = 1; walker <= world.crowdSize; ++walker) {
            const Position& at = world.walkerTable[crowd][walker];
            // Without a branch: whether a walker is inside is as good as random.
            inside[count] = {at.x, crowd};
            count += static_cast<std::size_t>((at.y >= kCorridorTop) & (at.y <= kCorridorBottom));
            finite &= std::isfinite(at.x);
        }
    }
    // The sum below adds each walker's term in X order. Walkers of one crowd at one X add the
    // same term, so every X order gives the same sum to the last bit but for walkers of
    // different crowds at one X: for those the order is std::sort's of the walkers as gathered,
    // as it has always been. The count into columns is the quicker sort of the two.
    std::array<Inside, kCrowds * kMaxCrowdSize> sorted;
    std::span<Inside> walkers = std::span(sorted).first(count);
    if (!finite || !SortedByColumns(std::span(inside).first(count), walkers)) {
        walkers = std::span(inside).first(count);
        std::sort(walkers.begin(), walkers.end(),
                  [](const Inside& a, const Inside& b) { return a.x < b.x; });
    }

    // In X order a walker's lane mates are a run of its neighbours: the difference of X (also
    // as rounded) grows with the distance in that order, so each side ends where it first
    // exceeds the width, and both ends only move on from one walker to the next. The run
    // [first, end) holds the walker and its lane mates; inRun counts them by crowd.
    double sum = 0.0;
    int counted = 0;
    std::array<int, kCrowds + 1> inRun{};
    std::size_t first = 0;
    std::size_t end = 0;
    for (std::size_t i = 0; i < count; ++i) {
        while (end <= i || (end < count && walkers[end].x - walkers[i].x <= kLaneHalfWidth)) {
            ++inRun[static_cast<std::size_t>(walkers[end].crowd)];
            ++end;
        }
        while (walkers[i].x - walkers[first].x > kLaneHalfWidth) {
            --inRun[static_cast<std::size_t>(walkers[first].crowd)];
            ++first;
        }
        const int own = inRun[static_cast<std::size_t>(walkers[i].crowd)] - 1;
        const int other = inRun[static_cast<std::size_t>(3 - walkers[i].crowd)];
        if (own + other == 0) continue;
        const double balance = static_cast<double>(own - other) / (own + other);
        sum += balance * balance;
        ++counted;
    }
    if (counted == 0) return std::nullopt;
    return sum / counted;
}

StepMeasures MeasuresRecorder::Measure(const RunState& run, const World& world) {
    StepMeasures measures;
    measures.step = run.stepCounter;
    measures.out1 = run.passes[1];
    measures.out2 = run.passes[2];
    if (run.stepCounter > 0) {
        int moving = 0;
        double length = 0.0;
        for (int crowd = 1; crowd <= kCrowds; ++crowd) {
            for (int walker = 1; walker <= world.crowdSize; ++walker) {
                if (finishedBefore_[crowd][walker]) continue;
                // A walker that passed its far end in this step stood, after its walking step,
                // where the pass was noted; where it is now (re-entered, parked) is no step.
                const Position& to = run.lastPassStep[crowd][walker] == run.stepCounter
                                         ? run.passedAt[crowd][walker]
                                         : world.walkerTable[crowd][walker];
                const Position& from = previous_[crowd][walker];
                const double step = std::sqrt((to.x - from.x) * (to.x - from.x) +
                                              (to.y - from.y) * (to.y - from.y));
                if (step > kMovingThreshold) {
                    ++moving;
                    length += step;
                }
            }
        }
        measures.moving = moving;
        if (moving > 0) measures.meanStep = length / moving;
    }
    if (common::ChosenMeasureGroups().Has(kFieldGroup) ||
        common::ChosenMeasureGroups().Has(kVoronoiGroup))
        MeasureField(run, world, measures);
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        for (int walker = 1; walker <= world.crowdSize; ++walker) {
            previous_[crowd][walker] = world.walkerTable[crowd][walker];
            finishedBefore_[crowd][walker] = run.finished[crowd][walker];
        }
    }
    measures.laneOrder = LaneOrder(world);
    return measures;
}

void MeasuresRecorder::MeasureField(const RunState& run, const World& world,
                                    StepMeasures& measures) {
    // Every walker still walking, where it stands, and, for one that walked since the last
    // measure, its step: to where its walking step took it (a walker that re-entered in Cycle
    // stood where the pass was noted) from where it stood. Walkers that left in the step are
    // gone. Read before previous_ moves on.
    walkers_.clear();
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        for (int walker = 1; walker <= world.crowdSize; ++walker) {
            if (run.finished[crowd][walker]) continue;
            FieldWalker entry;
            entry.at = world.walkerTable[crowd][walker];
            entry.crowd = crowd;
            entry.stepped = run.stepCounter > 0 && !finishedBefore_[crowd][walker];
            if (entry.stepped) {
                const bool passed = run.lastPassStep[crowd][walker] == run.stepCounter;
                entry.from = previous_[crowd][walker];
                entry.to = passed ? run.passedAt[crowd][walker] : entry.at;
            }
            walkers_.push_back(entry);
        }
    }
    const Choices& chosen = run.chosen;
    const FieldScale scale{chosen.pixelsPerMetre, chosen.secondsPerStep};
    const MeasurementArea area = AreaOf(world.sides, chosen.areaAt, chosen.areaLength);
    if (common::ChosenMeasureGroups().Has(kVoronoiGroup))
        measures.voronoiDensity = VoronoiDensity(walkers_, area, world.sides, scale);
    if (!common::ChosenMeasureGroups().Has(kFieldGroup)) return;
    measures.density = ClassicDensity(walkers_, area, scale);
    if (run.stepCounter > 0) {
        measures.speed = MeanSpeed(walkers_, area, scale);
        measures.flow1 = SpecificFlow(walkers_, 1, area, scale);
        measures.flow2 = SpecificFlow(walkers_, 2, area, scale);
    }
    measures.laneIndex = LaneIndex(walkers_, area, chosen.laneLength);
    measures.lanes = LaneCount(walkers_, area);
}

}  // namespace walkflow
