#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace common {

/// One measure over the runs of one setting, each run taken at its last row.
struct MeasureSummary {
    std::size_t n = 0;  // runs with a value in their last row
    double mean = 0;    // when n >= 1
    double sd = 0;      // sample standard deviation (n - 1), when n >= 2
    double ciLow = 0;   // mean -/+ t(0.975, n - 1) * sd / sqrt(n), when n >= 2
    double ciHigh = 0;
};

/// The runs of one combination of the varied parameters.
struct SummaryRow {
    std::vector<std::string> values;  // of the varied parameters, as the file writes them
    std::uint64_t runs = 0;
    std::vector<MeasureSummary> measures;
};

/// A sweep's summary: one row per combination of the varied parameters, in run order.
struct SweepSummary {
    std::vector<std::string> varied;    // the varied parameters' columns, outermost first
    std::vector<std::string> measures;  // the measures' columns
    std::uint64_t replicates = 0;       // the most runs of any combination
    std::vector<SummaryRow> rows;
};

/// Summarises a sweep's file (or a merged one): `parameterColumns` are the columns between
/// "run,replicate,seed" and the stats, whose first column (round or step) is not a measure. The
/// varied parameters are `varied` when given, else the columns that take more than one value,
/// ordered as the sweep nests them (the outermost changes least often). Reads the file once,
/// keeping only each run's last row. Returns nothing with `error` holding one line when the
/// file is not such a sweep file.
std::optional<SweepSummary> SummarizeSweep(std::istream& in,
                                           const std::vector<std::string>& parameterColumns,
                                           const std::vector<std::string>& varied,
                                           std::string& error);

/// The summary as CSV: the varied columns, "runs", then per measure <m>_mean, <m>_sd,
/// <m>_ci_low, <m>_ci_high with six decimals; a cell without a value is empty.
std::string SummaryCsv(const SweepSummary& summary);

/// The fields of one CSV line (no line end), unquoting quoted fields.
std::vector<std::string> SplitCsvLine(const std::string& line);

}  // namespace common
