#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "core/table_rows.h"

namespace common {

class CommandLine;

/// Which rows of a run's table are kept: `--every N` keeps the rows of rounds (steps) 0, N,
/// 2N, ... and always the last; `--final` keeps only the last. The round is a row's first field.
struct RowThinning {
    std::uint64_t every = 1;
    bool finalOnly = false;

    bool KeepsAll() const { return every == 1 && !finalOnly; }
    /// Whether a row of `round` is kept when it is not the run's last.
    bool Keeps(std::uint64_t round) const { return !finalOnly && round % every == 0; }
};

/// The most rounds (steps) `--every` takes between kept rows.
inline constexpr std::uint64_t kLongestEvery = 1'000'000'000'000;

/// Reads `--every N` (N a whole number from 1 to kLongestEvery) as RowThinning, or nothing with
/// `error` saying why the value is not allowed ("'0' is not allowed; choose ..."), without the
/// option's name. The one reading of --every: the single run and the sweep both use it.
std::optional<RowThinning> ReadEvery(std::string_view text, std::string& error);

/// Why `--every` and `--final` cannot be given together, in the single run and the sweep alike.
inline constexpr std::string_view kEveryWithFinal =
    "--every and --final exclude each other: --final keeps only a run's last row";

/// What `--every N` and `--final` leave once parsed (AddRowThinningOptions).
struct RowThinningOptions {
    std::string every;  // as given; empty when it is not
    bool finalOnly = false;

    /// The thinning asked for (every row when neither is given).
    RowThinning Thinning() const;
};

/// Registers `--every N` (read by ReadEvery) and `--final` on `commandLine`, refusing both
/// together (kEveryWithFinal): the one reading of them, for the single run and the sweep
/// alike, so that a value is refused or taken with the same line in both.
void AddRowThinningOptions(CommandLine& commandLine, RowThinningOptions& options);

/// Thins one whole run's rows (lines ending in '\n', no header) in place.
void ThinRunRows(std::string& rows, const RowThinning& thinning);
/// Thins one whole run's rows in place, their round (step) the first cell: the rows from `first`
/// on, those before it kept as they are.
void ThinRunRows(TableRows& rows, const RowThinning& thinning, std::size_t first = 0);

/// A stream buffer that passes a run's table on to `target` thinned: the first line (the header)
/// as it is, then the rows kept as they come, and the run's last row (held back until it is
/// known to be the last) at Finish.
class ThinningBuffer : public std::streambuf {
  public:
    ThinningBuffer(std::ostream& target, RowThinning thinning)
        : target_(target), thinning_(thinning) {}
    /// Writes the held-back last row; returns whether the target took everything.
    bool Finish();

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

  private:
    void Line();

    std::ostream& target_;
    RowThinning thinning_;
    bool header_ = true;
    std::string line_;     // the line being written
    std::string pending_;  // the last row not written yet
};

/// A run's table on its way to `target`, thinned as it is written: the rows that `thinning`
/// drops never reach the file, so there is no second pass over it and a pipe or a device gets
/// the same rows as a file. Keeping every row, Stream() is `target` itself.
class ThinnedTable {
  public:
    ThinnedTable(std::ostream& target, RowThinning thinning);
    ThinnedTable(const ThinnedTable&) = delete;
    ThinnedTable& operator=(const ThinnedTable&) = delete;

    /// Where the table's header and rows go.
    std::ostream& Stream() { return thinned_ ? *thinned_ : target_; }
    /// Once the run's last row is written: writes it to `target` when it was held back (the last
    /// row is always kept). A failed write shows on `target`.
    void Finish();

  private:
    std::ostream& target_;
    std::unique_ptr<ThinningBuffer> buffer_;
    std::unique_ptr<std::ostream> thinned_;
};

/// The rows the single run of this process keeps in its --stats table (--every N, --final): the
/// program's entry sets it once the command line is read, before the run; every row until then.
void KeepRunThinning(RowThinning thinning);
const RowThinning& RunThinning();

}  // namespace common
