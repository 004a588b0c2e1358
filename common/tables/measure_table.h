#pragma once
// A program's measure table: every measure of a run declared once, with its column, its
// one-line definition, its kind and the plot scale it is drawn on. The --stats header and rows,
// a sweep's stats columns, the window's plot curves and the numbers under them, and --help all
// read it. A new measure is one entry here and one function that computes it (whose result the
// measures row holds).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/csv_line.h"
#include "core/table_rows.h"

namespace common {

/// What kind of number a measure is: it says how the number is read and shown.
enum class MeasureKind {
    kCount,    // a whole number of agents, walkers, variations, ...
    kShare,    // a fraction of a whole, from 0 to 1
    kIndex,    // an index from 0 to 1 that is not a share
    kEntropy,  // an entropy
    kLength,   // a length in pixels
    kSize,     // a size in cells, not always whole (a mean)
    kDensity,  // persons a square metre
    kSpeed,    // metres a second
    kFlow,     // persons a metre of width and a second
};

/// The word --help shows for a kind.
constexpr std::string_view KindName(MeasureKind kind) {
    switch (kind) {
        case MeasureKind::kCount:
            return "count";
        case MeasureKind::kShare:
            return "share";
        case MeasureKind::kIndex:
            return "index";
        case MeasureKind::kEntropy:
            return "entropy";
        case MeasureKind::kLength:
            return "pixels";
        case MeasureKind::kSize:
            return "cells";
        case MeasureKind::kDensity:
            return "1/m^2";
        case MeasureKind::kSpeed:
            return "m/s";
        case MeasureKind::kFlow:
            return "1/(m s)";
    }
    return "";
}

/// The decimals of a measure's number under the plot.
constexpr int Decimals(MeasureKind kind) {
    switch (kind) {
        case MeasureKind::kCount:
            return 0;
        case MeasureKind::kEntropy:
            return 4;
        case MeasureKind::kSize:
            return 1;
        default:
            return 3;
    }
}

/// Which of the plot's two value axes a measure is drawn against; kNone: shown only as a
/// number under the plot.
enum class PlotScale { kLeft, kRight, kNone };

/// The field of a program's measures row that holds a measure; an empty optional is a measure
/// that has no value there (an empty CSV field, no point on the plot).
template <typename Row>
using MeasureField = std::variant<int Row::*, std::optional<int> Row::*, double Row::*,
                                  std::optional<double> Row::*>;

/// One measure.
template <typename Row>
struct Measure {
    std::string_view column;      // in the CSV header and the plot's legend
    std::string_view definition;  // one line
    MeasureKind kind;
    PlotScale scale;
    MeasureField<Row> field;
    // The group of measures it belongs to, which a run reports only when asked (`--measures
    // GROUP`); empty: a measure of every run. A run that is not asked neither computes nor
    // writes the group, so its table is the table it always was.
    std::string_view group = {};
};

/// The groups of measures that the runs of this program report besides the measures of every
/// run: chosen once, from the command line, before the first run (`--measures`), and read by
/// the tables and by the functions that compute the measures.
class MeasureGroups {
  public:
    bool Has(std::string_view group) const {
        return std::find(chosen_.begin(), chosen_.end(), group) != chosen_.end();
    }
    const std::vector<std::string>& Chosen() const { return chosen_; }
    void Choose(std::vector<std::string> groups) { chosen_ = std::move(groups); }
    /// The groups the program's measure table has, which `--measures` offers.
    const std::vector<std::string>& Available() const { return available_; }
    void SetAvailable(std::vector<std::string> groups) { available_ = std::move(groups); }

  private:
    std::vector<std::string> chosen_;
    std::vector<std::string> available_;
};

/// The program's one choice of measure groups.
inline MeasureGroups& ChosenMeasureGroups() {
    static MeasureGroups groups;
    return groups;
}

/// A program's measures, in the order of their columns after the unit's (round or step).
template <typename Row, std::size_t N>
struct MeasureTable {
    std::string_view unit;   // the first column: "round" or "step"
    int Row::*unitField;     // the row's round or step number
    std::string_view taken;  // when a row is taken: "each round, after its turns"
    std::array<Measure<Row>, N> measures;

    static constexpr std::size_t Size() { return N; }

