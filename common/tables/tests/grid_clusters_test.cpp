#include "tables/grid_clusters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using common::ClusterCounter;
using common::Neighbourhood;

/// A square grid drawn as rows of digits, each a cell's label ('.' for 0).
std::vector<std::uint32_t> Grid(const std::vector<std::string>& rows) {
    std::vector<std::uint32_t> labels;
    for (const std::string& row : rows) {
        EXPECT_EQ(row.size(), rows.size());
        for (const char c : row)
            labels.push_back(c == '.' ? 0u : static_cast<std::uint32_t>(c - '0'));
    }
    return labels;
}

struct Case {
    const char* name;
    std::vector<std::string> rows;
    Neighbourhood neighbourhood;
    std::int64_t count, cells, sizeSquares, largest;
    std::vector<std::int64_t> largestOfLabel;  // labels 1, 2, ...
};

// Each grid's clusters are counted by hand in its comment.
const Case kCases[] = {
    // One cluster of 1s across the left and right edges (4 cells), a lone 2, a 2-cell 2 pair
    // in column 3, no cluster in the vacant cells.
    {"AcrossTheSideEdges",
     {"1...1", "1.2.1", ".....", "..2..", "..2.."},
     Neighbourhood::Four,
     3,
     7,
     16 + 1 + 4,
     4,
     {4, 2}},
    // The top and bottom rows touch: the 1s of column 0 form one cluster of 3.
    {"AcrossTheTopAndBottom",
     {"1....", ".....", ".....", "1....", "1...."},
     Neighbourhood::Four,
     1,
     3,
     9,
     3,
     {3}},
    // A diagonal: five clusters of one over the side cells, one of five with the corners.
    {"ADiagonalWithSideCells",
     {"1....", ".1...", "..1..", "...1.", "....1"},
     Neighbourhood::Four,
     5,
     5,
     5,
     1,
     {1}},
    {"ADiagonalWithCorners",
     {"1....", ".1...", "..1..", "...1.", "....1"},
     Neighbourhood::Eight,
     1,
     5,
     25,
     5,
     {5}},
    // The corner cells of the torus touch each other diagonally across both edges.
    {"TheFourCornersWithCorners",
     {"2...2", ".....", ".....", ".....", "2...2"},
     Neighbourhood::Eight,
     1,
     4,
     16,
     4,
     {0, 4}},
    // Unlike neighbours never join: a checkerboard of 1 and 2 on a 4-cell side is sixteen
    // clusters over the side cells, and two over the corners.
    {"ACheckerboardWithSideCells",
     {"1212", "2121", "1212", "2121"},
     Neighbourhood::Four,
     16,
     16,
     16,
     1,
     {1, 1}},
    {"ACheckerboardWithCorners",
     {"1212", "2121", "1212", "2121"},
     Neighbourhood::Eight,
     2,
     16,
     128,
     8,
     {8, 8}},
    {"Empty", {"...", "...", "..."}, Neighbourhood::Eight, 0, 0, 0, 0, {0}},
    {"Full", {"333", "333", "333"}, Neighbourhood::Four, 1, 9, 81, 9, {0, 0, 9}},
};

class ClusterCounting : public ::testing::TestWithParam<Case> {};

TEST_P(ClusterCounting, FindsTheClustersWorkedOutByHand) {
    const Case& c = GetParam();
    const auto labels = Grid(c.rows);
    const auto largestLabel = static_cast<std::uint32_t>(c.largestOfLabel.size());
    ClusterCounter counter;
    const auto& summary =
        counter.Count(labels, static_cast<int>(c.rows.size()), c.neighbourhood, largestLabel);
    EXPECT_EQ(summary.count, c.count);
    EXPECT_EQ(summary.cells, c.cells);
    EXPECT_EQ(summary.sizeSquares, c.sizeSquares);
    EXPECT_EQ(summary.largest, c.largest);
    ASSERT_EQ(summary.largestOfLabel.size(), c.largestOfLabel.size() + 1);
    for (std::size_t label = 1; label < summary.largestOfLabel.size(); ++label)
        EXPECT_EQ(summary.largestOfLabel[label], c.largestOfLabel[label - 1]) << "label " << label;
    if (c.cells > 0) {
        EXPECT_DOUBLE_EQ(summary.WeightedMeanSize(),
                         static_cast<double>(c.sizeSquares) / static_cast<double>(c.cells));
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, ClusterCounting, ::testing::ValuesIn(kCases),
                         [](const auto& grid) { return std::string(grid.param.name); });

// The counter keeps its scratch grids: a second count of another grid is that grid's alone.
TEST(ClusterCounter, ACountDependsOnItsGridAlone) {
    ClusterCounter counter;
    const auto first = Grid({"11.", "...", "..2"});
    const auto second = Grid({"1.1", ".1.", "1.1"});
    counter.Count(first, 3, Neighbourhood::Four, 2);
    ClusterCounter fresh;
    EXPECT_EQ(counter.Count(second, 3, Neighbourhood::Four, 2).count,
              fresh.Count(second, 3, Neighbourhood::Four, 2).count);
    EXPECT_EQ(counter.Count(second, 3, Neighbourhood::Four, 2).count, 2);  // the corners join
}

}  // namespace
