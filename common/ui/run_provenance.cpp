#include "ui/run_provenance.h"

#include <chrono>
#include <utility>

#include "version.h"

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
    Record record;
    record.program = program_;
    record.version = std::string(Version());
    record.command = ProgramCommand();
    record.parameters = runStarted_.empty() && parameters_ ? parameters_() : runParameters_;
    const std::string now = UtcTimestamp(std::chrono::system_clock::now());
    record.started = runStarted_.empty() ? now : runStarted_;
    record.finished = runFinished_.empty() ? now : runFinished_;
    record.host = HostName();
    record.seed = runSeed_;
    // Saved while paused: what is shown so far, of a run not yet over.
    record.halt = pausedAt ? std::optional(Record::Halt{"paused", *pausedAt}) : runHalt_;
    record.complete = !record.halt;
    record.changes = runChanges_;
    return record;
}

}  // namespace common::ui
