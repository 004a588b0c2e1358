// A table's rows as values: the cells are the text the CSV file holds, rows are kept or dropped
// in place, a file's line reads back as the row it was written from, and once the buffers have
// grown, adding rows allocates nothing.

#include "core/table_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/csv_line.h"
#include "testing/allocation_counter.h"

namespace {

using common::ColumnKind;
using common::TableRows;
using common::TableSchema;

TEST(TableSchema, NamesTheColumnsAsAHeader) {
    const TableSchema schema(
        {{"round", ColumnKind::kInteger}, {"kept", ColumnKind::kReal}, {"a,b", ColumnKind::kText}});
    EXPECT_EQ(schema.Header(), "round,kept,\"a,b\"");
    EXPECT_EQ(schema.Names(), (std::vector<std::string>{"round", "kept", "a,b"}));
    EXPECT_EQ(schema[1].kind, ColumnKind::kReal);
}

// The cells hold what CsvLine, which the --stats table is written with, writes of the same
// values: a sweep's file and a single run's table cannot drift apart.
TEST(TableRows, CellsAreTheTextTheStatsTableWrites) {
    const std::vector<double> reals = {
        0.0,       -0.0,  0.1234567, -1e-9,        2.5e17,
        1.0 / 3.0, 1e300, -7.125,    std::nan(""), std::numeric_limits<double>::infinity()};
    const std::vector<std::int64_t> integers = {0, -1, 42, std::numeric_limits<std::int64_t>::min(),
                                                std::numeric_limits<std::int64_t>::max()};
    TableRows rows;
    std::string expected;
    for (const double real : reals) {
        for (const std::int64_t integer : integers) {
            common::CsvLine line;
            line.Integer(integer)
                .Real(real)
                .Integer(std::optional<std::int64_t>())
                .Real(std::optional<double>());
            line.AppendTo(expected);
            rows.Integer(integer)
                .Real(real)
                .Integer(std::optional<std::int64_t>())
                .Real(std::optional<double>());
            rows.EndRow();
        }
    }
    std::string written;
    rows.AppendCsv(written);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(rows.Size(), reals.size() * integers.size());
    EXPECT_EQ(rows[0].Size(), 4u);
    EXPECT_EQ(rows[0].Integer(0), 0);
    EXPECT_EQ(rows[2].Integer(0), 42);
    EXPECT_EQ(rows[5][1], "-0.000000");
    EXPECT_EQ(rows[10][1], "0.123457");
    EXPECT_EQ(rows[10].Number(1), 0.123457);  // the number as written, not as computed
    EXPECT_EQ(rows[0].Number(2), std::nullopt);
    EXPECT_EQ(rows[0].Integer(1), std::nullopt);
}

// A cell that holds a comma, a quote or a line break is quoted, and the line reads back as the
// row: the one reader agrees with SplitCsvLine.
TEST(TableRows, ALineReadsBackAsTheRowItWasWrittenFrom) {
    const std::vector<std::vector<std::string>> cases = {
        {"1", "plain", ""},
        {"a,b", "say \"hi\"", "two\nlines"},
        {"", "", ""},
        {"\"", ",", "x"},
    };
    for (const auto& cells : cases) {
        TableRows rows;
        for (const auto& cell : cells) rows.Text(cell);
        rows.EndRow();
        std::string line;
        rows.AppendCsv(0, line);
        ASSERT_TRUE(line.ends_with('\n'));
        line.pop_back();
        EXPECT_EQ(common::SplitCsvLine(line), cells) << line;
        TableRows read;
        read.AddCsvLine(line);
        ASSERT_EQ(read.Size(), 1u);
        ASSERT_EQ(read[0].Size(), cells.size()) << line;
        for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(read[0][i], cells[i]) << line;
    }
}

TEST(TableRows, KeepRowsKeepsTheChosenRowsInOrder) {
    const std::vector<std::vector<bool>> keeps = {{true, true, true, true, true},
                                                  {false, true, false, true, false},
                                                  {false, false, false, false, true},
                                                  {true, false, false, false, false},
                                                  {false, false, false, false, false}};
    // Rows of differing lengths, one with an empty cell and one with no cells at all.
    const std::vector<std::vector<std::string>> table = {
        {"0", "a"}, {"1", "bb", ""}, {}, {"3", "dddd"}, {"4", "e", "long cell"}};
    for (const auto& keep : keeps) {
        TableRows rows;
        for (const auto& row : table) {
            for (const auto& cell : row) rows.Text(cell);
            rows.EndRow();
        }
        rows.KeepRows([&](const TableRows::Row&, std::size_t at) { return keep[at]; });
        std::string expected, written;
        for (std::size_t at = 0; at < table.size(); ++at) {
            if (!keep[at]) continue;
            TableRows one;
            for (const auto& cell : table[at]) one.Text(cell);
            one.EndRow();
            one.AppendCsv(expected);
        }
        rows.AppendCsv(written);
        EXPECT_EQ(written, expected);
        // Rows added after go on after the ones kept.
        rows.Integer(9).EndRow();
        written.clear();
        rows.AppendCsv(written);
        EXPECT_EQ(written, expected + "9\n");
    }
}

// A sweep's runner fills the same rows run after run: cleared, they take a table as large as
// before without allocating.
TEST(TableRows, TakesATableAgainWithoutAllocating) {
    TableRows rows;
    const auto fill = [&rows] {
        for (int round = 0; round <= 500; ++round)
            rows.Integer(round)
                .Real(round * 0.37)
                .Integer(std::optional<std::int64_t>())
                .Text("hex")
                .EndRow();
    };
    fill();
    rows.KeepRows([](const TableRows::Row& row, std::size_t) { return *row.Integer(0) % 7 == 0; });
    rows.Clear();
    fill();
    rows.Clear();
    const std::size_t before = common::testing::AllocationCount();
    fill();
    rows.KeepRows([](const TableRows::Row& row, std::size_t) { return *row.Integer(0) % 7 == 0; });
    EXPECT_EQ(common::testing::AllocationCount(), before);
    EXPECT_EQ(rows.Size(), 72u);
}

}  // namespace
