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
// Half the side of the box searched in the grid: the mark radius and a pixel more, so that
// rounding in the squared distance can never admit a walker outside the box.
constexpr double kReach = kMarkRadius + 1.0;

double FullStep(const RunState& run, int crowd, int walker) {
    return kStepLength * run.speedFactor[crowd][walker];
}

// Crowd 1 walks toward larger Y, crowd 2 toward smaller Y.
double LookY(int crowd, double y, double fullStep) {
    return crowd == 1 ? y + fullStep : y - fullStep;
}

// Whether the grid was filed in the current step, so that a move must refile the walker.
bool IndexInUse(const RunState& run) {
    return run.stepCounter > 0 && run.indexedStep == run.stepCounter;
}

struct Direction {
    double cosTheta = 0.0;
    double sinTheta = 1.0;
};

// The cosine and sine of a heading, computed by the library at run time (never folded by the
// compiler, whose rounding could differ).
Direction DirectionOf(double theta) {
    const volatile double opaque = theta;
    const double angle = opaque;
    return {std::cos(angle), std::sin(angle)};
}

// The directions a turn can take, worked out once: each crowd's heading for each side choice,
// then straight toward larger X (0) and toward smaller X (a half turn).
struct KnownDirections {
    std::array<std::array<double, 5>, kCrowds> thetas{};
    std::array<std::array<Direction, 5>, kCrowds> directions{};
};

const KnownDirections& Known() {
    static const KnownDirections known = [] {
        KnownDirections table;
        for (std::size_t crowd = 0; crowd < kCrowds; ++crowd) {
            for (std::size_t side = 0; side < 3; ++side)
                table.thetas[crowd][side] = kHeadingFractions[crowd][side] * kFullTurn;
            table.thetas[crowd][3] = 0.0;
            table.thetas[crowd][4] = kHalfTurn;
            for (std::size_t k = 0; k < 5; ++k)
                table.directions[crowd][k] = DirectionOf(table.thetas[crowd][k]);
        }
        return table;
    }();
    return known;
}

