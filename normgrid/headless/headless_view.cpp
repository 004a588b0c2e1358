/*
 * Ends each log line without flushing the stream, and calls the round watchers in the order they
 * were added.
 */
#include "headless_view.h"

namespace normgrid {

void HeadlessView::AppendLog(std::string_view line) {
    log_ << line << '\n';
}

void HeadlessView::RoundDone(const RunState& run, const World& world) {
    for (const RoundWatcher& watcher : watchers_) watcher(run, world);
}

}  // namespace normgrid