    /// Whether the runs report `measure`: a measure of every run, or of a chosen group.
    static bool Reported(const Measure<Row>& measure) {
        return measure.group.empty() || ChosenMeasureGroups().Has(measure.group);
    }

    /// The groups of the table's measures, in the order of their first measure.
    std::vector<std::string> Groups() const {
        std::vector<std::string> groups;
        for (const Measure<Row>& measure : measures) {
            if (!measure.group.empty() &&
                std::find(groups.begin(), groups.end(), measure.group) == groups.end())
                groups.emplace_back(measure.group);
        }
        return groups;
    }

    /// The CSV header of the reported measures, without its line end: "round,kept,entropy".
    std::string Header() const {
        std::string header(unit);
        for (const Measure<Row>& measure : measures) {
            if (Reported(measure)) header.append(",").append(measure.column);
        }
        return header;
    }

    /// The columns of the reported measures, as Header names them: the unit's and the counts'
    /// whole numbers, the others reals.
    TableSchema Columns() const {
        TableSchema columns;
        columns.Add(std::string(unit), ColumnKind::kInteger);
        for (const Measure<Row>& measure : measures) {
            if (!Reported(measure)) continue;
            const bool whole = std::visit(
                [](auto field) {
                    using Value = std::remove_cvref_t<decltype(std::declval<Row>().*field)>;
                    return std::is_same_v<Value, int> || std::is_same_v<Value, std::optional<int>>;
                },
                measure.field);
            columns.Add(std::string(measure.column),
                        whole ? ColumnKind::kInteger : ColumnKind::kReal);
        }
        return columns;
    }

    /// Adds the row of `row` to `rows` in the columns' order, the values AppendRow writes.
    void AppendCells(TableRows& rows, const Row& row) const {
        PutCells(rows, row);
        rows.EndRow();
    }

    /// Appends the row of `row` to `out` in the header's order, with its line end: integers as
    /// they are, reals with six decimals, nothing where a measure has no value.
    void AppendRow(std::string& out, const Row& row) const {
        CsvLine line;
        PutCells(line, row);
        line.AppendTo(out);
    }

    /// Puts the row's cells into `cells` (a TableRows or a CsvLine) in the columns' order: the
    /// unit's number, then each reported measure, counts as integers and the rest as reals.
    template <typename Cells>
    void PutCells(Cells& cells, const Row& row) const {
        cells.Integer(row.*unitField);
        for (const Measure<Row>& measure : measures) {
            if (!Reported(measure)) continue;
            std::visit(
                [&](auto field) {
                    using Value = std::remove_cvref_t<decltype(row.*field)>;
                    if constexpr (std::is_same_v<Value, int> ||
                                  std::is_same_v<Value, std::optional<int>>)
                        cells.Integer(row.*field);
                    else
                        cells.Real(row.*field);
                },
                measure.field);
        }
    }

    /// The reported measures of `row` as numbers in the header's order, NaN where a measure
    /// has none.
    std::vector<double> Values(const Row& row) const {
        std::array<double, N> all{};
        for (std::size_t i = 0; i < N; ++i) {
            all[i] = std::visit(
                [&row](auto field) -> double {
                    const auto& value = row.*field;
                    if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(value)>>)
                        return static_cast<double>(value);
                    else
                        return value ? static_cast<double>(*value) : std::nan("");
                },
                measures[i].field);
        }
        std::vector<double> values;
        values.reserve(N);
        for (std::size_t i = 0; i < N; ++i) {
            if (Reported(measures[i])) values.push_back(all[i]);
        }
        return values;
    }

    /// The measures as --help lists them: a line saying when rows are taken, then one line per
    /// column with its kind and definition (and, for a group's, the option that asks for it).
    std::string Help() const {
        std::size_t width = unit.size();
        for (const Measure<Row>& measure : measures) width = std::max(width, measure.column.size());
        std::string help = "Measures (--stats, --sweep), " + std::string(taken) + ":\n";
        for (const Measure<Row>& measure : measures) {
            help.append("  ").append(measure.column);
            help.append(width + 2 - measure.column.size(), ' ');
            help.append(KindName(measure.kind)).append("; ").append(measure.definition);
            if (!measure.group.empty())
                help.append(" (with --measures ").append(measure.group).append(")");
            help.append("\n");
        }
        return help;
    }
};

}  // namespace common
