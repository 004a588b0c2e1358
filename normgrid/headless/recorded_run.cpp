#include "recorded_run.h"

#include "run.h"
#include "run/grid_run.h"

namespace normgrid {

void GridProgram::GridCell(const World& world, int row, int column, std::int64_t* values) {
    values[0] = StrategyCode(world, row, column);
    values[1] = world.scores.at(row, column);
}

void GridProgram::Run(World& world, common::RandomSource& random, View& view) {
    RunSimulation(world, random, view);
}

void AppendRunMeasures(const Choices& choices, std::uint64_t seed, common::TableRows& rows) {
    common::AppendGridRunMeasures<GridProgram>(choices, seed, rows);
}

}  // namespace normgrid
