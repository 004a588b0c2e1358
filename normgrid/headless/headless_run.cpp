#include "headless_run.h"

#include <memory>

#include "headless_view.h"
#include "recorded_run.h"
#include "run.h"
#include "world.h"

namespace normgrid {

void AddOutputOptions(common::CommandLine& commandLine, HeadlessOptions& options) {
    common::AddRunOutputOptions(commandLine, options.outputs);
}

std::optional<int> CheckOptions(const HeadlessOptions& options, bool headless, std::ostream& err) {
    return common::CheckRunOutputOptions("normgrid", options.outputs, headless, err);
}

int RunHeadless(const HeadlessOptions& options, common::RandomSource& random, std::ostream& log,
                std::ostream& err) {
    common::RunOutputFiles files("normgrid", options.outputs);
    if (files.Any()) {
        if (!files.Open(err)) return common::CommandLine::kUsageError;
        return RunWithOutputs(options.choices, random, files, log, err);
    }
    auto world = std::make_unique<World>();
    HeadlessView view(options.choices, log);
    RunSimulation(*world, random, view);
    return 0;
}

}  // namespace normgrid
