#include "movie/run_movie.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>

#include <sys/stat.h>

#include "canvas/canvas.h"
#include "cli/command_line.h"
#include "io/output_file.h"
#include "io/record.h"
#include "io/version.h"

namespace common {

namespace {

int MaxSide(const MovieOptions& options) {
    return options.size > 0 ? static_cast<int>(options.size) : kDefaultMovieSide;
}

/// The frame of a run's movie of a `width` x `height` picture, as the options ask for it.
std::optional<MovieFrame> PlanFrame(const MovieOptions& options, MovieFormat format,
                                    std::string_view program, std::string_view parameters,
                                    int width, int height) {
    CaptionHeight caption;
    if (options.caption) {
        caption = [program, parameters](int stripWidth, int scale) {
            return CaptionStrip(stripWidth, program, parameters, scale).Height();
        };
    }
    return PlanMovieFrame(format, width, height, MaxSide(options), caption);
}

/// `value` as the user would write it: 60, 2.5.
std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

/// Whether `path` names something other than a regular file or a folder (a pipe, a socket, a
/// device), following links.
bool IsStream(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return false;
    return !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

}  // namespace

void AddMovieOptions(CommandLine& commandLine, MovieOptions& options, double defaultFps,
                     std::string_view unit, MoviePicture picture) {
    const std::string fps = defaultFps == static_cast<int>(defaultFps)
                                ? std::to_string(static_cast<int>(defaultFps))
                                : std::to_string(defaultFps);
    commandLine.AddOutputFile(cli::kMovieOutput, options.path, {{"unit", std::string(unit)}});
    // Given or not is told apart after parsing: 0 stands for "not given".
    options.every = 0;
    options.fps = 0;
    options.size = 0;
    commandLine.AddOutputNumber(cli::kMovieEveryOutput, 1, kMaximumMovieEvery, true, options.every,
                                {{"units", std::string(unit) + "s"}});
    commandLine.AddOutputNumber(cli::kFpsOutput, kMinimumFps, kMaximumFps, false, options.fps,
                                {{"fps", fps}});
    commandLine.AddOutputFlag(cli::kMovieCaptionOutput, options.caption,
                              {{"unit", std::string(unit)}});
    commandLine.AddOutputNumber(cli::kMovieSizeOutput, kSmallestMovieSide, kLargestMovieSide, true,
                                options.size, {{"size", std::to_string(kDefaultMovieSide)}});
    struct Given {
        bool every = false;
        bool fps = false;
        bool size = false;
    };
    auto given = std::make_shared<Given>();
    commandLine.AfterParse([&options, &commandLine, defaultFps, given] {
        options.captionParameters = cli::CaptionParameters(commandLine.Given());
        options.seed = commandLine.Seed();
        *given = {options.every != 0, options.fps != 0, options.size != 0};
        if (options.every == 0) options.every = 1;
        if (options.fps == 0) options.fps = defaultFps;
        if (options.size == 0) options.size = kDefaultMovieSide;
    });
    commandLine.AddCheck([&options, given, picture](bool headless) -> std::string {
        if (options.path.empty()) {
            if (given->every) return "--movie-every needs --movie";
            if (given->fps) return "--fps needs --movie";
            if (options.caption) return "--movie-caption needs --movie";
            if (given->size) return "--movie-size needs --movie";
            return {};
        }
        if (!headless) return "--movie needs --headless";
        const std::optional<MovieFormat> format = MovieFormatOf(options.path);
        if (!format) {
            return "the movie " + Quoted(options.path) + " must end in " +
                   std::string(kMovieExtensions);
        }
        if (*format == MovieFormat::kGif && options.fps > kMaximumGifFps) {
            return "--fps " + Number(options.fps) +
                   " is more than a GIF shows: its delays are whole hundredths of a second and "
                   "players slow one under 2 to 10; use --fps 50 or less, or an .mp4 or .webm "
                   "movie";
        }
        if (*format != MovieFormat::kGif && IsStream(options.path)) {
            return "the movie " + Quoted(options.path) + " is a pipe or a device, and " +
                   (*format == MovieFormat::kMp4 ? "an MP4" : "a WebM") +
                   " movie needs a regular file (its writer goes back in it to finish); write "
                   "it to a file, or a .gif to the pipe";
        }
        if (picture.size) {
            const auto [width, height] = picture.size();
            if (!PlanFrame(options, *format, picture.program, options.captionParameters, width,
                           height)) {
                return "the caption does not fit in a movie frame of " +
                       std::to_string(MaxSide(options)) +
                       " pixels (--movie-size); give a larger --movie-size or leave out "
                       "--movie-caption";
            }
        }
        return {};
    });
}

RunMovie::RunMovie(std::string_view program, const MovieOptions& options, std::string_view unit,
                   std::string_view parameters)
    : program_(program),
      unit_(unit),
      parameters_(parameters),
      every_(std::max<std::int64_t>(1, static_cast<std::int64_t>(options.every))),
      caption_(options.caption),
      format_(MovieFormatOf(options.path).value_or(MovieFormat::kGif)),
      maxSide_(MaxSide(options)),
      writer_(options.path, format_, options.fps > 0 ? options.fps : 10),
      seed_(options.seed) {}

bool RunMovie::Open(std::ostream& err) {
    std::string error;
    err_ = &err;
    started_ = UtcTimestamp(std::chrono::system_clock::now());
    if (writer_.Open(error)) return true;
    err << program_ << ": cannot write the movie to " << Quoted(writer_.Path()) << ": " << error
        << '\n';
    return false;
}

void RunMovie::SayFailed(std::ostream& err, const std::string& error) const {
    err << program_ << ": writing the movie to " << Quoted(writer_.Path()) << " failed: " << error
        << "; no movie was kept\n";
}

void RunMovie::RoundDone(const Canvas& picture, std::int64_t round) {
    lastRound_ = round;
    lastTaken_ = round % every_ == 0;
    std::string error;
    if (!lastTaken_ || Take(picture, round, error)) return;
    writer_.Abandon();
    if (err_ != nullptr) SayFailed(*err_, error);
    throw Failed();
}

bool RunMovie::Take(const Canvas& picture, std::int64_t round, std::string& error) {
    const int width = picture.Width();
    const int height = picture.Height();
    if (!frame_ || width != pictureWidth_ || height != pictureHeight_) {
        MovieOptions options;
        options.caption = caption_;
        options.size = maxSide_;
        frame_ = PlanFrame(options, format_, program_, parameters_, width, height);
        pictureWidth_ = width;
        pictureHeight_ = height;
        if (!frame_) {
            error =
                "the caption does not fit in a frame of " + std::to_string(maxSide_) + " pixels";
            return false;
        }
        strip_.reset();
        if (caption_) strip_.emplace(frame_->width, program_, parameters_, frame_->captionScale);
    }
    const MovieFrame& frame = *frame_;
    const bool sampled = frame.pictureWidth != width || frame.pictureHeight != height;
    bool taken = false;
    if (!sampled && !strip_) {
        taken = writer_.AddFrame(picture.Bits(), width, height, width, frame.encoderScale);
    } else {
        pixels_.resize(static_cast<std::size_t>(frame.width) *
                       static_cast<std::size_t>(frame.height));
        if (sampled) {
            SamplePicture(picture.Bits(), width, height, width, pixels_.data(), frame.pictureWidth,
                          frame.pictureHeight, frame.width);
        } else {
            std::copy_n(picture.Bits(),
                        static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                        pixels_.begin());
        }
        if (strip_) {
            std::uint32_t* under =
                pixels_.data() + static_cast<std::ptrdiff_t>(frame.width) * frame.pictureHeight;
            // A row of the strip's paper where the frame needs an even height.
            std::fill(under, pixels_.data() + pixels_.size(), 0xFFFFFFFFu);
            strip_->Draw(under, frame.width, unit_ + " " + std::to_string(round));
        }
        taken = writer_.AddFrame(pixels_.data(), frame.width, frame.height, frame.width,
                                 frame.encoderScale);
    }
    if (!taken) error = writer_.Failure();
    if (!taken && error.empty()) error = "the movie was not started";
    return taken;
}

int RunMovie::Finish(const Canvas& picture, std::ostream& err) {
    // Nothing is drawn after a run's last round, so the picture still shows it.
    std::string error;
    if (lastRound_ >= 0 && !lastTaken_ && !Take(picture, lastRound_, error)) {
        writer_.Abandon();
        SayFailed(err, error);
        return kOutputWriteError;
    }
    auto file = writer_.FinishWritten(error);
    if (!file) {
        writer_.Abandon();
        SayFailed(err, error);
        return kOutputWriteError;
    }
    std::string rows = every_ == 1 ? std::string("all") : "every " + std::to_string(every_);
    if (RunOutputsHeld()) {
        // The program's entry puts it in place with the run's record, parameters and all.
        HoldRunOutput(
            HeldOutput{std::move(*file), std::string(cli::kMovieOutput.file), std::move(rows)});
        return 0;
    }
    Record record;
    record.program = program_;
    record.version = std::string(Version());
    record.command = cli::RecordCommand();
    record.seed = seed_;
    record.started = started_;
    record.finished = UtcTimestamp(std::chrono::system_clock::now());
    record.host = HostName();
    record.rows = std::move(rows);
    if (!CommitWithRecord(*file, record, error)) {
        err << program_ << ": writing the movie to " << Quoted(writer_.Path())
            << " failed: " << error << "; no movie was kept\n";
        return kOutputWriteError;
    }
    if (complete_) complete_(writer_.Path());
    return 0;
}

}  // namespace common