// The direction of `theta` for a walker of `crowd`: looked up when it is one of the crowd's
// headings or straight sideways, as it always is in a run.
Direction DirectionFor(int crowd, double theta) {
    const KnownDirections& known = Known();
    const auto c = static_cast<std::size_t>(crowd - 1);
    for (std::size_t k = 0; k < 5; ++k)
        if (known.thetas[c][k] == theta) return known.directions[c][k];
    return DirectionOf(theta);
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
double SearchFreeLength(const World& world, const NearMarks& marks, Position from,
                        Direction direction, double fullLength, bool& found) {
    const double cosTheta = direction.cosTheta;
    const double sinTheta = direction.sinTheta;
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

    // Walker (other, number), within kMarkRadius of the look point, as the rule treats it.
    const auto consider = [&](int other, int number, const Position& position) {
        if (run.finished[other][number] || (other == crowd && number == walker)) return;
        scratch.nearMarks.Mark(other, number);

        // Only oncoming walkers strictly beyond the look point press and block.
        const bool beyond = crowd == 1 ? position.y > lookY : position.y < lookY;
        if (!beyond || other == crowd) return;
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
    };
    const auto isNear = [&](const Position& position) {
        const double dx = self.x - position.x;
        const double dy = lookY - position.y;
        return dx * dx + dy * dy <= kMarkRadiusSquared;
    };

    if (run.nearSearch == NearSearch::Grid && run.stepCounter > 0) {
        if (run.indexedStep != run.stepCounter) {
            run.nearIndex.Build(world, run.finished);
            run.indexedStep = run.stepCounter;
        }
        // The walkers of the cells around the look point, filtered without branches as the
        // scan below does. Marks and blocking do not depend on the order in which the near
        // walkers are met, the pressures do: the counted walkers are summed afterwards in
        // number order, as a scan meets them.
        std::array<int, NearIndex::kIds> ids;
        const int candidates = run.nearIndex.InBox(self.x - kReach, self.x + kReach, lookY - kReach,
                                                   lookY + kReach, ids.data());
        const auto at = [&](int id) -> const Position& {
            return world.walkerTable[id / kMaxCrowdSize + 1][id % kMaxCrowdSize + 1];
        };
        int nearCount = 0;
        for (int k = 0; k < candidates; ++k) {
            const int id = ids[static_cast<std::size_t>(k)];
            ids[static_cast<std::size_t>(nearCount)] = id;
            nearCount += isNear(at(id)) ? 1 : 0;
        }
        WalkerSet counted;
        const int oncoming = kCrowds + 1 - crowd;
        for (int n = 0; n < nearCount; ++n) {
            const int id = ids[static_cast<std::size_t>(n)];
            const int other = id / kMaxCrowdSize + 1;
            const int number = id % kMaxCrowdSize + 1;
            if (run.finished[other][number] || (other == crowd && number == walker)) continue;
            scratch.nearMarks.Mark(other, number);
            const Position& position = at(id);
            const bool beyond = crowd == 1 ? position.y > lookY : position.y < lookY;
            if (!beyond || other == crowd) continue;
            counted.Add(other, number);
            if (std::abs(position.y - lookY) < kBlockDepth &&
                std::abs(self.x - position.x) < kBlockHalfWidth) {
                blocked = true;
            }
        }
        counted.ForEach(oncoming, [&](int number) {
            const Position& position = world.walkerTable[oncoming][number];
            const double dx = self.x - position.x;
            const double dy = lookY - position.y;
            const double distanceSquared = dx * dx + dy * dy;
            if (position.x > self.x) {
                scratch.pressureRight += 1.0 / distanceSquared;
            } else {
                scratch.pressureLeft += 1.0 / distanceSquared;
            }
        });
    } else {
        const auto count = static_cast<std::size_t>(world.crowdSize);
        for (int other = 1; other <= kCrowds; ++other) {
            // Most walkers are far from the look point. A first pass without branches collects
            // the near ones in number order; the second treats them as the rule says. Walkers
            // skipped there (finished, or the walker itself) would have had no effect in the
            // first pass either, so the order of the tests does not matter.
            const auto positions = world.walkerTable[other].Span().first(count);
            std::array<int, kMaxCrowdSize> near;
            int nearCount = 0;
            for (std::size_t index = 0; index < count; ++index) {
                near[static_cast<std::size_t>(nearCount)] = static_cast<int>(index) + 1;
                nearCount += isNear(positions[index]) ? 1 : 0;
            }
            for (int n = 0; n < nearCount; ++n) {
                const int number = near[static_cast<std::size_t>(n)];
                consider(other, number, positions[static_cast<std::size_t>(number - 1)]);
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
    const double length = SearchFreeLength(world, scratch.nearMarks, from,
                                           DirectionFor(crowd, full.theta), full.length, found);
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
    return {sideways, SearchFreeLength(world, scratch.nearMarks, from,
                                       DirectionFor(crowd, sideways), full.length, found)};
}

void StepWalker(World& world, RunState& run, common::RandomSource& random, RunView& view, int crowd,
                int walker, SideChoice side) {
    const double fraction =
        kHeadingFractions[static_cast<std::size_t>(crowd - 1)][static_cast<std::size_t>(side)];
    const Stride full{fraction * kFullTurn, FullStep(run, crowd, walker)};
    const Stride step = FindFreeStep(world, run, random, crowd, walker, full);

    Position& position = world.walkerTable[crowd][walker];
    const Direction direction = DirectionFor(crowd, step.theta);
    const Position next{position.x + step.length * direction.cosTheta,
                        position.y + step.length * direction.sinTheta};
    view.EraseWalker(crowd, walker);  // while the table still holds the old position
    position = next;
    if (IndexInUse(run)) run.nearIndex.Move(crowd, walker, next);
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
        if (IndexInUse(run)) run.nearIndex.Move(crowd, walker, position);
        view.DrawPosition(crowd, walker);
        return;
    }
    const bool out = crowd == 1 ? position.y > kOneShotEndDown : position.y < kOneShotEndUp;
    if (!out) return;
    CountPass(run, crowd, walker, position);
    run.finished[crowd][walker] = true;
    if (IndexInUse(run)) run.nearIndex.Remove(crowd, walker);
    view.EraseWalker(crowd, walker);
    position = {kParkedAt, kParkedAt};
}

}  // namespace walkflow
