#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "headless_view.h"
#include "output_file.h"
#include "run_records.h"

namespace normgrid {

/// The view of a run without a window that also keeps what the run is asked to leave besides
/// its log: the measures table, a row at every RoundDone, and the map, drawn as the window
/// draws it. Either may be absent.
class RecordingView : public HeadlessView {
  public:
    RecordingView(const Choices& choices, std::ostream& log, StatsTable* stats, MapPicture* picture)
        : HeadlessView(choices, log), stats_(stats), picture_(picture) {}

    void StrategyMap() override {
        if (picture_ != nullptr) picture_->StrategyMap();
    }
    void DrawMap() override {
        if (picture_ != nullptr) picture_->DrawMap();
    }
    void DrawCell(int row, int column) override {
        if (picture_ != nullptr) picture_->DrawCell(row, column);
    }
    void RoundDone(const RunState& run, const World& world) override {
        if (stats_ != nullptr) stats_->RoundDone(run, world);
    }

  private:
    StatsTable* stats_;
    MapPicture* picture_;
};

/// One whole run without a window, its log to `log` as RunHeadless writes it, and the files
/// that `outputs` names: the measures table (--stats) written as the rounds end, the map after
/// the run as PNG (--picture). The files are opened before the run: one that cannot be gives
/// one line on `err` and status 2 before anything runs; a write that fails gives one line and
/// kOutputWriteError after the run. Otherwise 0.
int RunHeadlessWithOutputs(const Choices& choices, std::optional<std::uint64_t> seed,
                           const common::RunOutputPaths& outputs, std::ostream& log,
                           std::ostream& err);

/// For a sweep of many runs: one whole run with `choices` on a random source pinned to `seed`,
/// without a log; appends the rows of its measures table (round 0 first, each with its line
/// end, without the header kMeasuresHeader) to `rows`.
void AppendRunMeasures(const Choices& choices, std::uint64_t seed, std::string& rows);

}  // namespace normgrid
