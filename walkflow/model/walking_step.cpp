#include "walking_step.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "placement.h"
#include "run_view.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace walkflow {
namespace {

// For doubles, sqrt(d2) <= r is the same test as d2 <= r * r (and sqrt(d2) < r the same as
// d2 < r * r) whenever r * r is exact, so the distances are compared squared.
constexpr double kMarkRadiusSquared = kMarkRadius * kMarkRadius;
constexpr double kLeastDistanceSquared = kLeastDistance * kLeastDistance;
// Half the side of the box searched in the grid: the mark radius and a pixel more, so that
// rounding in the squared distance can never admit a walker outside the box.
constexpr double kReach = kMarkRadius + 1.0;
// The packed search widens its boxes by this much, far more than rounding can move a distance.
constexpr double kPackedMargin = 0.5;
// The longest full step the packed search serves. A tried step ends at most one full step from
// the walker and, straight sideways, at most sqrt(2) full steps from the look point, so every
// walker closer than kLeastDistance to a tried end lies within sqrt(2) x 12 + 6 < 23 pixels of
// the look point and is marked. Full steps are 7 x at most 1.4 pixels.
constexpr double kLongestPackedStep = 12.0;

double FullStep(const RunState& run, int crowd, int walker) {
    return kStepLength * run.speedFactor[crowd][walker];
}

// Crowd 1 walks toward larger Y, crowd 2 toward smaller Y.
double LookY(int crowd, double y, double fullStep) {
    return crowd == 1 ? y + fullStep : y - fullStep;
}

// Whether the grid or the packed positions were filed in the current step, so that a move
// must refile the walker.
bool IndexInUse(const RunState& run) {
    return run.stepCounter > 0 && run.indexedStep == run.stepCounter;
}

// Refiles walker (crowd, walker) after it moved to `position`.
void Refile(RunState& run, int crowd, int walker, Position position) {
    if (!IndexInUse(run)) return;
    if (run.nearSearch == NearSearch::Packed) {
        run.packed.Move(crowd, walker, position);
    } else {
        run.nearIndex.Move(crowd, walker, position);
    }
}

// Leaves walker (crowd, walker) out of the index: it has left for good.
void Unfile(RunState& run, int crowd, int walker) {
    if (!IndexInUse(run)) return;
    if (run.nearSearch == NearSearch::Packed) {
        run.packed.Remove(crowd, walker);
    } else {
        run.nearIndex.Remove(crowd, walker);
    }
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
constexpr std::size_t kTowardLargerX = 3;
constexpr std::size_t kTowardSmallerX = 4;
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
            table.thetas[crowd][kTowardLargerX] = 0.0;
            table.thetas[crowd][kTowardSmallerX] = kHalfTurn;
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
// kLeastDistance to an obstacle.
bool Collides(const Obstacles& obstacles, Position from, double length, double cosTheta,
              double sinTheta) {
    const double endX = from.x + length * cosTheta;
    const double endY = from.y + length * sinTheta;
    // A solid wall stops a step as a walker does (drawn walls stand at infinity).
    if ((endX < obstacles.lowX) | (endX > obstacles.highX)) return true;
    const auto count = static_cast<std::size_t>(obstacles.count);
#if defined(__SSE2__)
    // Two obstacles at a time (an odd count is followed by one that is close to nothing),
    // each squared distance computed as below.
    const __m128d endXs = _mm_set1_pd(endX);
    const __m128d endYs = _mm_set1_pd(endY);
    const __m128d least = _mm_set1_pd(kLeastDistanceSquared);
    for (std::size_t k = 0; k < count; k += 2) {
        const __m128d dx = _mm_sub_pd(endXs, _mm_loadu_pd(&obstacles.x[k]));
        const __m128d dy = _mm_sub_pd(endYs, _mm_loadu_pd(&obstacles.y[k]));
        const __m128d squared = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
        if (_mm_movemask_pd(_mm_cmplt_pd(squared, least)) != 0) return true;
    }
    return false;
#else
    bool close = false;
    for (std::size_t k = 0; k < count; ++k) {
        const double dx = endX - obstacles.x[k];
        const double dy = endY - obstacles.y[k];
        close |= dx * dx + dy * dy < kLeastDistanceSquared;
    }
    return close;
#endif
}

// One pass of the free-step search along `theta`: the full length, then shorter by a third
// of it each time while the length stays above kLeastStep. Returns the first free length,
// or the length left when none was free (zero within rounding).
double SearchFreeLength(const Obstacles& obstacles, Position from, Direction direction,
                        double fullLength, bool& found) {
    const double cosTheta = direction.cosTheta;
    const double sinTheta = direction.sinTheta;
    const double decrement = fullLength / kShortenDivisor;
    double length = fullLength;
    do {
        if (!Collides(obstacles, from, length, cosTheta, sinTheta)) {
            found = true;
            return length;
        }
        length -= decrement;
    } while (std::abs(length) > kLeastStep);
    found = false;
    return length;
}

// A heading and its direction.
struct Heading {
    double theta = 0.0;
    Direction direction;
};

// Heading k of KnownDirections for a walker of `crowd`.
Heading HeadingOf(int crowd, std::size_t k) {
    const KnownDirections& known = Known();
    const auto c = static_cast<std::size_t>(crowd - 1);
    return {known.thetas[c][k], known.directions[c][k]};
}

struct FreeStepTaken {
    Stride stride;
    Direction direction;
};

// FindFreeStep from `from` along `heading`, with the direction of the step found.
FreeStepTaken FreeStep(Position from, const TurnScratch& scratch, common::RandomSource& random,
                       int crowd, Heading heading, double fullLength) {
    bool found = false;
    const double length =
        SearchFreeLength(scratch.obstacles, from, heading.direction, fullLength, found);
    if (found) return {{heading.theta, length}, heading.direction};

    // Straight sideways, away from the side that presses harder.
    bool smallerX = false;
    if (scratch.pressureRight > scratch.pressureLeft) {
        smallerX = true;
    } else if (scratch.pressureRight < scratch.pressureLeft) {
        smallerX = false;
    } else {
        smallerX = CoinSaysSmallerX(random);
    }
    const Heading sideways = HeadingOf(crowd, smallerX ? kTowardSmallerX : kTowardLargerX);
    return {{sideways.theta,
             SearchFreeLength(scratch.obstacles, from, sideways.direction, fullLength, found)},
            sideways.direction};
}

// The X of a re-entry or an entry for the uniform draw r: kReentryLeft + kReentryWidth * r
// at the default corridor width.
double EntryX(const World& world, double r) {
    const double left = world.sides.left + kStartInset;
    const double width = world.sides.Width() - 2 * kStartInset;
    return left + width * r;
}

// Whether a walker could enter at `at`: no walker still walking stands closer than
// kStartSpacing.
bool RoomAt(const World& world, const RunState& run, Position at) {
    constexpr double kSpacingSquared = kStartSpacing * kStartSpacing;
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        for (int walker = 1; walker <= world.crowdSize; ++walker) {
            if (run.finished[crowd][walker]) continue;
            const Position& other = world.walkerTable[crowd][walker];
            const double dx = at.x - other.x;
            const double dy = at.y - other.y;
            if (dx * dx + dy * dy < kSpacingSquared) return false;
        }
    }
    return true;
}

/// Counts a walker's pass of its far end and notes where its walking step took it.
void CountPass(RunState& run, int crowd, int walker, const Position& position) {
    ++run.passes[crowd];
    run.lastPassStep[crowd][walker] = run.stepCounter;
    run.passedAt[crowd][walker] = position;
}

// Where a walker stands and looks in its turn.
struct Look {
    Position self;
    double fullStep = 0.0;
    double lookY = 0.0;
};

// Whether walker (other, number) at `position`, within kMarkRadius of the look point, is
// counted as pressing: it walks the other way and lies strictly beyond the look point.
bool Presses(int crowd, int other, const Look& look, const Position& position) {
    const bool beyond = crowd == 1 ? position.y > look.lookY : position.y < look.lookY;
    return beyond && other != crowd;
}

// Whether a pressing walker at `position` blocks the way.
bool Blocks(const Look& look, const Position& position) {
    return std::abs(position.y - look.lookY) < kBlockDepth &&
           std::abs(look.self.x - position.x) < kBlockHalfWidth;
}

double SquaredDistanceToLook(const Look& look, const Position& position) {
    const double dx = look.self.x - position.x;
    const double dy = look.lookY - position.y;
    return dx * dx + dy * dy;
}

// Adds the pressure of a pressing walker at squared distance `distanceSquared` from the look
// point, on the larger-X side when `right`.
void AddPressure(TurnScratch& scratch, double distanceSquared, bool right) {
    if (right) {
        scratch.pressureRight += 1.0 / distanceSquared;
    } else {
        scratch.pressureLeft += 1.0 / distanceSquared;
    }
}

// Walker (other, number), within kMarkRadius of the look point, as the rule treats it: marked
// unless it has finished or is the walker itself; counted and perhaps blocking when it presses.
// Returns whether it blocks.
bool Consider(const World& world, RunState& run, int crowd, int walker, const Look& look, int other,
              int number) {
    if (run.finished[other][number] || (other == crowd && number == walker)) return false;
    TurnScratch& scratch = run.scratch;
    const Position& position = world.walkerTable[other][number];
    scratch.nearMarks.Mark(other, number);
    scratch.obstacles.Add(position);
    if (!Presses(crowd, other, look, position)) return false;
    AddPressure(scratch, SquaredDistanceToLook(look, position), position.x > look.self.x);
    return Blocks(look, position);
}

// The side choice's search through every walker. Returns whether the way is blocked.
bool ConsiderScan(const World& world, RunState& run, int crowd, int walker, const Look& look) {
    bool blocked = false;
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
            nearCount +=
                SquaredDistanceToLook(look, positions[index]) <= kMarkRadiusSquared ? 1 : 0;
        }
        for (int n = 0; n < nearCount; ++n) {
            blocked |=
                Consider(world, run, crowd, walker, look, other, near[static_cast<std::size_t>(n)]);
        }
    }
    run.scratch.obstacles.Close();
    return blocked;
}

