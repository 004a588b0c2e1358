/*
 * Writes log lines unflushed to the caller's stream and calls the step watchers in the order they
 * were added.
 */
#include "headless_view.h"

#include <ostream>

namespace walkflow {

void HeadlessView::AppendLog(std::string_view line) {
    log_ << line << '\n';
}

void HeadlessView::StepDone(const RunState& run, const World& world) {
    for (const StepWatcher& watcher : watchers_) watcher(run, world);
}

}  // namespace walkflow
