#include "recorded_run.h"

#include <memory>
#include <ostream>
#include <sstream>

#include "canvas/png.h"
#include "command_line.h"
#include "measures.h"
#include "relocation.h"
#include "run.h"

namespace sortgrid {

int RunHeadlessWithOutputs(World& world, common::RandomSource& random, const Choices& choices,
                           const common::RunOutputPaths& outputs, std::ostream& log,
                           std::ostream& err) {
    if (outputs.stats.empty() && outputs.picture.empty()) {
        RunHeadless(world, random, choices, log);
        return 0;
    }

    std::optional<common::OutputFile> statsFile;
    std::optional<common::OutputFile> pictureFile;
    if (!outputs.stats.empty()) {
        statsFile.emplace("sortgrid", "measures", outputs.stats);
        if (!statsFile->Open(err)) return common::CommandLine::kUsageError;
    }
    if (!outputs.picture.empty()) {
        pictureFile.emplace("sortgrid", "picture", outputs.picture);
        if (!pictureFile->Open(err)) return common::CommandLine::kUsageError;
    }

    std::optional<StatsTable> stats;
    if (statsFile)
        stats.emplace(statsFile->Stream(),
                      kMinimumChoices[static_cast<std::size_t>(choices.minimumItem)]);
    std::optional<MapPicture> picture;
    if (pictureFile) picture.emplace(world);
    RecordingView view(choices, log, stats ? &*stats : nullptr, picture ? &*picture : nullptr);
    BitBtn1Click(world, random, view);
    log.flush();

    int status = 0;
    if (statsFile && !statsFile->Close(err)) status = common::kOutputWriteError;
    if (pictureFile) {
        const std::string png = common::EncodePng(picture->Canvas());
        pictureFile->Stream().write(png.data(), static_cast<std::streamsize>(png.size()));
        if (png.empty()) pictureFile->Stream().setstate(std::ios::failbit);
        if (!pictureFile->Close(err)) status = common::kOutputWriteError;
    }
    return status;
}

void AppendRunMeasures(const Choices& choices, std::uint64_t seed, std::string& rows) {
    const auto world = std::make_unique<World>();
    common::RandomSource random;
    random.Pin(seed);
    std::ostream noLog(nullptr);
    std::ostringstream table;
    StatsTable stats(table, kMinimumChoices[static_cast<std::size_t>(choices.minimumItem)]);
    RecordingView view(choices, noLog, &stats, nullptr);
    BitBtn1Click(*world, random, view);
    rows.append(table.str(), kMeasuresHeader.size() + 1);
}

}  // namespace sortgrid
