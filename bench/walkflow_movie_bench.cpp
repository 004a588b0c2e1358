// walkflow with --movie against the same run without it and the encoder alone (movie_bench.h).
#include "movie_bench.h"

#include "canvas/canvas.h"
#include "headless_run.h"
#include "recorded_run.h"
#include "run.h"

namespace {

/// walkflow's window's initial choices, "pause" unticked: 101 frames of 400 x 500, one a step.
struct Walkflow {
    static constexpr const char* kName = "Walkflow";
    static constexpr double kFps = walkflow::kMovieFps;
    static constexpr auto RunHeadless = walkflow::RunHeadless;

    static walkflow::HeadlessOptions Options() {
        walkflow::HeadlessOptions options;
        options.choices.pause = false;
        return options;
    }

    template <typename Keep>
    static void DrawRun(const walkflow::HeadlessOptions& options, common::RandomSource& random,
                        std::ostream& log, Keep keep) {
        walkflow::World world;
        walkflow::CorridorPicture picture(world);
        walkflow::DrawingView view(options.choices, log, picture);
        view.OnStepDone(
            [&](const walkflow::RunState&, const walkflow::World&) { keep(picture.Canvas()); });
        walkflow::RunSimulation(world, random, view);
    }
};

[[maybe_unused]] const bool kRegistered = common::bench::RegisterMovieBenchmarks<Walkflow>();

}  // namespace