// The side choice's search through the grid of cells. Returns whether the way is blocked.
bool ConsiderGrid(const World& world, RunState& run, int crowd, int walker, const Look& look) {
    if (run.indexedStep != run.stepCounter) {
        run.nearIndex.Build(world, run.finished);
        run.indexedStep = run.stepCounter;
    }
    // The walkers of the cells around the look point, filtered without branches as the scan
    // does. Marks and blocking do not depend on the order in which the near walkers are met,
    // the pressures do: the counted walkers are summed afterwards in number order, as a scan
    // meets them.
    const Position self = look.self;
    std::array<int, NearIndex::kIds> ids;
    const int candidates = run.nearIndex.InBox(
        self.x - kReach, self.x + kReach, look.lookY - kReach, look.lookY + kReach, ids.data());
    const auto at = [&](int id) -> const Position& {
        return world.walkerTable[id / kMaxCrowdSize + 1][id % kMaxCrowdSize + 1];
    };
    int nearCount = 0;
    for (int k = 0; k < candidates; ++k) {
        const int id = ids[static_cast<std::size_t>(k)];
        ids[static_cast<std::size_t>(nearCount)] = id;
        nearCount += SquaredDistanceToLook(look, at(id)) <= kMarkRadiusSquared ? 1 : 0;
    }
    TurnScratch& scratch = run.scratch;
    WalkerSet counted;
    bool blocked = false;
    const int oncoming = kCrowds + 1 - crowd;
    for (int n = 0; n < nearCount; ++n) {
        const int id = ids[static_cast<std::size_t>(n)];
        const int other = id / kMaxCrowdSize + 1;
        const int number = id % kMaxCrowdSize + 1;
        if (run.finished[other][number] || (other == crowd && number == walker)) continue;
        const Position& position = at(id);
        scratch.nearMarks.Mark(other, number);
        scratch.obstacles.Add(position);
        if (!Presses(crowd, other, look, position)) continue;
        counted.Add(other, number);
        blocked |= Blocks(look, position);
    }
    counted.ForEach(oncoming, [&](int number) {
        const Position& position = world.walkerTable[oncoming][number];
        AddPressure(scratch, SquaredDistanceToLook(look, position), position.x > self.x);
    });
    scratch.obstacles.Close();
    return blocked;
}

