#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/random_source.h"
#include "io/record.h"

namespace common::ui {

/// The provenance of the files saved from a window (the record file, FILE.json, beside each):
/// the program, the command line it was started with, the parameters of the last run, its seed,
/// when it started and ended, and how: "complete", "stopped" at a round or step (Stop run, or
/// End kept back by the user), or "paused" at one (saved during a pause), with the changes made
/// while it was paused. The form tells it where each run starts and ends.
class RunProvenance {
  public:
    /// The parameters of a run (CSV column, value), e.g. a parameter table's Values.
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    /// Names the program (without it there is no provenance) and what gives the parameters of
    /// a run as it starts.
    void KeepOf(std::string program, std::function<Parameters()> parameters);
    const std::string& Program() const { return program_; }
    /// The parameters as the controls show them now, as one text ("COLUMN VALUE  COLUMN VALUE").
    std::string ParametersNow() const;

    /// Gives every run a seed of its own: at each run's start `random` (which must outlive the
    /// window) is pinned to the next of `seeds`, and the provenance names it.
    void SeedEachRun(RandomSource& random, RunSeeds seeds);

    /// A run starts: its parameters, its seed (pinned) and its start; forgets the last run's.
    void RunStarts();
    /// The run ended: `stoppedAt` is the round or step where it was stopped, nothing when it ran
    /// to its end.
    void RunEnds(std::optional<std::int64_t> stoppedAt);
    /// A change made while the run was paused (a line of the run log).
    void NoteChange(const std::string& line);

    /// The provenance of a file saved now; `pausedAt` is the round or step of a run paused now
    /// (what is shown so far, of a run not yet over). Nothing until KeepOf names the program.
    std::optional<Record> Now(std::optional<std::int64_t> pausedAt) const;

  private:
    std::string program_;
    std::function<Parameters()> parameters_;
    Parameters runParameters_;
    std::string runStarted_;
    std::string runFinished_;
    std::optional<Record::Halt> runHalt_;   // the last run's, when it did not run to its end
    RandomSource* seededRandom_ = nullptr;  // SeedEachRun's
    std::optional<RunSeeds> runSeeds_;
    std::optional<std::uint64_t> runSeed_;  // the last run's
    std::vector<std::string> runChanges_;   // made while the last run was paused
};

}  // namespace common::ui
