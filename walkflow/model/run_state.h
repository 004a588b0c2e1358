#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "choices.h"
#include "near_index.h"
#include "one_based.h"
#include "world.h"

namespace walkflow {

struct WalkerId {
    int crowd = 0;
    int walker = 0;
};

/// The walkers near the current walker's look point: a flag per walker, plus the marked
/// walkers in the order they were marked, so that the free-step test visits only those.
class NearMarks {
  public:
    /// Clears every mark made since the last clear.
    void Clear() {
        for (int i = 0; i < count_; ++i) flags_[marked_[i].crowd][marked_[i].walker] = false;
        count_ = 0;
    }
    void Mark(int crowd, int walker) {
        flags_[crowd][walker] = true;
        marked_[static_cast<std::size_t>(count_++)] = {crowd, walker};
    }
    bool IsMarked(int crowd, int walker) const { return flags_[crowd][walker]; }
    std::span<const WalkerId> Marked() const {
        return std::span<const WalkerId>(marked_).first(static_cast<std::size_t>(count_));
    }

  private:
    CrowdTable<bool> flags_;
    std::array<WalkerId, kCrowds * kMaxCrowdSize> marked_{};
    int count_ = 0;
};

/// What the side choice leaves for the free-step search of the same walker's turn.
struct TurnScratch {
    NearMarks nearMarks;
    /// Pressure of the counted oncoming walkers on the larger-X side and on the other side.
    double pressureRight = 0.0;
    double pressureLeft = 0.0;
};

/// The state of one run, owned by whoever starts the run and given up when it ends.
struct RunState {
    int stepsToRun = Choices{}.steps;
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
    /// How the side choice finds the walkers near a look point. The scan is the default: at
    /// the crowd sizes the window offers it costs no more than the grid (see the README's
    /// speed section). The grid is filed anew at the first turn of each step (indexedStep) and
    /// kept up to date as walkers move; turns taken outside a step (stepCounter 0) scan.
    NearSearch nearSearch = NearSearch::Scan;
    NearIndex nearIndex;
    int indexedStep = 0;
};

}  // namespace walkflow
