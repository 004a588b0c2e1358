#include "headless_run.h"

#include <ostream>
#include <string>

#include "canvas/png.h"
#include "output_file.h"
#include "random_source.h"
#include "recorded_run.h"
#include "run.h"
#include "run_state.h"
#include "trajectory.h"
#include "world.h"

namespace walkflow {

int RunHeadless(const HeadlessOptions& options, std::optional<std::uint64_t> seed,
                std::ostream& log, std::ostream& err) {
    // Open the files first, so that a path that cannot be written stops everything at once.
    std::optional<common::OutputFile> trajectoryFile;
    std::optional<common::OutputFile> statsFile;
    std::optional<common::OutputFile> pictureFile;
    for (auto [file, what, path] :
         {std::tuple{&trajectoryFile, "trajectory", &options.trajectoryPath},
          std::tuple{&statsFile, "measures", &options.outputs.stats},
          std::tuple{&pictureFile, "picture", &options.outputs.picture}}) {
        if (path->empty()) continue;
        file->emplace("walkflow", what, *path);
        if (!(*file)->Open(err)) return common::CommandLine::kUsageError;
    }

    World world;
    common::RandomSource random;
    if (seed) random.Pin(*seed);
    RunState run;
    if (!trajectoryFile && !statsFile && !pictureFile) {
        HeadlessView view(options.Choices(), log);
        BitBtn1Click(world, random, view, run);
        return 0;
    }

    std::optional<StatsTable> stats;
    if (statsFile) stats.emplace(statsFile->Stream());
    std::optional<CorridorPicture> picture;
    if (pictureFile) picture.emplace(world);
    RecordingView view(options.Choices(), log, stats ? &*stats : nullptr,
                       picture ? &*picture : nullptr);
    if (trajectoryFile) {
        TrajectoryRecorder recorder(view, world, run, trajectoryFile->Stream());
        BitBtn1Click(world, random, recorder, run);
    } else {
        BitBtn1Click(world, random, view, run);
    }
    log.flush();

    int status = 0;
    for (auto* file : {&trajectoryFile, &statsFile})
        if (*file && !(*file)->Close(err)) status = kTrajectoryWriteError;
    if (pictureFile) {
        const std::string png = common::EncodePng(picture->Canvas());
        pictureFile->Stream().write(png.data(), static_cast<std::streamsize>(png.size()));
        if (png.empty()) pictureFile->Stream().setstate(std::ios::failbit);
        if (!pictureFile->Close(err)) status = kTrajectoryWriteError;
    }
    return status;
}

}  // namespace walkflow
