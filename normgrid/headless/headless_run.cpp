#include "headless_run.h"

#include <memory>
#include <optional>

#include "canvas/map_scale.h"
#include "headless_view.h"
#include "map_drawing.h"
#include "movie/run_movie.h"
#include "io/record.h"
#include "recorded_run.h"
#include "run.h"
#include "world.h"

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
    common::RunOutputFiles files("normgrid", options.outputs);
    std::optional<common::RunMovie> movie;
    if (!options.movie.path.empty()) {
        movie.emplace("normgrid", options.movie, "round",
                      options.movie.captionParameters);
    }
    std::optional<common::GridOutput> grid;
    if (!options.grid.path.empty()) {
        grid.emplace("normgrid", options.grid, options.outputs.overwrite, options.choices.size,
                     std::vector<std::string>{"strategy", "score"});
    }
    if (files.Any() || movie || grid) {
        if (!files.Open(err) || (movie && !movie->Open(err)) || (grid && !grid->Open(err)))
            return common::CommandLine::kUsageError;
        int status = RunWithOutputs(options.choices, random, files, movie ? &*movie : nullptr,
                                    log, err, grid ? &*grid : nullptr);
        if (grid && !grid->Finish(err)) status = common::kOutputWriteError;
        return status;
    }
    auto world = std::make_unique<World>();
    HeadlessView view(options.choices, log);
    RunSimulation(*world, random, view);
    return 0;
}

}  // namespace normgrid
