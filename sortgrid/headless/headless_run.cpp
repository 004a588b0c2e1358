#include "headless_run.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "canvas/map_scale.h"
#include "io/record.h"
#include "map_drawing.h"
#include "movie/run_movie.h"
#include "recorded_run.h"
#include "run/grid_run.h"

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
    if (const std::string why = ChoicesConflictOnCommandLine(options.choices, options.given);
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
    return common::RunGridHeadless<GridProgram>(options, random, log, err);
}

}  // namespace sortgrid
