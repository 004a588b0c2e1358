#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "movie/caption_strip.h"
#include "movie/movie_format.h"
#include "movie/movie_frame.h"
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

/// The most frames a second a GIF shows as asked: its delays are whole hundredths of a second,
/// and players slow a delay of less than 2 to 10.
inline constexpr double kMaximumGifFps = 50;

/// What the checks before a run know of its movie's picture: the program's name (the caption's
/// first word) and the picture's width and height from the parsed options.
struct MoviePicture {
    std::string program;
    std::function<std::pair<int, int>()> size;
};

/// Registers --movie FILE, --movie-every N, --fps F (default `defaultFps`), --movie-caption and
/// --movie-size N, each from its entry of the outputs' table (cli/output_options.h), and sets
/// the caption's parameters from the options given (options.captionParameters: each option
/// given, with its value, but --headless and the outputs and their settings); `unit` names what a
/// frame follows in the help ("round"). Parsing then refuses (one line, status 2) --movie without
/// --headless, a movie file of another kind than .mp4, .webm or .gif, an MP4 or WebM movie to a
/// pipe or a device (their writers go back in the file), a GIF at more than kMaximumGifFps,
/// --movie-every, --fps, --movie-caption or --movie-size without --movie, and, given the `picture`,
/// a caption that leaves no room for the picture in a frame of --movie-size.
void AddMovieOptions(CommandLine& commandLine, MovieOptions& options, double defaultFps,
                     std::string_view unit, MoviePicture picture = {});

/// The movie of one run: a frame at the start (round or step 0), then every `every`-th round
/// and always the last, each the run's picture at that moment, with the caption strip under it
/// when asked for, in a frame of at most --movie-size pixels a side (MovieFrame's rule). Opened
/// before the run (so a path that cannot be written stops everything before it starts), fed as
/// the rounds end, finished after the run.
class RunMovie {
  public:
    /// Thrown out of RoundDone when the movie has failed, after its one line: the run ends at
    /// once (the caller catches it and exits with kOutputWriteError), and no movie is left.
    class Failed : public std::exception {
      public:
        const char* what() const noexcept override { return "the movie failed"; }
    };

    /// `unit` is what the caption calls a round ("round", "step"); `parameters` the chosen
    /// parameters for the caption ("rounds 50  pmutation 0.1 ...").
    RunMovie(std::string_view program, const MovieOptions& options, std::string_view unit,
             std::string_view parameters);

    /// Creates the movie's temporary file; on failure one line on `err` and false. `err` takes
    /// the line of a failure during the run too.
    bool Open(std::ostream& err);
    /// Round (step) `round` has ended and `picture` shows it: a frame when it is one to take.
    /// When the movie has failed: one line on Open's `err`, the movie removed, Failed thrown.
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
    /// False when the movie has failed (`error` says why).
    bool Take(const Canvas& picture, std::int64_t round, std::string& error);
    void SayFailed(std::ostream& err, const std::string& error) const;

    std::string program_;
    std::string unit_;
    std::string parameters_;
    std::int64_t every_;
    bool caption_;
    MovieFormat format_;
    int maxSide_;
    MovieWriter writer_;
    std::optional<MovieFrame> frame_;  // planned at the first frame, from the picture's size
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    std::optional<CaptionStrip> strip_;  // made at the first frame, at the frame's width
    std::vector<std::uint32_t> pixels_;  // picture and strip, when the picture is not sent as is
    std::ostream* err_ = nullptr;
    std::int64_t lastRound_ = -1;
    bool lastTaken_ = false;
    std::function<void(const std::string&)> complete_;
    std::string started_;                // UTC, for the record
    std::optional<std::uint64_t> seed_;  // for the record
};

}  // namespace common
