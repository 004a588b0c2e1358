#pragma once

#include <cstdint>
#include <string>

#include "headless_view.h"
#include "run_records.h"

namespace walkflow {

/// The view of a run without a window that also keeps what the run is asked to leave besides
/// its log: the measures table, a row at every StepDone, and the corridor view, drawn as the
/// window draws it. Either may be absent.
class RecordingView : public HeadlessView {
  public:
    RecordingView(HeadlessChoices choices, std::ostream& log, StatsTable* stats,
                  CorridorPicture* picture)
        : HeadlessView(choices, log), stats_(stats), picture_(picture) {}

    void PaintB() override {
        if (picture_ != nullptr) picture_->PaintB();
    }
    void DrawInitialPositions() override {
        if (picture_ != nullptr) picture_->DrawInitialPositions();
    }
    void DrawPosition(int crowd, int walker) override {
        if (picture_ != nullptr) picture_->DrawPosition(crowd, walker);
    }
    void EraseWalker(int crowd, int walker) override {
        if (picture_ != nullptr) picture_->EraseWalker(crowd, walker);
    }
    void RedrawWalls() override {
        if (picture_ != nullptr) picture_->RedrawWalls();
    }
    void StepDone(const RunState& run, const World& world) override {
        if (stats_ != nullptr) stats_->StepDone(run, world);
    }

  private:
    StatsTable* stats_;
    CorridorPicture* picture_;
};

/// For a sweep of many runs: one whole run with `choices` on a random source pinned to `seed`,
/// without a log; appends the rows of its measures table (step 0 first, each with its line
/// end, without the header kMeasuresHeader) to `rows`.
void AppendRunMeasures(const HeadlessChoices& choices, std::uint64_t seed, std::string& rows);

}  // namespace walkflow
