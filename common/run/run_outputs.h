#pragma once

#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "io/output_file.h"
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
    /// --overwrite: an output that exists as a file is replaced (without it: refused).
    bool overwrite = false;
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

/// Registers --stats FILE, --picture FILE and --overwrite.
void AddRunOutputOptions(CommandLine& commandLine, RunOutputPaths& paths);

/// After parsing: the status to exit with (2, one line on `err`) when an output is asked for
/// without --headless, when two of the outputs (with `more`, option and path, such as
/// {"--trajectory", PATH}) name the same file or one names a file the other makes beside it
/// (OutputsClash), or when one exists as a file and --overwrite is not given
/// (ExistingOutput); otherwise nothing. Removes the stale NAME.partial files it sees.
std::optional<int> CheckRunOutputOptions(
    std::string_view program, const RunOutputPaths& paths, bool headless, std::ostream& err,
    std::initializer_list<std::pair<std::string_view, std::string_view>> more = {});

/// The files of RunOutputPaths for one run: opened together before it, the measures table
/// written to as the run goes, the picture written after it.
class RunOutputFiles {
  public:
    /// Without paths.overwrite, a file that exists by the end of the run is not replaced.
    RunOutputFiles(std::string_view program, const RunOutputPaths& paths);

    /// Whether any output is asked for.
    bool Any() const { return stats_.has_value() || picture_.has_value(); }
    /// Opens the files asked for; on failure one line on `err` and false.
    bool Open(std::ostream& err);
    /// The measures table's stream, or nullptr when none is asked for.
    std::ostream* Stats() { return stats_ ? &stats_->Stream() : nullptr; }
    bool WantsPicture() const { return picture_.has_value(); }
    /// After the run: closes the table and writes `picture` (when asked for) in the format its
    /// file's extension names (CheckRunOutputOptions refused any other). Returns 0,
    /// or kOutputWriteError after one line on `err` for each file whose writing failed.
    int Finish(const Canvas* picture, std::ostream& err);

  private:
    std::optional<OutputFile> stats_;
    std::optional<OutputFile> picture_;
    std::string pictureFormat_;
};

}  // namespace common
