// A program's measure table as its readers see it: the CSV header and rows, the plot's values and
// the lines of --help, on a small table with one measure of each field type.

#include "tables/measure_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Row {
    int round = 0;
    std::optional<int> movers;
    int residents = 0;
    std::optional<double> similar;
    double content = 0.0;
};

constexpr common::MeasureTable<Row, 4> kTable{
    .unit = "round",
    .unitField = &Row::round,
    .taken = "each round",
    .measures = {{
        {"movers", "residents that set out to move", common::MeasureKind::kCount,
         common::PlotScale::kRight, &Row::movers},
        {"residents", "residents", common::MeasureKind::kCount, common::PlotScale::kNone,
         &Row::residents},
        {"similar", "like neighbours / occupied neighbours", common::MeasureKind::kShare,
         common::PlotScale::kLeft, &Row::similar},
        {"content", "the share of residents content", common::MeasureKind::kShare,
         common::PlotScale::kLeft, &Row::content},
    }}};

TEST(MeasureTable, HeaderAndRowsFollowTheTable) {
    EXPECT_EQ(kTable.Header(), "round,movers,residents,similar,content");
    std::string rows;
    kTable.AppendRow(rows,
                     {.round = 0, .movers = {}, .residents = 2000, .similar = {}, .content = 0.5});
    kTable.AppendRow(
        rows, {.round = 1, .movers = 12, .residents = 2000, .similar = 0.25, .content = 1.0});
    EXPECT_EQ(rows, "0,,2000,,0.500000\n1,12,2000,0.250000,1.000000\n");
}

// A sweep's rows as values: the columns are the header's, counts whole numbers, and the cells
// the fields that --stats writes.
TEST(MeasureTable, ColumnsAndCellsAreTheHeaderAndTheRows) {
    const common::TableSchema columns = kTable.Columns();
    EXPECT_EQ(columns.Header(), kTable.Header());
    const std::vector<common::ColumnKind> kinds = {
        common::ColumnKind::kInteger, common::ColumnKind::kInteger, common::ColumnKind::kInteger,
        common::ColumnKind::kReal, common::ColumnKind::kReal};
    ASSERT_EQ(columns.Size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(columns[i].kind, kinds[i]) << i;

    const Row rows[] = {
        {.round = 0, .movers = {}, .residents = 2000, .similar = {}, .content = 0.5},
        {.round = 1, .movers = 12, .residents = 3, .similar = 0.25, .content = -1e-9}};
    std::string text, fromCells;
    common::TableRows cells;
    for (const Row& row : rows) {
        kTable.AppendRow(text, row);
        kTable.AppendCells(cells, row);
    }
    cells.AppendCsv(fromCells);
    EXPECT_EQ(fromCells, text);
    EXPECT_EQ(cells[1].Size(), columns.Size());
}

TEST(MeasureTable, ValuesAreNumbersAndNaNWhereNone) {
    const auto none =
        kTable.Values({.round = 0, .movers = {}, .residents = 7, .similar = {}, .content = 0.5});
    EXPECT_TRUE(std::isnan(none[0]));
    EXPECT_EQ(none[1], 7.0);
    EXPECT_TRUE(std::isnan(none[2]));
    EXPECT_EQ(none[3], 0.5);
    EXPECT_EQ(
        kTable.Values({.round = 1, .movers = 12, .residents = 0, .similar = 0.25, .content = 0})[0],
        12.0);
}

TEST(MeasureTable, HelpListsEveryMeasureWithItsKindAndDefinition) {
    EXPECT_EQ(kTable.Help(),
              "Measures (--stats, --sweep), each round:\n"
              "  movers     count; residents that set out to move\n"
              "  residents  count; residents\n"
              "  similar    share; like neighbours / occupied neighbours\n"
              "  content    share; the share of residents content\n");
}

// A group's measures are reported only when the group is chosen: the table without it is the
// table it always was.
TEST(MeasureTable, AGroupsMeasuresAreReportedOnlyWhenChosen) {
    struct Clustered {
        int round = 0;
        int movers = 0;
        std::optional<int> clusters;
        std::optional<double> largest;
    };
    constexpr common::MeasureTable<Clustered, 3> kGrouped{
        .unit = "round",
        .unitField = &Clustered::round,
        .taken = "each round",
        .measures = {{
            {"movers", "movers", common::MeasureKind::kCount, common::PlotScale::kLeft,
             &Clustered::movers},
            {"clusters", "clusters", common::MeasureKind::kCount, common::PlotScale::kNone,
             &Clustered::clusters, "clusters"},
            {"largest", "the largest's share", common::MeasureKind::kShare,
             common::PlotScale::kNone, &Clustered::largest, "clusters"},
        }}};
    const Clustered row{.round = 3, .movers = 5, .clusters = 2, .largest = 0.5};
    EXPECT_EQ(kGrouped.Groups(), std::vector<std::string>{"clusters"});
    EXPECT_NE(kGrouped.Help().find("  clusters  count; clusters (with --measures clusters)\n"),
              std::string::npos)
        << kGrouped.Help();

    struct Case {
        std::vector<std::string> chosen;
        std::string header, row;
        std::size_t values;
    };
    const Case cases[] = {
        {{}, "round,movers", "3,5\n", 1},
        {{"clusters"}, "round,movers,clusters,largest", "3,5,2,0.500000\n", 3},
    };
    for (const Case& c : cases) {
        common::ChosenMeasureGroups().Choose(c.chosen);
        EXPECT_EQ(kGrouped.Header(), c.header);
        std::string rows;
        kGrouped.AppendRow(rows, row);
        EXPECT_EQ(rows, c.row);
        EXPECT_EQ(kGrouped.Columns().Header(), c.header);
        common::TableRows cells;
        kGrouped.AppendCells(cells, row);
        std::string fromCells;
        cells.AppendCsv(fromCells);
        EXPECT_EQ(fromCells, c.row);
        EXPECT_EQ(kGrouped.Values(row).size(), c.values);
    }
    common::ChosenMeasureGroups().Choose({});
}

}  // namespace
