#pragma once
// What the grid programs' runs without a window share when they record more than the log: the
// measures table told of every round, and the picture after the run.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/random_source.h"
#include "core/table_rows.h"
#include "movie/run_movie.h"
#include "run/headless_view_base.h"
#include "run/row_thinning.h"
#include "run/run_outputs.h"

namespace common {

/// One whole run without a window, its log to `log`, that also writes the outputs of `files`
/// (opened by the caller): the measures table that `makeStats(table)` gives, told of every
/// round (`View`'s OnRoundDone) and thinned as it is written (RunThinning), the picture after
/// the run, a `Picture` of `world` and `choices` (sized for the world they make) drawn by the
/// program's `DrawingView`, and the
/// `movie` of the run when there is one (opened by the caller), a frame of the picture as each
/// round ends. `run(view)` runs the whole run on a `View`. Returns 0, or kOutputWriteError when an
/// output could not be written.
template <typename View, typename DrawingView, typename Picture, typename Choices, typename World,
          typename MakeStats, typename Run>
int RunRecordingRounds(const Choices& choices, const World& world, RunOutputFiles& files,
                       RunMovie* movie, std::ostream& log, std::ostream& err, MakeStats makeStats,
                       Run run) {
    std::optional<ThinnedTable> thinned;
    std::optional<std::invoke_result_t<MakeStats&, std::ostream&>> stats;
    if (std::ostream* table = files.Stats())
        stats.emplace(makeStats(thinned.emplace(*table, RunThinning()).Stream()));
    std::optional<Picture> picture;
    const bool drawing = files.WantsPicture() || movie != nullptr;
    bool movieFailed = false;
    RunOnHeadlessView<View, DrawingView>(
        choices, log, drawing ? &picture.emplace(world, choices) : nullptr, [&](View& view) {
            if (stats) {
                view.OnRoundDone(
                    [&stats](const auto& done, const auto& at) { stats->RoundDone(done, at); });
            }
            if (movie != nullptr) {
                // Told at the set-up (round 0) and after every round.
                view.OnRoundDone(
                    [movie, &picture, round = std::int64_t{0}](const auto&, const auto&) mutable {
                        movie->RoundDone(picture->Canvas(), round++);
                    });
            }
            // A movie that fails ends the run at once (it said why); no other file is kept.
            try {
                run(view);
            } catch (const RunMovie::Failed&) {
                movieFailed = true;
            }
        });
    if (movieFailed) return kOutputWriteError;
    if (thinned) thinned->Finish();
    log.flush();
    int status = files.Finish(picture ? &picture->Canvas() : nullptr, err);
    if (movie != nullptr && movie->Finish(picture->Canvas(), err) != 0) status = kOutputWriteError;
    return status;
}

/// For a sweep of many runs: one whole run with `choices` on a random source pinned to `seed`
/// (`run(random, view)` on a `View` without a log); adds the rows of the measures table that
/// `makeStats(rows)` gives, round 0 first, to `rows` as values.
template <typename View, typename Choices, typename MakeStats, typename Run>
void AppendRoundMeasures(const Choices& choices, std::uint64_t seed, TableRows& rows,
                         MakeStats makeStats, Run run) {
    RandomSource random;
    random.Pin(seed);
    std::ostream noLog(nullptr);
    auto stats = makeStats(rows);
    View view(choices, noLog);
    view.OnRoundDone([&stats](const auto& done, const auto& at) { stats.RoundDone(done, at); });
    run(random, view);
}

}  // namespace common
