#include "headless_run.h"

#include <optional>

#include "canvas/map_scale.h"
#include "io/record.h"
#include "map_drawing.h"
#include "movie/run_movie.h"
#include "recorded_run.h"
#include "run/grid_run.h"

namespace normgrid {

void AddOutputOptions(common::CommandLine& commandLine, HeadlessOptions& options) {
    common::AddRunOutputOptions(commandLine, options.outputs);
    common::AddMovieOptions(commandLine, options.movie, kMovieFps, "round",
                            {"normgrid", [&options] {
                                 // MapPicture's size.
                                 const int size = options.choices.size;
                                 return std::pair{common::PictureSide(size, kMapWidth),
                                                  common::PictureSide(size, kMapHeight)};
                             }});
    common::AddGridOptions(commandLine, options.grid, kGridValues);
}

std::optional<int> CheckOptions(const HeadlessOptions& options, bool headless, std::ostream& err) {
    if (const std::string why = common::CheckGridOptions(options.grid, headless); !why.empty()) {
        err << "normgrid: " << why << " (see normgrid --help)\n";
        return common::CommandLine::kUsageError;
    }
    return common::CheckRunOutputOptions(
        "normgrid", options.outputs, headless, err,
        {{"--movie", options.movie.path}, {"--grid", options.grid.path}});
}

int RunHeadless(const HeadlessOptions& options, common::RandomSource& random, std::ostream& log,
                std::ostream& err) {
    return common::RunGridHeadless<GridProgram>(options, random, log, err);
}

}  // namespace normgrid
