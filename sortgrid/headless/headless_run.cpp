#include "headless_run.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "canvas/map_scale.h"
#include "headless_view.h"
#include "map_drawing.h"
#include "movie/run_movie.h"
#include "io/record.h"
#include "recorded_run.h"
#include "run.h"
#include "world.h"

namespace sortgrid {

std::string ChoicesConflictOnCommandLine(const Choices& choices,
                                         const std::vector<common::cli::GivenOption>& given) {
    for (const common::cli::GivenOption& option : given) {
        if (choices.form != Form::Classic) break;
        for (const std::string_view set : kFormSets)
            if (option.name == set) return FormSetsMessage(set);
    }
    return ChoicesConflict(choices);
}

void AddOutputOptions(common::CommandLine& commandLine, HeadlessOptions& options) {
    common::AddRunOutputOptions(commandLine, options.outputs);
    common::AddMovieOptions(commandLine, options.movie, kMovieFps, "round",
                            {"sortgrid", [&options] {
                                 // MapPicture's size.
                                 const int size = options.choices.size;
                                 return std::pair{common::PictureSide(size, kMapWidth),
                                                  common::PictureSide(size, kMapHeight)};
                             }});
    common::AddGridOptions(commandLine, options.grid, kGridValues);
    commandLine.AfterParse([&options, &commandLine] { options.given = commandLine.Given(); });
}

std::optional<int> CheckOptions(const HeadlessOptions& options, bool headless, std::ostream& err) {
    if (const std::string why =
            ChoicesConflictOnCommandLine(options.choices, options.given);
        !why.empty()) {
        err << "sortgrid: " << why << '\n';
        return common::CommandLine::kUsageError;
    }
    if (const std::string why = common::CheckGridOptions(options.grid, headless); !why.empty()) {
        err << "sortgrid: " << why << " (see sortgrid --help)\n";
        return common::CommandLine::kUsageError;
    }
    return common::CheckRunOutputOptions(
        "sortgrid", options.outputs, headless, err,
        {{"--movie", options.movie.path}, {"--grid", options.grid.path}});
}

int RunHeadless(const HeadlessOptions& options, common::RandomSource& random, std::ostream& log,
                std::ostream& err) {
    common::RunOutputFiles files("sortgrid", options.outputs);
    std::optional<common::RunMovie> movie;
    if (!options.movie.path.empty()) {
        movie.emplace("sortgrid", options.movie, "round",
                      options.movie.captionParameters);
    }
    std::optional<common::GridOutput> grid;
    if (!options.grid.path.empty()) {
        grid.emplace("sortgrid", options.grid, options.outputs.overwrite, options.choices.size,
                     std::vector<std::string>{"group", "lifetime"});
    }
    if (files.Any() || movie || grid) {
        if (!files.Open(err) || (movie && !movie->Open(err)) || (grid && !grid->Open(err)))
            return common::CommandLine::kUsageError;
        int status = RunWithOutputs(options.choices, random, files, movie ? &*movie : nullptr,
                                    log, err, grid ? &*grid : nullptr);
        if (grid && !grid->Finish(err)) status = common::kOutputWriteError;
        return status;
    }
    const auto world = std::make_unique<World>();
    HeadlessView view(options.choices, log);
    RunSimulation(*world, random, view);
    return 0;
}

}  // namespace sortgrid
