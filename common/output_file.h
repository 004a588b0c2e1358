#pragma once

#include <fstream>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "movie/movie_options.h"

namespace common {

class Canvas;
class CommandLine;

/// The files that a run without a window writes besides its log when asked; empty for none.
struct RunOutputPaths {
    /// --stats FILE: the run's measures as CSV.
    std::string stats;
    /// --picture FILE: the world view after the run as PNG.
    std::string picture;
};

/// What the command line sets for a run: the choices (which also become the window's initial
/// choices) and, without a window, the files to write besides the log. A program whose runs
/// write more extends it.
template <typename Choices>
struct RunOptions {
    Choices choices;
    RunOutputPaths outputs;
    /// --movie and its settings.
    MovieOptions movie;
};

/// Registers --stats FILE and --picture FILE.
void AddRunOutputOptions(CommandLine& commandLine, RunOutputPaths& paths);

/// After parsing: the status to exit with (2, one line on `err`) when an output is asked for
/// without --headless, or when two of the outputs (with `more`, such as the trajectory) name
/// the same file; otherwise nothing.
std::optional<int> CheckRunOutputOptions(std::string_view program, const RunOutputPaths& paths,
                                         bool headless, std::ostream& err,
                                         std::initializer_list<std::string_view> more = {});

/// The exit status of a run whose output file could not be written to the end.
inline constexpr int kOutputWriteError = 1;

/// A file that a run without a window writes besides its log (a table, a picture). It is
/// opened (created or emptied) before the run, so that a path that cannot be written stops the
/// program before anything runs; a write that fails later is reported when it is closed.
class OutputFile {
  public:
    /// `program` and `what` name the file in messages: "walkflow: cannot write the trajectory
    /// to 'PATH'". Does not open anything yet.
    OutputFile(std::string_view program, std::string_view what, std::string path);

    /// Opens the file for writing; on failure writes one line naming the path and the reason to
    /// `err` and returns false.
    bool Open(std::ostream& err);
    /// The stream to write to, once opened.
    std::ostream& Stream() { return file_; }
    /// Flushes and closes the file; when any write failed, writes one line to `err` saying that
    /// the file is incomplete and returns false.
    bool Close(std::ostream& err);

    const std::string& Path() const { return path_; }

  private:
    std::string program_;
    std::string what_;
    std::string path_;
    std::ofstream file_;
};

/// The files of RunOutputPaths for one run: opened together before it, the measures table
/// written to as the run goes, the picture written after it.
class RunOutputFiles {
  public:
    RunOutputFiles(std::string_view program, const RunOutputPaths& paths);

    /// Whether any output is asked for.
    bool Any() const { return stats_.has_value() || picture_.has_value(); }
    /// Opens the files asked for; on failure one line on `err` and false.
    bool Open(std::ostream& err);
    /// The measures table's stream, or nullptr when none is asked for.
    std::ostream* Stats() { return stats_ ? &stats_->Stream() : nullptr; }
    bool WantsPicture() const { return picture_.has_value(); }
    /// After the run: closes the table and writes `picture` (when asked for) as PNG. Returns 0,
    /// or kOutputWriteError after one line on `err` for each file whose writing failed.
    int Finish(const Canvas* picture, std::ostream& err);

  private:
    std::optional<OutputFile> stats_;
    std::optional<OutputFile> picture_;
};

}  // namespace common
