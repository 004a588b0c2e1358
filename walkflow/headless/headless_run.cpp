#include "headless_run.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>

#include "command_line.h"
#include "random_source.h"
#include "run.h"
#include "run_state.h"
#include "trajectory.h"
#include "world.h"

namespace walkflow {

int RunHeadless(const HeadlessOptions& options, std::optional<std::uint64_t> seed,
                std::ostream& log, std::ostream& err) {
    // Open the file first, so that a path that cannot be written stops everything at once.
    std::ofstream trajectoryFile;
    const bool recording = !options.trajectoryPath.empty();
    if (recording) {
        errno = 0;
        trajectoryFile.open(options.trajectoryPath, std::ios::out | std::ios::trunc);
        if (!trajectoryFile) {
            err << "walkflow: cannot write the trajectory to "
                << common::Quoted(options.trajectoryPath)
                << (errno != 0 ? std::string(": ") + std::strerror(errno) : "") << '\n';
            return common::CommandLine::kUsageError;
        }
    }

    World world;
    common::RandomSource random;
    if (seed) random.Pin(*seed);
    RunState run;
    HeadlessView view(options.Choices(), log);
    if (!recording) {
        BitBtn1Click(world, random, view, run);
        return 0;
    }

    TrajectoryRecorder recorder(view, world, run, trajectoryFile);
    BitBtn1Click(world, random, recorder, run);
    trajectoryFile.close();
    if (!trajectoryFile) {
        err << "walkflow: writing the trajectory to " << common::Quoted(options.trajectoryPath)
            << " failed; the file is incomplete\n";
        return kTrajectoryWriteError;
    }
    return 0;
}

}  // namespace walkflow
