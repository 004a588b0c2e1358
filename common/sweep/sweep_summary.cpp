#include "sweep/sweep_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "core/csv_line.h"
#include "sweep/student_t.h"

namespace common {
namespace {

MeasureSummary Summarize(const SummaryBuilder::Moments& moments) {
    MeasureSummary summary;
    summary.n = moments.n;
    if (summary.n == 0) return summary;
    summary.mean = moments.sum / static_cast<double>(summary.n);
    if (summary.n < 2) return summary;
    summary.sd = std::sqrt(moments.m2 / static_cast<double>(summary.n - 1));
    const double half = StudentTQuantile(0.975, static_cast<double>(summary.n - 1)) * summary.sd /
                        std::sqrt(static_cast<double>(summary.n));
    summary.ciLow = summary.mean - half;
    summary.ciHigh = summary.mean + half;
    return summary;
}

std::string Fixed6(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    if (std::string_view(text) == "-0.000000") return "0.000000";
    return text;
}

std::string CsvQuoted(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace

void SummaryBuilder::Moments::Add(double value) {
    ++n;
    sum += value;
    const double delta = value - mean;
    mean += delta / static_cast<double>(n);
    m2 += delta * (value - mean);
}

void SummaryBuilder::Moments::Merge(const Moments& other) {
    if (other.n == 0) return;
    if (n == 0) {
        *this = other;
        return;
    }
    const double total = static_cast<double>(n + other.n);
    const double delta = other.mean - mean;
    m2 += other.m2 + delta * delta * static_cast<double>(n) * static_cast<double>(other.n) / total;
    mean += delta * static_cast<double>(other.n) / total;
    n += other.n;
    sum += other.sum;
}

std::optional<SummaryBuilder> SummaryBuilder::Make(std::vector<std::string> parameterColumns,
                                                   std::vector<std::string> measures,
                                                   const std::vector<std::string>& varied,
                                                   std::string& error) {
    SummaryBuilder builder;
    for (const auto& name : varied) {
        const auto at = std::find(parameterColumns.begin(), parameterColumns.end(), name);
        if (at == parameterColumns.end()) {
            error = "'" + name + "' is not a parameter of the file";
            return std::nullopt;
        }
        builder.varied_.push_back(static_cast<std::size_t>(at - parameterColumns.begin()));
    }
    builder.parameters_ = std::move(parameterColumns);
    builder.measures_ = std::move(measures);
    return builder;
}

std::string SummaryBuilder::AddRun(const std::vector<std::string>& fields) {
    fields_.Clear();
    for (const std::string& field : fields) fields_.Text(field);
    fields_.EndRow();
    return AddRun(fields_[0]);
}

std::string SummaryBuilder::AddRun(const TableRows::Row& fields) {
    constexpr std::size_t kLead = 3;  // run, replicate, seed
    const std::size_t statsStart = kLead + parameters_.size();
    if (fields.Size() != statsStart + 1 + measures_.size())
        return "it has " + std::to_string(fields.Size()) + " fields; the header has " +
               std::to_string(statsStart + 1 + measures_.size());
    std::vector<std::string> values;
    for (const std::size_t p : varied_) values.emplace_back(fields[kLead + p]);
    // Every cell read before the run counts, so that a bad one leaves the summary as it was.
    std::vector<std::optional<double>> cells(measures_.size());
    for (std::size_t m = 0; m < measures_.size(); ++m) {
        const std::string_view cell = fields[statsStart + 1 + m];
        if (cell.empty()) continue;
        const std::optional<double> value = fields.Number(statsStart + 1 + m);
        const std::string said =
            "run " + std::string(fields[0]) + ": '" + std::string(cell) + "' in " + measures_[m];
        if (!value) return said + " is not a number";
        if (!std::isfinite(*value)) return said + " is not a finite number";
        cells[m] = value;
    }
    auto [at, added] = byValues_.emplace(values, groups_.size());
    if (added) groups_.push_back({std::move(values), 0, std::vector<Moments>(measures_.size())});
    Group& group = groups_[at->second];
    ++group.runs;
    for (std::size_t m = 0; m < measures_.size(); ++m)
        if (cells[m]) group.measures[m].Add(*cells[m]);
    return {};
}

SweepSummary SummaryBuilder::Finish() const {
    SweepSummary summary;
    for (const std::size_t p : varied_) summary.varied.push_back(parameters_[p]);
    summary.measures = measures_;
    for (const auto& group : groups_) {
        SummaryRow row{group.values, group.runs, {}};
        for (const auto& moments : group.measures) row.measures.push_back(Summarize(moments));
        summary.replicates = std::max(summary.replicates, group.runs);
        summary.rows.push_back(std::move(row));
    }
    return summary;
}

std::optional<SweepSummary> SummarizeSweep(std::istream& in,
                                           const std::vector<std::string>& parameterColumns,
                                           const std::vector<std::string>& varied,
                                           std::string& error) {
    constexpr std::size_t kLead = 3;  // run, replicate, seed
    std::string line;
    if (!std::getline(in, line)) {
        error = "the file is empty; it should start with a sweep's header";
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> header = SplitCsvLine(line);
    const std::size_t statsStart = kLead + parameterColumns.size();
    bool matches = header.size() > statsStart && header[0] == "run" && header[1] == "replicate" &&
                   header[2] == "seed";
    for (std::size_t i = 0; matches && i < parameterColumns.size(); ++i)
        matches = header[kLead + i] == parameterColumns[i];
    if (!matches) {
        error =
            "the header is not a sweep's of this program: it should start with run,replicate,"
            "seed and the parameters";
        return std::nullopt;
    }
    const std::vector<std::string> measures(
        header.begin() + static_cast<std::ptrdiff_t>(statsStart) + 1, header.end());
    // Without a record the varied parameters show only once every run is read: the runs are
    // grouped by all their parameters first, and the groups joined at the end.
    auto all = SummaryBuilder::Make(parameterColumns, measures, parameterColumns, error);
    auto wanted = SummaryBuilder::Make(parameterColumns, measures, varied, error);
    if (!all || !wanted) return std::nullopt;
    std::vector<std::uint64_t> changes(parameterColumns.size(), 0);
    // One row each, their buffers reused from line to line: the line read, the last row of the
    // run read so far, and the last row of the run before.
    TableRows read, current, previous;
    std::uint64_t lineNumber = 1, currentLine = 0;
    const auto finishRun = [&]() -> bool {
        if (current.Empty()) return true;
        if (!previous.Empty())
            for (std::size_t p = 0; p < parameterColumns.size(); ++p)
                changes[p] += current[0][kLead + p] != previous[0][kLead + p];
        if (std::string why = all->AddRun(current[0]); !why.empty()) {
            error = "line " + std::to_string(currentLine) + ": " + why;
            return false;
        }
        std::swap(previous, current);
        current.Clear();
        return true;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (in.eof()) {
            error = "line " + std::to_string(lineNumber) + " is cut short: the file ends inside it";
            return std::nullopt;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        read.Clear();
        read.AddCsvLine(line);
        if (read[0].Size() != header.size()) {
            error = "line " + std::to_string(lineNumber) + " has " +
                    std::to_string(read[0].Size()) + " fields; the header has " +
                    std::to_string(header.size());
            return std::nullopt;
        }
        if (!current.Empty() && current[0][0] != read[0][0] && !finishRun()) return std::nullopt;
        std::swap(current, read);
        currentLine = lineNumber;
    }
    if (!finishRun()) return std::nullopt;

    SummaryBuilder& grouped = *wanted;
    if (varied.empty()) {
        // Those with more than one value, outermost (fewest changes) first.
        std::vector<std::pair<std::uint64_t, std::size_t>> changed;
        for (std::size_t p = 0; p < parameterColumns.size(); ++p)
            if (changes[p] > 0) changed.emplace_back(changes[p], p);
        std::stable_sort(changed.begin(), changed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [count, p] : changed) grouped.varied_.push_back(p);
    }
    for (const auto& group : all->groups_) {
        std::vector<std::string> values;
        for (const std::size_t p : grouped.varied_) values.push_back(group.values[p]);
        auto [at, added] = grouped.byValues_.emplace(values, grouped.groups_.size());
        if (added)
            grouped.groups_.push_back(
                {std::move(values), 0, std::vector<SummaryBuilder::Moments>(measures.size())});
        auto& into = grouped.groups_[at->second];
        into.runs += group.runs;
        for (std::size_t m = 0; m < measures.size(); ++m) into.measures[m].Merge(group.measures[m]);
    }
    return grouped.Finish();
}

std::string SummaryCsv(const SweepSummary& summary) {
    std::string text;
    for (const auto& column : summary.varied) text += CsvQuoted(column) + ",";
    text += "runs";
    for (const auto& measure : summary.measures)
        text += "," + measure + "_mean," + measure + "_sd," + measure + "_ci_low," + measure +
                "_ci_high";
    text += '\n';
    for (const auto& row : summary.rows) {
        for (const auto& value : row.values) text += CsvQuoted(value) + ",";
        text += std::to_string(row.runs);
        for (const auto& measure : row.measures) {
            text += ',';
            if (measure.n >= 1) text += Fixed6(measure.mean);
            text += ',';
            if (measure.n >= 2) text += Fixed6(measure.sd);
            text += ',';
            if (measure.n >= 2) text += Fixed6(measure.ciLow);
            text += ',';
            if (measure.n >= 2) text += Fixed6(measure.ciHigh);
        }
        text += '\n';
    }
    return text;
}

}  // namespace common
