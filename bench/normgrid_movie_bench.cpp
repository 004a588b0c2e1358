// normgrid with --movie against the same run without it and the encoder alone (movie_bench.h).
#include "movie_bench.h"

#include <memory>

#include "canvas/canvas.h"
#include "headless_run.h"
#include "recorded_run.h"
#include "run.h"

namespace {

/// normgrid's window's initial choices: 51 frames of 400 x 400, one a round.
struct Normgrid {
    static constexpr const char* kName = "Normgrid";
    static constexpr double kFps = normgrid::kMovieFps;
    static constexpr auto RunHeadless = normgrid::RunHeadless;

    static normgrid::HeadlessOptions Options() { return {}; }

    template <typename Keep>
    static void DrawRun(const normgrid::HeadlessOptions& options, common::RandomSource& random,
                        std::ostream& log, Keep keep) {
        auto world = std::make_unique<normgrid::World>();
        normgrid::MapPicture picture(*world, options.choices);
        normgrid::DrawingView view(options.choices, log, picture);
        view.OnRoundDone(
            [&](const normgrid::RunState&, const normgrid::World&) { keep(picture.Canvas()); });
        normgrid::RunSimulation(*world, random, view);
    }
};

[[maybe_unused]] const bool kRegistered = common::bench::RegisterMovieBenchmarks<Normgrid>();

}  // namespace