// Calls visit(walker) for every walker in `bits`, in number order.
template <typename Visit>
void ForEachWalker(const PackedPositions::WalkerBits& bits, Visit&& visit) {
    for (std::size_t word = 0; word < bits.size(); ++word) {
        for (std::uint64_t rest = bits[word]; rest != 0; rest &= rest - 1)
            visit(static_cast<int>(word) * 64 + std::countr_zero(rest) + 1);
    }
}

// Adds the pressures of `count` pressing walkers, in order, given their squared distances from
// the look point and whether each lies on the larger-X side. Adding zero leaves a sum of
// positive terms as it is, so each pressure is added to both sums, masked to zero on the
// other side, without a branch.
void AddPressures(TurnScratch& scratch, const double* distances, const bool* rightSide, int count) {
#if defined(__SSE2__)
    const double ones = std::bit_cast<double>(~std::uint64_t{0});
    // Lane 0 the larger-X side's sum, lane 1 the other side's.
    const __m128d keep[2] = {_mm_set_pd(ones, 0.0), _mm_set_pd(0.0, ones)};
    __m128d sums = _mm_set_pd(scratch.pressureLeft, scratch.pressureRight);
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
        const __m128d pressure = _mm_set1_pd(1.0 / distances[k]);
        sums = _mm_add_pd(sums, _mm_and_pd(pressure, keep[rightSide[k] ? 1 : 0]));
    }
    scratch.pressureRight = _mm_cvtsd_f64(sums);
    scratch.pressureLeft = _mm_cvtsd_f64(_mm_unpackhi_pd(sums, sums));
