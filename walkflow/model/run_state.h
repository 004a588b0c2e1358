#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>

#include "choices.h"
#include "core/one_based.h"
#include "near_index.h"
#include "packed_positions.h"
#include "world.h"

namespace walkflow {

struct WalkerId {
    int crowd = 0;
    int walker = 0;
};

/// The walkers the scan and the grid mark near the current walker's look point, in the order
/// they were marked.
class NearMarks {
  public:
    void Clear() { count_ = 0; }
    void Mark(int crowd, int walker) {
        marked_[static_cast<std::size_t>(count_++)] = {crowd, walker};
    }
    bool IsMarked(int crowd, int walker) const {
        for (const WalkerId& id : Marked())
            if (id.crowd == crowd && id.walker == walker) return true;
        return false;
    }
    std::span<const WalkerId> Marked() const {
        return std::span<const WalkerId>(marked_).first(static_cast<std::size_t>(count_));
    }

  private:
    std::array<WalkerId, kCrowds * kMaxCrowdSize> marked_{};
    int count_ = 0;
};

/// Where the walkers stand that a step of the current turn may not end near (closer than the
/// least distance): the marked walkers, or, found through the packed positions, every walker
/// still walking close enough to the walker that a step could end near it, and a few more.
/// Both give the same free step: every walker a tried step could end near is marked.
struct Obstacles {
    void Clear() { count = 0; }
    void Add(Position position) { AddIf(position, true); }
    /// Adds `position` when `add`, without a branch.
    void AddIf(Position position, bool add) {
        x[static_cast<std::size_t>(count)] = position.x;
        y[static_cast<std::size_t>(count)] = position.y;
        count += add ? 1 : 0;
    }
    /// Follows the last obstacle with one that is close to nothing (no comparison with NaN
    /// holds), so that obstacles can be tested two at a time.
    void Close() {
        x[static_cast<std::size_t>(count)] = std::numeric_limits<double>::quiet_NaN();
        y[static_cast<std::size_t>(count)] = std::numeric_limits<double>::quiet_NaN();
    }
    std::array<double, kCrowds * kMaxCrowdSize + 1> x{};
    std::array<double, kCrowds * kMaxCrowdSize + 1> y{};
    int count = 0;
    /// A step may not end at an X below lowX or above highX: the solid walls, kept at a
    /// walker's reach (with drawn walls, nowhere).
    double lowX = -std::numeric_limits<double>::infinity();
    double highX = std::numeric_limits<double>::infinity();
};

/// What the side choice leaves for the free-step search of the same walker's turn.
struct TurnScratch {
    /// Filled by the scan and the grid only.
    NearMarks nearMarks;
    Obstacles obstacles;
    /// Pressure of the counted oncoming walkers on the larger-X side and on the other side.
    double pressureRight = 0.0;
    double pressureLeft = 0.0;
};

/// The state of one run, owned by whoever starts the run and given up when it ends.
struct RunState {
    int stepsToRun = Choices{}.steps;
    /// The run's choices as it read them at its start (the measures read their scale there).
    Choices chosen;
    /// Inflow: each crowd's walkers due to enter and not entered yet (a share of a walker
    /// carries over from step to step; so do walkers that found no room).
    common::OneBasedArray<double, kCrowds> inflowDue{};
    CrowdTable<double> speedFactor;
    CrowdTable<bool> finished;
    /// Walker numbers 1..2 x crowdSize: v <= crowdSize is walker v of crowd 1, otherwise
    /// walker v - crowdSize of crowd 2.
    common::OneBasedArray<std::int32_t, kCrowds * kMaxCrowdSize> visitingOrder;
    /// 0 before the first step, then the number of the current step.
    int stepCounter = 0;
    /// Walkers of each crowd that have passed their far end so far (OneShot: finished; Cycle:
    /// re-entries), and for each walker the step of its last pass and where its walking step
    /// had taken it then. Written only at a pass, for the run's measures; no rule reads them.
    common::OneBasedArray<int, kCrowds> passes;
    CrowdTable<int> lastPassStep;
    CrowdTable<Position> passedAt;
    TurnScratch scratch;
    /// How the side choice finds the walkers near a look point (see NearSearch); the packed
    /// positions are the fastest at every crowd size (see the README's speed section). The grid
    /// and the packed positions are filed anew at the first turn of each step (indexedStep) and
    /// kept up to date as walkers move; turns taken outside a step (stepCounter 0) scan.
    NearSearch nearSearch = NearSearch::Packed;
    NearIndex nearIndex;
    PackedPositions packed;
    int indexedStep = 0;
};

}  // namespace walkflow
