#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "movie/caption_strip.h"
#include "movie/movie_format.h"
#include "movie/movie_options.h"
#include "movie/movie_writer.h"

namespace common {

class Canvas;
class CommandLine;

/// The frames a second that --fps allows.
inline constexpr double kMinimumFps = 1;
inline constexpr double kMaximumFps = 60;
/// The most rounds (steps) --movie-every may name.
inline constexpr double kMaximumMovieEvery = 1000000;

/// Registers --movie FILE, --movie-every N, --fps F (default `defaultFps`) and
/// --movie-caption; `unit` names what a frame follows in the help ("round"). Parsing then
/// refuses (one line, status 2) --movie without --headless, a movie file of another kind than
/// .mp4, .webm or .gif, and --movie-every, --fps or --movie-caption without --movie.
void AddMovieOptions(CommandLine& commandLine, MovieOptions& options, double defaultFps,
                     std::string_view unit);

/// The parameters for a movie's caption from a run's command line (`command`, the program
/// first): each option given, with its value, "rounds 20  seed 3  punishment", leaving out
/// --headless and the outputs (--movie and its settings, --stats and its thinning, --picture,
/// --trajectory).
/// Parameters left at their defaults are not named.
std::string MovieCaptionParameters(const std::vector<std::string>& command);

/// The movie of one run: a frame at the start (round or step 0), then every `every`-th round
/// and always the last, each the run's picture at that moment, with the caption strip under it
/// when asked for. Opened before the run (so a path that cannot be written stops everything
/// before it starts), fed as the rounds end, finished after the run.
class RunMovie {
  public:
    /// `unit` is what the caption calls a round ("round", "step"); `parameters` the chosen
    /// parameters for the caption ("rounds 50  pmutation 0.1 ...").
    RunMovie(std::string_view program, const MovieOptions& options, std::string_view unit,
             std::string_view parameters);

    /// Creates the movie's temporary file; on failure one line on `err` and false.
    bool Open(std::ostream& err);
    /// Round (step) `round` has ended and `picture` shows it: a frame when it is one to take.
    void RoundDone(const Canvas& picture, std::int64_t round);
    /// After the run, `picture` showing its end: takes the last round when it was not taken,
    /// ends the movie and puts it in place with its record as a pair (FILE.json: program,
    /// version, command line, seed, times, host, the frames kept as "rows"). While
    /// HoldRunOutputs holds a run's outputs, the complete movie is held instead, for the program's
    /// entry to put in place with the run's whole record. Returns 0, or kOutputWriteError after
    /// one line on `err` (no movie is left under the name when the movie failed). Calls the
    /// completion watcher once the movie is under its name.
    int Finish(const Canvas& picture, std::ostream& err);

    /// Told the movie's path once it is complete under its name (a record of it can follow).
    void OnComplete(std::function<void(const std::string& path)> watcher) {
        complete_ = std::move(watcher);
    }
    const std::string& Path() const { return writer_.Path(); }
    std::int64_t Frames() const { return writer_.Frames(); }

  private:
    void Take(const Canvas& picture, std::int64_t round);

    std::string program_;
    std::string unit_;
    std::string parameters_;
    std::int64_t every_;
    bool caption_;
    MovieWriter writer_;
    std::optional<CaptionStrip> strip_;  // made at the first frame, at the picture's width
    std::vector<std::uint32_t> frame_;   // picture and strip, when there is a strip
    std::int64_t lastRound_ = -1;
    bool lastTaken_ = false;
    std::function<void(const std::string&)> complete_;
    std::string started_;  // UTC, for the record
};

}  // namespace common