#else
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
        const double pressure = 1.0 / distances[k];
        scratch.pressureRight += rightSide[k] ? pressure : 0.0;
        scratch.pressureLeft += rightSide[k] ? 0.0 : pressure;
    }
#endif
}

// The side choice's search through the packed positions. Returns whether the way is blocked.
//
// Marks serve only the free-step test, so they are not made: the obstacles are the walkers of
// the own crowd in a box that holds every place closer than kLeastDistance to a step end the
// walker can try, straight ahead, sidestepping or straight sideways (see Obstacles), and the
// oncoming walkers found in a box that holds that one and the half of the mark circle beyond
// the look point. These are met in number order, so the pressures add up as in the scan.
bool ConsiderPacked(const World& world, RunState& run, int crowd, int walker, const Look& look) {
    if (run.indexedStep != run.stepCounter) {
        run.packed.Build(world, run.finished);
        run.indexedStep = run.stepCounter;
    }
    TurnScratch& scratch = run.scratch;
    Obstacles& obstacles = scratch.obstacles;
    const Position self = look.self;
    const int count = world.crowdSize;

    // Crowd 1's steps end at Y from self.y to self.y + fullStep, crowd 2's from
    // self.y - fullStep to self.y; both within fullStep of the walker's X.
    const double reach = kLeastDistance + kPackedMargin;
    const double across = look.fullStep + reach;
    const Box near =
        crowd == 1 ? Box{self.x - across, self.x + across, self.y - reach, look.lookY + reach}
                   : Box{self.x - across, self.x + across, look.lookY - reach, self.y + reach};
    PackedPositions::WalkerBits own = run.packed.InBox(crowd, count, near);
    const auto bit = static_cast<unsigned>(walker - 1);
    own[bit / 64] &= ~(std::uint64_t{1} << (bit % 64));
    ForEachWalker(own, [&](int number) { obstacles.Add(world.walkerTable[crowd][number]); });

    const int oncoming = kCrowds + 1 - crowd;
    const double markReach = kMarkRadius + kPackedMargin;
    const Box box =
        crowd == 1
            ? Box{self.x - markReach, self.x + markReach, near.top, look.lookY + markReach}
            : Box{self.x - markReach, self.x + markReach, look.lookY - markReach, near.bottom};
    // Every oncoming walker of the box is an obstacle: the box holds the one around the step
    // ends, and a walker farther from every step end does not change the free-step test. The
    // pressing walkers' squared distances and sides, in number order, and the obstacles are
    // taken without branches into locals (stores to the scratch could alias the positions);
    // the pressures are added afterwards.
    const double selfX = self.x;
    const double lookY = look.lookY;
    std::array<double, kMaxCrowdSize + 1> distances;  // room for a second lane left out
    std::array<bool, kMaxCrowdSize + 1> rightSide;
    int pressing = 0;
    int obstacleCount = obstacles.count;
    bool blocked = false;
    const PackedPositions::WalkerBits found = run.packed.InBox(oncoming, count, box);
#if defined(__SSE2__)
    // Two walkers at a time, each lane computed as the scalar code below computes it; an odd
    // walker out of a word goes with itself, its second lane left out.
    const Position* positions = &world.walkerTable[oncoming][1];
    const __m128d selfXs = _mm_set1_pd(selfX);
    const __m128d lookYs = _mm_set1_pd(lookY);
    const __m128d markRadius = _mm_set1_pd(kMarkRadiusSquared);
    const __m128d blockDepth = _mm_set1_pd(kBlockDepth);
    const __m128d blockHalfWidth = _mm_set1_pd(kBlockHalfWidth);
    const __m128d sign = _mm_set1_pd(-0.0);
    for (std::size_t word = 0; word < found.size(); ++word) {
        for (std::uint64_t rest = found[word]; rest != 0;) {
            const auto first = word * 64 + static_cast<std::size_t>(std::countr_zero(rest));
            rest &= rest - 1;
            const unsigned lanes = rest != 0 ? 3u : 1u;
            const std::size_t second =
                rest != 0 ? word * 64 + static_cast<std::size_t>(std::countr_zero(rest)) : first;
            rest &= rest - 1;
            const __m128d one = _mm_loadu_pd(&positions[first].x);
            const __m128d two = _mm_loadu_pd(&positions[second].x);
            const __m128d xs = _mm_unpacklo_pd(one, two);
            const __m128d ys = _mm_unpackhi_pd(one, two);
            const auto next = static_cast<std::size_t>(obstacleCount);
            _mm_storeu_pd(&obstacles.x[next], xs);
            _mm_storeu_pd(&obstacles.y[next], ys);
            obstacleCount += static_cast<int>(lanes == 3u ? 2 : 1);
            const __m128d dx = _mm_sub_pd(selfXs, xs);
            const __m128d dy = _mm_sub_pd(lookYs, ys);
            const __m128d squared = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
            const __m128d beyond = crowd == 1 ? _mm_cmpgt_pd(ys, lookYs) : _mm_cmplt_pd(ys, lookYs);
            const __m128d presses = _mm_and_pd(_mm_cmple_pd(squared, markRadius), beyond);
            const __m128d blocks = _mm_and_pd(
                presses, _mm_and_pd(_mm_cmplt_pd(_mm_andnot_pd(sign, dy), blockDepth),
                                    _mm_cmplt_pd(_mm_andnot_pd(sign, dx), blockHalfWidth)));
            const auto pressed = static_cast<unsigned>(_mm_movemask_pd(presses)) & lanes;
            const auto right = static_cast<unsigned>(_mm_movemask_pd(_mm_cmpgt_pd(xs, selfXs)));
            blocked |= (static_cast<unsigned>(_mm_movemask_pd(blocks)) & lanes) != 0;
            distances[static_cast<std::size_t>(pressing)] = _mm_cvtsd_f64(squared);
            rightSide[static_cast<std::size_t>(pressing)] = (right & 1u) != 0;
            pressing += static_cast<int>(pressed & 1u);
            distances[static_cast<std::size_t>(pressing)] =
                _mm_cvtsd_f64(_mm_unpackhi_pd(squared, squared));
            rightSide[static_cast<std::size_t>(pressing)] = (right & 2u) != 0;
            pressing += static_cast<int>(pressed >> 1);
        }
    }
#else
    ForEachWalker(found, [&](int number) {
        const Position position = world.walkerTable[oncoming][number];
        const auto next = static_cast<std::size_t>(obstacleCount);
        obstacles.x[next] = position.x;
        obstacles.y[next] = position.y;
        ++obstacleCount;
        const double dx = selfX - position.x;
        const double dy = lookY - position.y;
        const double distanceSquared = dx * dx + dy * dy;
        const bool presses = (distanceSquared <= kMarkRadiusSquared) &
                             (crowd == 1 ? position.y > lookY : position.y < lookY);
        distances[static_cast<std::size_t>(pressing)] = distanceSquared;
        rightSide[static_cast<std::size_t>(pressing)] = position.x > selfX;
        pressing += presses ? 1 : 0;
        blocked |= presses & (std::abs(position.y - lookY) < kBlockDepth) &
                   (std::abs(selfX - position.x) < kBlockHalfWidth);
    });
#endif
    obstacles.count = obstacleCount;
    obstacles.Close();
    AddPressures(scratch, distances.data(), rightSide.data(), pressing);
    return blocked;
}

}  // namespace

