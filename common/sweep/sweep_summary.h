#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/table_rows.h"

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

/// A sweep's summary made a run at a time from each run's last row, in run order: what it keeps
/// grows with the number of settings of the varied parameters, not with the runs.
class SummaryBuilder {
  public:
    /// `parameterColumns` are the columns between "run,replicate,seed" and the stats, `measures`
    /// the stats columns after the first (round or step), `varied` the varied parameters'
    /// columns, outermost first. Returns nothing with `error` holding one line when a varied
    /// column is not a parameter's.
    static std::optional<SummaryBuilder> Make(std::vector<std::string> parameterColumns,
                                              std::vector<std::string> measures,
                                              const std::vector<std::string>& varied,
                                              std::string& error);

    /// Takes one run at its last row: `row` the row's cells, run, replicate, seed, the
    /// parameters, the round (step), the measures, each the text the file holds. An empty cell
    /// is a measure without a value. Returns empty, or why the row cannot be taken: too few or
    /// many cells, a cell that is not a number, or a number that is not finite ("'nan' in
    /// agreement is not a finite number").
    std::string AddRun(const TableRows::Row& row);
    /// The same for a row's fields.
    std::string AddRun(const std::vector<std::string>& fields);

    /// The summary of the runs taken, one row per setting in the order of their first runs.
    SweepSummary Finish() const;

    /// Running mean and spread of one measure over the runs of one setting.
    struct Moments {
        std::size_t n = 0;
        double sum = 0;   // the mean is sum / n, as a plain average gives it
        double mean = 0;  // the running mean of Welford's method, for m2
        double m2 = 0;    // the sum of squared deviations from the mean
        void Add(double value);
        void Merge(const Moments& other);
    };

  private:
    struct Group {
        std::vector<std::string> values;
        std::uint64_t runs = 0;
        std::vector<Moments> measures;
    };
    friend std::optional<SweepSummary> SummarizeSweep(std::istream&,
                                                      const std::vector<std::string>&,
                                                      const std::vector<std::string>&,
                                                      std::string&);

    std::vector<std::string> parameters_;
    std::vector<std::string> measures_;
    std::vector<std::size_t> varied_;  // indices into parameters_
    std::vector<Group> groups_;
    std::map<std::vector<std::string>, std::size_t> byValues_;
    TableRows fields_;  // the row of the fields given, reused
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

}  // namespace common
