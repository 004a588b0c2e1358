/*
 * Carries out whole runs without a window and collects what a RecordingView gathers while
 * BitBtn1Click drives the rounds. RunHeadlessWithOutputs sends the results to files, while
 * AppendRunMeasures keeps a seeded run's table in memory and hands back only its rows. Each run
 * gets its own World on the heap and its own random source, so nothing carries over from one run
 * to the next.
 */
#include "recorded_run.h"

#include <memory>
#include <ostream>
#include <sstream>

#include "canvas/png.h"
#include "headless_run.h"
#include "measures.h"
#include "random_source.h"
#include "run.h"

namespace normgrid {

int RunHeadlessWithOutputs(const Choices& choices, std::optional<std::uint64_t> seed,
                           const common::RunOutputPaths& outputs, std::ostream& log,
                           std::ostream& err) {
    if (outputs.stats.empty() && outputs.picture.empty()) return RunHeadless(choices, seed, log);

    std::optional<common::OutputFile> statsFile;
    std::optional<common::OutputFile> pictureFile;
    // Both files are opened before the world is built, so a bad path ends the call before any
    // round is computed.
    if (!outputs.stats.empty()) {
        statsFile.emplace("normgrid", "measures", outputs.stats);
        if (!statsFile->Open(err)) return common::CommandLine::kUsageError;
    }
    if (!outputs.picture.empty()) {
        pictureFile.emplace("normgrid", "picture", outputs.picture);
        if (!pictureFile->Open(err)) return common::CommandLine::kUsageError;
    }

    auto world = std::make_unique<World>();
    common::RandomSource random;
    if (seed) random.Pin(*seed);
    std::optional<StatsTable> stats;
    if (statsFile) stats.emplace(statsFile->Stream());
    std::optional<MapPicture> picture;
    if (pictureFile) picture.emplace(*world);
    RecordingView view(choices, log, stats ? &*stats : nullptr, picture ? &*picture : nullptr);
    BitBtn1Click(*world, random, view);
    log.flush();

    // A failed table does not stop the picture from being written, and either failure yields the
    // same status.
    int status = 0;
    if (statsFile && !statsFile->Close(err)) status = common::kOutputWriteError;
    if (pictureFile) {
        const std::string png = common::EncodePng(picture->Canvas());
        pictureFile->Stream().write(png.data(), static_cast<std::streamsize>(png.size()));
        // Writing zero bytes leaves the stream good, so an empty encoding has to be marked as a
        // failure before Close.
        if (png.empty()) pictureFile->Stream().setstate(std::ios::failbit);
        if (!pictureFile->Close(err)) status = common::kOutputWriteError;
    }
    return status;
}

void AppendRunMeasures(const Choices& choices, std::uint64_t seed, std::string& rows) {
    auto world = std::make_unique<World>();
    common::RandomSource random;
    random.Pin(seed);
    // A stream without a buffer is in a bad state from the start, so log lines written to it are
    // dropped.
    std::ostream noLog(nullptr);
    std::ostringstream table;
    StatsTable stats(table);
    RecordingView view(choices, noLog, &stats, nullptr);
    BitBtn1Click(*world, random, view);
    const std::string text = table.str();
    // Skips the header and its line end; append would throw std::out_of_range if the text were
    // shorter than that.
    rows.append(text, kMeasuresHeader.size() + 1);
}

}  // namespace normgrid
