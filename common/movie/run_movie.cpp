#include "movie/run_movie.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <iterator>
#include <memory>
#include <ostream>

#include "canvas/canvas.h"
#include "command_line.h"
#include "output_file.h"
#include "record.h"
#include "version.h"

namespace common {

void AddMovieOptions(CommandLine& commandLine, MovieOptions& options, double defaultFps,
                     std::string_view unit) {
    const std::string units = std::string(unit) + "s";
    commandLine.AddFile("movie",
                        "With --headless: write a movie of the run to FILE, one frame per " +
                            std::string(unit) + " from the start (" + std::string(unit) +
                            " 0), each the picture of --picture; FILE ends in .mp4 (H.264), "
                            ".webm (VP9) or .gif (every frame exact)",
                        options.path);
    // Given or not is told apart after parsing: 0 stands for "not given".
    options.every = 0;
    options.fps = 0;
    commandLine.AddNumber("movie-every",
                          "With --movie: a frame every N " + units +
                              ", and always the last "
                              "(default 1)",
                          1, kMaximumMovieEvery, true, options.every);
    std::string fpsHelp = "With --movie: frames a second (default ";
    fpsHelp += defaultFps == static_cast<int>(defaultFps)
                   ? std::to_string(static_cast<int>(defaultFps))
                   : std::to_string(defaultFps);
    fpsHelp += ")";
    commandLine.AddNumber("fps", fpsHelp, kMinimumFps, kMaximumFps, false, options.fps);
    commandLine.AddFlag("movie-caption",
                        "With --movie: a strip under the picture naming the program, the " +
                            std::string(unit) + " and the chosen parameters",
                        options.caption);
    auto given = std::make_shared<std::pair<bool, bool>>();
    commandLine.AfterParse([&options, defaultFps, given] {
        *given = {options.every != 0, options.fps != 0};
        if (options.every == 0) options.every = 1;
        if (options.fps == 0) options.fps = defaultFps;
    });
    commandLine.AddCheck([&options, given](bool headless) -> std::string {
        if (options.path.empty()) {
            if (given->first) return "--movie-every needs --movie";
            if (given->second) return "--fps needs --movie";
            if (options.caption) return "--movie-caption needs --movie";
            return {};
        }
        if (!headless) return "--movie needs --headless";
        if (!MovieFormatOf(options.path)) {
            return "the movie " + Quoted(options.path) + " must end in " +
                   std::string(kMovieExtensions);
        }
        return {};
    });
}

std::string MovieCaptionParameters(const std::vector<std::string>& command) {
    // Options that are no parameter of the run; those in the second list take a value.
    constexpr std::string_view kSwitches[] = {"--headless", "--movie-caption", "--final"};
    constexpr std::string_view kFiles[] = {"--movie",   "--movie-every", "--fps",  "--stats",
                                           "--picture", "--trajectory",  "--every"};
    std::string parameters;
    for (std::size_t i = 1; i < command.size(); ++i) {
        std::string_view argument = command[i];
        if (!argument.starts_with("--")) continue;
        std::string_view value;
        bool valueInline = false;
        if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
            valueInline = true;
        }
        const auto named = [argument](std::string_view name) { return argument == name; };
        if (std::any_of(std::begin(kSwitches), std::end(kSwitches), named)) continue;
        const bool output = std::any_of(std::begin(kFiles), std::end(kFiles), named);
        if (!valueInline && i + 1 < command.size() && !command[i + 1].starts_with("--")) {
            value = command[++i];
        }
        if (output) continue;
        if (!parameters.empty()) parameters += "  ";
        parameters.append(argument.substr(2));
        if (!value.empty()) parameters.append(" ").append(value);
    }
    return parameters;
}

namespace {

/// The seed a command line pins ("--seed N" or "--seed=N"), or none (taken from the clock).
std::optional<std::uint64_t> SeedOf(const std::vector<std::string>& command) {
    for (std::size_t i = 1; i < command.size(); ++i) {
        std::string_view value;
        if (command[i] == "--seed" && i + 1 < command.size()) {
            value = command[i + 1];
        } else if (command[i].starts_with("--seed=")) {
            value = std::string_view(command[i]).substr(7);
        } else {
            continue;
        }
        std::uint64_t seed = 0;
        const auto [end, status] = std::from_chars(value.data(), value.data() + value.size(), seed);
        if (status == std::errc() && end == value.data() + value.size()) return seed;
    }
    return std::nullopt;
}

}  // namespace

RunMovie::RunMovie(std::string_view program, const MovieOptions& options, std::string_view unit,
                   std::string_view parameters)
    : program_(program),
      unit_(unit),
      parameters_(parameters),
      every_(std::max<std::int64_t>(1, static_cast<std::int64_t>(options.every))),
      caption_(options.caption),
      writer_(options.path, MovieFormatOf(options.path).value_or(MovieFormat::kGif),
              options.fps > 0 ? options.fps : 10) {}

bool RunMovie::Open(std::ostream& err) {
    std::string error;
    started_ = UtcTimestamp(std::chrono::system_clock::now());
    if (writer_.Open(error)) return true;
    err << program_ << ": cannot write the movie to " << Quoted(writer_.Path()) << ": " << error
        << '\n';
    return false;
}

void RunMovie::RoundDone(const Canvas& picture, std::int64_t round) {
    lastRound_ = round;
    lastTaken_ = round % every_ == 0;
    if (lastTaken_) Take(picture, round);
}

void RunMovie::Take(const Canvas& picture, std::int64_t round) {
    const int width = picture.Width();
    const int height = picture.Height();
    if (!caption_) {
        writer_.AddFrame(picture.Bits(), width, height, width);
        return;
    }
    if (!strip_ || strip_->Width() != width) strip_.emplace(width, program_, parameters_);
    const int total = height + strip_->Height();
    frame_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(total));
    std::copy_n(picture.Bits(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                frame_.begin());
    strip_->Draw(frame_.data() + static_cast<std::ptrdiff_t>(width) * height, width,
                 unit_ + " " + std::to_string(round));
    writer_.AddFrame(frame_.data(), width, total, width);
}

int RunMovie::Finish(const Canvas& picture, std::ostream& err) {
    // Nothing is drawn after a run's last round, so the picture still shows it.
    if (lastRound_ >= 0 && !lastTaken_) Take(picture, lastRound_);
    std::string error;
    auto file = writer_.FinishWritten(error);
    if (!file) {
        err << program_ << ": writing the movie to " << Quoted(writer_.Path())
            << " failed: " << error << "; no movie was kept\n";
        return kOutputWriteError;
    }
    std::string rows = every_ == 1 ? std::string("all") : "every " + std::to_string(every_);
    if (RunOutputsHeld()) {
        // The program's entry puts it in place with the run's record, parameters and all.
        HoldRunOutput(HeldOutput{std::move(*file), "movie", std::move(rows)});
        return 0;
    }
    Record record;
    record.program = program_;
    record.version = std::string(Version());
    record.command = ProgramCommand();
    record.seed = SeedOf(record.command);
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
