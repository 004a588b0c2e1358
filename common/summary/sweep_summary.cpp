/*
 * Reads a sweep's CSV and condenses it to statistics per combination of parameter values.
 * SummarizeSweep checks the header, keeps the last row of each run, decides which parameters vary,
 * groups the runs by those values and passes each group's samples to Summarize. SummaryCsv then
 * turns the result into text. Later steps index rows without bounds checks, relying on the field
 * counts checked while reading.
 */
#include "sweep_summary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "student_t.h"

namespace common {
namespace {

/// Per combination: the last-row values of each measure over its runs.
struct Group {
    std::vector<std::string> values;
    std::uint64_t runs = 0;
    std::vector<std::vector<double>> samples;  // per measure
};

// Stops early when there are too few samples: none leaves the defaults, and one gives only a mean,
// since n - 1 would be zero as divisor and as degrees of freedom. For samples 2 and 4 the mean is
// 3, the squares sum to 2, sd is sqrt(2) and the half-width is t(0.975, 1) = 12.706.
MeasureSummary Summarize(const std::vector<double>& samples) {
    MeasureSummary summary;
    summary.n = samples.size();
    if (summary.n == 0) return summary;
    double sum = 0;
    for (const double value : samples) sum += value;
    summary.mean = sum / static_cast<double>(summary.n);
    if (summary.n < 2) return summary;
    double squares = 0;
    for (const double value : samples) squares += (value - summary.mean) * (value - summary.mean);
    summary.sd = std::sqrt(squares / static_cast<double>(summary.n - 1));
    const double half = StudentTQuantile(0.975, static_cast<double>(summary.n - 1)) * summary.sd /
                        std::sqrt(static_cast<double>(summary.n));
    summary.ciLow = summary.mean - half;
    summary.ciHigh = summary.mean + half;
    return summary;
}

std::string Fixed6(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    // A tiny negative such as -0.0000001 rounds to a signed zero; dropping the sign keeps
    // equal-looking cells equal.
    if (std::string_view(text) == "-0.000000") return "0.000000";
    return text;
}

// Only text holding a comma, quote or line break is wrapped, with inner quotes doubled: d"e
// becomes "d""e". SplitCsvLine undoes this.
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

std::vector<std::string> SplitCsvLine(const std::string& line) {
    // Starting with one field means an empty line yields one empty field, and a trailing comma
    // yields an empty last field.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one; otherwise the first of
            // the pair would end the quoted part. The extra increment skips the second.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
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
    // The size test comes first so that the indexing after it stays in range. It is strict because
    // the round or step column must exist at statsStart, which also keeps the + 1 below within the
    // header.
    bool matches = header.size() > statsStart && header[0] == "run" &&
                   header[1] == "replicate" && header[2] == "seed";
    for (std::size_t i = 0; matches && i < parameterColumns.size(); ++i)
        matches = header[kLead + i] == parameterColumns[i];
    if (!matches) {
        error = "the header is not a sweep's of this program: it should start with run,replicate,"
                "seed and the parameters";
        return std::nullopt;
    }
    SweepSummary summary;
    summary.measures.assign(header.begin() + static_cast<std::ptrdiff_t>(statsStart) + 1,
                            header.end());

    // Each run's last row: its parameters' values and its measures' cells.
    std::vector<std::vector<std::string>> lastRows;  // per run, in file order
    std::vector<std::string> current;
    std::uint64_t lineNumber = 1;
    const auto finishRun = [&] {
        // The row is moved out, so clear() puts current back into a known empty state, which the
        // loop reads as no run pending.
        if (!current.empty()) lastRows.push_back(std::move(current));
        current.clear();
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> fields = SplitCsvLine(line);
        // Equal lengths here are what allow fields[0], row[kLead + p] and the measure cells to be
        // read directly later.
        if (fields.size() != header.size()) {
            error = "line " + std::to_string(lineNumber) + " has " +
                    std::to_string(fields.size()) + " fields; the header has " +
                    std::to_string(header.size());
            return std::nullopt;
        }
        // A run ends when the id in the first column changes, so the rows of one run must stand
        // together in the file. Otherwise the new row simply replaces the previous one, which
        // leaves the last row.
        if (!current.empty() && current[0] != fields[0]) finishRun();
        current = std::move(fields);
    }
    finishRun();

    // The varied columns: given, or those with more than one value, outermost first.
    std::vector<std::size_t> variedIndex;
    if (!varied.empty()) {
        // Given names keep the caller's order, which becomes the column order of the summary.
        for (const auto& name : varied) {
            const auto at = std::find(parameterColumns.begin(), parameterColumns.end(), name);
            if (at == parameterColumns.end()) {
                error = "'" + name + "' is not a parameter of the file";
                return std::nullopt;
            }
            variedIndex.push_back(static_cast<std::size_t>(at - parameterColumns.begin()));
        }
    } else {
        std::vector<std::pair<std::uint64_t, std::size_t>> changes;  // (changes, parameter)
        for (std::size_t p = 0; p < parameterColumns.size(); ++p) {
            // Counts how often the parameter differs between neighbouring runs. For dimsize 10,
            // 10, 2, 2 that is 1 and for pmutation 0.2, 0.1, 0.2, 0.1 it is 3, so dimsize is the
            // outer one. A constant column counts 0 and is left out.
            std::uint64_t count = 0;
            for (std::size_t r = 1; r < lastRows.size(); ++r)
                count += lastRows[r][kLead + p] != lastRows[r - 1][kLead + p];
            if (count > 0) changes.emplace_back(count, p);
        }
        // The stable sort leaves parameters with equal counts in column order.
        std::stable_sort(changes.begin(), changes.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [count, p] : changes) variedIndex.push_back(p);
    }
    for (const std::size_t p : variedIndex) summary.varied.push_back(parameterColumns[p]);

    std::vector<Group> groups;
    // Maps a combination to its index in groups. The map is ordered by text, while the vector
    // keeps the order in which combinations first appear, and the output follows the vector.
    std::map<std::vector<std::string>, std::size_t> byValues;
    for (const auto& row : lastRows) {
        std::vector<std::string> values;
        for (const std::size_t p : variedIndex) values.push_back(row[kLead + p]);
        // The candidate index is the next free slot; if the combination is already known, emplace
        // keeps the old entry and at->second is its index. The values are copied into the key here
        // because they are moved into the group below.
        auto [at, added] = byValues.emplace(values, groups.size());
        if (added) {
            groups.push_back({std::move(values), 0, {}});
            groups.back().samples.resize(summary.measures.size());
        }
        Group& group = groups[at->second];
        // Every run counts here, even one whose cells are empty, so runs can exceed the n of a
        // measure.
        ++group.runs;
        for (std::size_t m = 0; m < summary.measures.size(); ++m) {
            const std::string& cell = row[statsStart + 1 + m];
            // An empty cell means no value and must not enter the mean as a zero.
            if (cell.empty()) continue;
            double value = 0;
            const auto [stop, problem] =
                std::from_chars(cell.data(), cell.data() + cell.size(), value);
            // The number must use up the whole cell, so text such as 1x is refused instead of
            // being read as 1.
            if (problem != std::errc() || stop != cell.data() + cell.size()) {
                error = "run " + row[0] + ": '" + cell + "' in " + summary.measures[m] +
                        " is not a number";
                return std::nullopt;
            }
            group.samples[m].push_back(value);
        }
    }
    for (const auto& group : groups) {
        SummaryRow row{group.values, group.runs, {}};
        for (const auto& samples : group.samples) row.measures.push_back(Summarize(samples));
        summary.replicates = std::max(summary.replicates, group.runs);
        summary.rows.push_back(std::move(row));
    }
    return summary;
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
        // Cells without a statistic stay empty but their commas are still written, so each row
        // keeps four cells per measure. With n = 1 only the mean is filled in.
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
