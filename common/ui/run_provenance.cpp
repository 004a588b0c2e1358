#include "ui/run_provenance.h"

#include <chrono>
#include <utility>

#include "cli/invocation.h"
#include "io/version.h"

namespace common::ui {

void RunProvenance::KeepOf(std::string program, std::function<Parameters()> parameters) {
    program_ = std::move(program);
    parameters_ = std::move(parameters);
}

std::string RunProvenance::ParametersNow() const {
    std::string text;
    for (const auto& [column, value] : parameters_())
        text += (text.empty() ? "" : "  ") + column + " " + value;
    return text;
}

void RunProvenance::SeedEachRun(RandomSource& random, RunSeeds seeds) {
    seededRandom_ = &random;
    runSeeds_ = seeds;
}

void RunProvenance::RunStarts() {
    if (parameters_) runParameters_ = parameters_();
    if (seededRandom_ != nullptr) seededRandom_->Pin(*(runSeed_ = runSeeds_->Next()));
    runStarted_ = UtcTimestamp(std::chrono::system_clock::now());
    runFinished_.clear();
    runHalt_.reset();
    runChanges_.clear();
}

void RunProvenance::RunEnds(std::optional<std::int64_t> stoppedAt) {
    runFinished_ = UtcTimestamp(std::chrono::system_clock::now());
    if (stoppedAt) runHalt_ = Record::Halt{"stopped", *stoppedAt};
}

void RunProvenance::NoteChange(const std::string& line) {
    runChanges_.push_back(line);
}

std::optional<Record> RunProvenance::Now(std::optional<std::int64_t> pausedAt) const {
    if (program_.empty()) return std::nullopt;
    Record provenance;
    provenance.program = program_;
    provenance.version = std::string(Version());
    provenance.command = cli::RecordCommand();
    provenance.parameters = runStarted_.empty() && parameters_ ? parameters_() : runParameters_;
    const std::string now = UtcTimestamp(std::chrono::system_clock::now());
    provenance.started = runStarted_.empty() ? now : runStarted_;
    provenance.finished = runFinished_.empty() ? now : runFinished_;
    provenance.host = HostName();
    provenance.seed = runSeed_;
    // Saved while paused: what is shown so far, of a run not yet over.
    provenance.halt = pausedAt ? std::optional(Record::Halt{"paused", *pausedAt}) : runHalt_;
    provenance.complete = !provenance.halt;
    provenance.changes = runChanges_;
    return provenance;
}

}  // namespace common::ui