SideChoice ChooseSide(const World& world, RunState& run, common::RandomSource& random, int crowd,
                      int walker) {
    TurnScratch& scratch = run.scratch;
    scratch.pressureRight = 0.0;
    scratch.pressureLeft = 0.0;
    scratch.nearMarks.Clear();
    scratch.obstacles.Clear();

    const Position self = world.walkerTable[crowd][walker];
    const double fullStep = FullStep(run, crowd, walker);
    const Look look{self, fullStep, LookY(crowd, self.y, fullStep)};
    bool blocked = false;
    if (run.stepCounter > 0 && run.nearSearch == NearSearch::Packed &&
        fullStep <= kLongestPackedStep) {
        blocked = ConsiderPacked(world, run, crowd, walker, look);
    } else if (run.stepCounter > 0 && run.nearSearch == NearSearch::Grid) {
        blocked = ConsiderGrid(world, run, crowd, walker, look);
    } else {
        blocked = ConsiderScan(world, run, crowd, walker, look);
    }

    if (!blocked) return SideChoice::None;
    if (scratch.pressureRight > scratch.pressureLeft) return SideChoice::Left;
    if (scratch.pressureRight < scratch.pressureLeft) return SideChoice::Right;
    return CoinSaysSmallerX(random) ? SideChoice::Left : SideChoice::Right;
}

