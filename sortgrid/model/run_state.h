#pragma once

#include <cstdint>

#include "core/one_based.h"
#include "core/visiting_order.h"
#include "world.h"

namespace sortgrid {

/// The state of one run, created when the run starts and gone when it ends.
struct RunState {
    int roundsToRun = 0;
    bool stopFlag = false;  // the run ends after the current round
    int roundCounter = 0;   // the current round, from 1; 0 before the first
    common::OneBasedVector<std::int32_t> visitingOrder;  // one entry per resident
    int movedCount = 0;      // residents that set out to move in the current round
    int relocatedCount = 0;  // those of them that found a cell and moved
    int iteration = 0;       // the position in the visiting order being visited
    int currentResident = 0;
    TargetCell targetCell;
    // The rules' choices, read once at the set-up.
    bool residentsAge = true;
    TargetJudged targetJudged = TargetJudged::BeforeMove;
    MoveRule moveTo = MoveRule::ContentRandom;
    common::VisitingOrderKind visitingOrderKind = common::VisitingOrderKind::Swaps;
    // The first round in which nobody moved, 0 while there has been none.
    int settledRound = 0;
};

}  // namespace sortgrid
