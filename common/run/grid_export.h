#pragma once
// A grid world's cells written out for the analyst's own tools (--grid FILE): every cell's row,
// column and values as CSV, or the first value of every cell as a NumPy array, at the end of the
// run and, when asked, every N rounds.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "io/output_file.h"

namespace common {

/// --grid FILE and --grid-every N.
struct GridOptions {
    std::string path;         // empty: no export
    std::uint64_t every = 0;  // 0: the world after the run only
};

/// Registers --grid FILE (`values` names what each cell carries, for the help) and --grid-every.
void AddGridOptions(CommandLine& commandLine, GridOptions& options, std::string_view values);

/// After parsing: why the options cannot be taken (one line without the program's name), or
/// empty: --grid needs --headless, --grid-every needs --grid, and a .npy file, whose header is
/// written last, must be a file (not a pipe or a device).
std::string CheckGridOptions(const GridOptions& options, bool headless);

/// Writes the snapshots of a square grid to a stream. CSV: the header `round,row,column,` and
/// the columns, then a line per cell, row by row (Row outer, Column inner). `.npy` (NumPy's
/// format 1.0): a little-endian 32-bit integer array of shape (snapshots, side, side) holding
/// each cell's first value, [snapshot][row - 1][column - 1]; its header is written with room for
/// any shape and filled in by Finish.
class GridWriter {
  public:
    enum class Format { kCsv, kNpy };
    /// The format that `path`'s extension names: .npy (in any case) for NumPy, else CSV.
    static Format FormatOf(std::string_view path);

    GridWriter(std::ostream& out, Format format, int side, std::vector<std::string> columns);

    /// One snapshot after `round`: `cell(row, column, values)` fills values[0..columns) of the
    /// cell (row, column), both 1..side.
    void Snapshot(std::int64_t round,
                  const std::function<void(int row, int column, std::int64_t* values)>& cell);
    std::uint64_t Snapshots() const { return snapshots_; }

    /// For .npy: the header with the shape of the snapshots written, as long as the one
    /// written first. Empty for CSV.
    std::string FinalHeader() const;

  private:
    std::ostream& out_;
    Format format_;
    int side_;
    std::vector<std::string> columns_;
    std::uint64_t snapshots_ = 0;
};

/// The rounds a grid export keeps, as its record says them: "final" or "every N".
std::string GridRowsText(const GridOptions& options);

/// The file of a run's --grid: opened before the run, fed snapshots by the run, and put in place
/// (with the .npy header filled in) after it, with its record when the run's outputs are held.
class GridOutput {
  public:
    GridOutput(std::string_view program, const GridOptions& options, bool overwrite, int side,
               std::vector<std::string> columns);
    bool Open(std::ostream& err);
    /// Whether round `round` is one the export keeps besides the last.
    bool Keeps(std::int64_t round) const;
    GridWriter& Writer() { return *writer_; }
    /// After the run: writes out the file; false after one line on `err`.
    bool Finish(std::ostream& err);

  private:
    std::string program_;
    GridOptions options_;
    int side_;
    std::vector<std::string> columns_;
    OutputFile file_;
    std::optional<GridWriter> writer_;
};

}  // namespace common
