#include "walking_step.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "run_view.h"

namespace walkflow {
namespace {

// For doubles, sqrt(d2) <= r is the same test as d2 <= r * r (and sqrt(d2) < r the same as
// d2 < r * r) whenever r * r is exact, so the distances are compared squared.
constexpr double kMarkRadiusSquared = kMarkRadius * kMarkRadius;
constexpr double kLeastDistanceSquared = kLeastDistance * kLeastDistance;

double FullStep(const RunState& run, int crowd, int walker) {
    return kStepLength * run.speedFactor[crowd][walker];
}

// Crowd 1 walks toward larger Y, crowd 2 toward smaller Y.
double LookY(int crowd, double y, double fullStep) {
    return crowd == 1 ? y + fullStep : y - fullStep;
}

bool CoinSaysSmallerX(common::RandomSource& random) {
    return random.Uniform() < kCoinThreshold;
}

// Whether a step from `from` of `length` along (cosTheta, sinTheta) ends closer than
// kLeastDistance to a marked walker.
bool Collides(const World& world, const NearMarks& marks, Position from, double length,
              double cosTheta, double sinTheta) {
    const double endX = from.x + length * cosTheta;
    const double endY = from.y + length * sinTheta;
    for (const WalkerId& id : marks.Marked()) {
        const Position& other = world.walkerTable[id.crowd][id.walker];
        const double dx = endX - other.x;
        const double dy = endY - other.y;
        if (dx * dx + dy * dy < kLeastDistanceSquared) return true;
    }
    return false;
}

// One pass of the free-step search along `theta`: the full length, then shorter by a third
// of it each time while the length stays above kLeastStep. Returns the first free length,
// or the length left when none was free (zero within rounding).
double SearchFreeLength(const World& world, const NearMarks& marks, Position from, double theta,
                        double fullLength, bool& found) {
    const double cosTheta = std::cos(theta);
    const double sinTheta = std::sin(theta);
    const double decrement = fullLength / kShortenDivisor;
    double length = fullLength;
    do {
        if (!Collides(world, marks, from, length, cosTheta, sinTheta)) {
            found = true;
            return length;
        }
        length -= decrement;
    } while (std::abs(length) > kLeastStep);
    found = false;
    return length;
}

/// Counts a walker's pass of its far end and notes where its walking step took it.
void CountPass(RunState& run, int crowd, int walker, const Position& position) {
    ++run.passes[crowd];
    run.lastPassStep[crowd][walker] = run.stepCounter;
    run.passedAt[crowd][walker] = position;
}

}  // namespace

SideChoice ChooseSide(const World& world, RunState& run, common::RandomSource& random, int crowd,
                      int walker) {
    TurnScratch& scratch = run.scratch;
    scratch.pressureRight = 0.0;
    scratch.pressureLeft = 0.0;
    scratch.nearMarks.Clear();
    bool blocked = false;

    const Position self = world.walkerTable[crowd][walker];
    const double lookY = LookY(crowd, self.y, FullStep(run, crowd, walker));
    const auto count = static_cast<std::size_t>(world.crowdSize);

    for (int other = 1; other <= kCrowds; ++other) {
        // Most walkers are far from the look point. A first pass without branches collects
        // the near ones in number order; the second treats them as the rule says. Walkers
        // skipped there (finished, or the walker itself) would have had no effect in the first
        // pass either, so the order of the tests does not matter.
        const auto positions = world.walkerTable[other].Span().first(count);
        std::array<int, kMaxCrowdSize> near;
        int nearCount = 0;
        for (std::size_t index = 0; index < count; ++index) {
            const double dx = self.x - positions[index].x;
            const double dy = lookY - positions[index].y;
            near[static_cast<std::size_t>(nearCount)] = static_cast<int>(index) + 1;
            nearCount += dx * dx + dy * dy <= kMarkRadiusSquared ? 1 : 0;
        }

        const auto& finished = run.finished[other];
        for (int n = 0; n < nearCount; ++n) {
            const int number = near[static_cast<std::size_t>(n)];
            if (finished[number] || (other == crowd && number == walker)) continue;
            scratch.nearMarks.Mark(other, number);

            // Only oncoming walkers strictly beyond the look point press and block.
            const Position& position = positions[static_cast<std::size_t>(number - 1)];
            const bool beyond = crowd == 1 ? position.y > lookY : position.y < lookY;
            if (!beyond || other == crowd) continue;
            const double dx = self.x - position.x;
            const double dy = lookY - position.y;
            const double distanceSquared = dx * dx + dy * dy;
            if (position.x > self.x) {
                scratch.pressureRight += 1.0 / distanceSquared;
            } else {
                scratch.pressureLeft += 1.0 / distanceSquared;
            }
            if (std::abs(position.y - lookY) < kBlockDepth &&
                std::abs(self.x - position.x) < kBlockHalfWidth) {
                blocked = true;
            }
        }
    }

    if (!blocked) return SideChoice::None;
    if (scratch.pressureRight > scratch.pressureLeft) return SideChoice::Left;
    if (scratch.pressureRight < scratch.pressureLeft) return SideChoice::Right;
    return CoinSaysSmallerX(random) ? SideChoice::Left : SideChoice::Right;
}

Stride FindFreeStep(const World& world, const RunState& run, common::RandomSource& random,
                    int crowd, int walker, Stride full) {
    const TurnScratch& scratch = run.scratch;
    const Position from = world.walkerTable[crowd][walker];
    bool found = false;
    const double length =
        SearchFreeLength(world, scratch.nearMarks, from, full.theta, full.length, found);
    if (found) return {full.theta, length};

    // Straight sideways, away from the side that presses harder.
    double sideways = 0.0;
    if (scratch.pressureRight > scratch.pressureLeft) {
        sideways = kHalfTurn;
    } else if (scratch.pressureRight < scratch.pressureLeft) {
        sideways = 0.0;
    } else {
        sideways = CoinSaysSmallerX(random) ? kHalfTurn : 0.0;
    }
    return {sideways,
            SearchFreeLength(world, scratch.nearMarks, from, sideways, full.length, found)};
}

void StepWalker(World& world, RunState& run, common::RandomSource& random, RunView& view, int crowd,
                int walker, SideChoice side) {
    const double fraction =
        kHeadingFractions[static_cast<std::size_t>(crowd - 1)][static_cast<std::size_t>(side)];
    const Stride full{fraction * kFullTurn, FullStep(run, crowd, walker)};
    const Stride step = FindFreeStep(world, run, random, crowd, walker, full);

    Position& position = world.walkerTable[crowd][walker];
    const Position next{position.x + step.length * std::cos(step.theta),
                        position.y + step.length * std::sin(step.theta)};
    view.EraseWalker(crowd, walker);  // while the table still holds the old position
    position = next;
    view.DrawPosition(crowd, walker);
}

void CheckExit(World& world, RunState& run, common::RandomSource& random, RunView& view, int crowd,
               int walker) {
    Position& position = world.walkerTable[crowd][walker];
    if (world.crowdForm == CrowdForm::Cycle) {
        const bool out = crowd == 1 ? position.y > kCycleEndDown : position.y < kCycleEndUp;
        if (!out) return;
        CountPass(run, crowd, walker, position);
        view.EraseWalker(crowd, walker);
        position = {kReentryLeft + kReentryWidth * random.Uniform(),
                    crowd == 1 ? kCycleEndUp : kCycleEndDown};
        view.DrawPosition(crowd, walker);
        return;
    }
    const bool out = crowd == 1 ? position.y > kOneShotEndDown : position.y < kOneShotEndUp;
    if (!out) return;
    CountPass(run, crowd, walker, position);
    run.finished[crowd][walker] = true;
    view.EraseWalker(crowd, walker);
    position = {kParkedAt, kParkedAt};
}

}  // namespace walkflow