Stride FindFreeStep(const World& world, const RunState& run, common::RandomSource& random,
                    int crowd, int walker, Stride full) {
    return FreeStep(world.walkerTable[crowd][walker], run.scratch, random, crowd,
                    {full.theta, DirectionFor(crowd, full.theta)}, full.length)
        .stride;
}

void StepWalker(World& world, RunState& run, common::RandomSource& random, RunView& view, int crowd,
                int walker, SideChoice side) {
    Position& position = world.walkerTable[crowd][walker];
    const FreeStepTaken step =
        FreeStep(position, run.scratch, random, crowd,
                 HeadingOf(crowd, static_cast<std::size_t>(side)), FullStep(run, crowd, walker));
    const Position next{position.x + step.stride.length * step.direction.cosTheta,
                        position.y + step.stride.length * step.direction.sinTheta};
    view.EraseWalker(crowd, walker);  // while the table still holds the old position
    position = next;
    Refile(run, crowd, walker, next);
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
        position = {EntryX(world, random.Uniform()), crowd == 1 ? kCycleEndUp : kCycleEndDown};
        Refile(run, crowd, walker, position);
        view.DrawPosition(crowd, walker);
        return;
    }
    const bool out = crowd == 1 ? position.y > kOneShotEndDown : position.y < kOneShotEndUp;
    if (!out) return;
    CountPass(run, crowd, walker, position);
    run.finished[crowd][walker] = true;
    Unfile(run, crowd, walker);
    view.EraseWalker(crowd, walker);
    position = {kParkedAt, kParkedAt};
}

void EnterWalkers(World& world, RunState& run, common::RandomSource& random, RunView& view) {
    const double perStep = run.chosen.inflow * run.chosen.secondsPerStep;
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        double& due = run.inflowDue[crowd];
        due += perStep;
        int next = 1;
        while (due >= 1.0) {
            while (next <= world.crowdSize && !run.finished[crowd][next]) ++next;
            if (next > world.crowdSize) break;  // every walker of the crowd is in
            const double y = crowd == 1 ? kOneShotEndUp : kOneShotEndDown;
            bool entered = false;
            for (int tries = 0; tries < kEntryTries && !entered; ++tries) {
                const Position at{EntryX(world, random.Uniform()), y};
                if (!RoomAt(world, run, at)) continue;
                world.walkerTable[crowd][next] = at;
                run.finished[crowd][next] = false;
                Refile(run, crowd, next, at);
                view.DrawPosition(crowd, next);
                entered = true;
            }
            if (!entered) break;  // no room: it waits for the next step
            due -= 1.0;
        }
    }
}

}  // namespace walkflow
