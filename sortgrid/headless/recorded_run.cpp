#include "recorded_run.h"

#include <stdexcept>
#include <string>

#include "run.h"
#include "run/grid_run.h"

namespace sortgrid {

void GridProgram::GridCell(const World& world, int row, int column, std::int64_t* values) {
    const int n = world.Grid().at(row, column);
    const Resident* resident = n == 0 ? nullptr : &world.Residents()[n];
    values[0] = n == 0 ? 0 : resident->group;
    values[1] = n == 0 ? 0 : resident->lifetime;
}

void GridProgram::Run(World& world, common::RandomSource& random, View& view) {
    RunSimulation(world, random, view);
}

void AppendRunMeasures(const Choices& choices, std::uint64_t seed, common::TableRows& rows) {
    // A sweep gives every parameter a value; the classic form takes only the defaults of those
    // it sets, so that no value of the file is silently replaced.
    if (const std::string why = ChoicesConflict(choices); !why.empty())
        throw std::invalid_argument(why);
    common::AppendGridRunMeasures<GridProgram>(choices, seed, rows);
}

}  // namespace sortgrid
