#include "run/row_thinning.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Rounds 0 to 7: the run ended at round 7.
const std::string kRows = "0,a\n1,b\n2,c\n3,d\n4,e\n5,f\n6,g\n7,h\n";

struct ThinCase {
    common::RowThinning thinning;
    std::string rows;
    std::string kept;
};

const ThinCase kCases[] = {
    {{1, false}, kRows, kRows},
    {{3, false}, kRows, "0,a\n3,d\n6,g\n7,h\n"},
    {{2, false}, kRows, "0,a\n2,c\n4,e\n6,g\n7,h\n"},
    {{7, false}, kRows, "0,a\n7,h\n"},
    {{100, false}, kRows, "0,a\n7,h\n"},
    {{1, true}, kRows, "7,h\n"},
    {{5, true}, kRows, "7,h\n"},
    {{3, false}, "0,a\n", "0,a\n"},
};

TEST(RowThinning, AWholeRunKeepsEveryNthRowAndTheLast) {
    for (const auto& c : kCases) {
        std::string rows = c.rows;
        common::ThinRunRows(rows, c.thinning);
        EXPECT_EQ(rows, c.kept) << "every " << c.thinning.every << " final "
                                << c.thinning.finalOnly;
    }
}

// A sweep thins a run's rows as values: the rows kept are the ones the text keeps, and rows
// before the run's are left alone.
TEST(RowThinning, ARunsRowsAsValuesKeepWhatTheirTextKeeps) {
    for (const auto& c : kCases) {
        for (const std::size_t earlier : {0, 2}) {
            common::TableRows rows;
            for (std::size_t i = 0; i < earlier; ++i) rows.Integer(5).Text("earlier").EndRow();
            for (std::size_t at = 0; at < c.rows.size();) {
                const std::size_t end = c.rows.find('\n', at);
                rows.AddCsvLine(std::string_view(c.rows).substr(at, end - at));
                at = end + 1;
            }
            common::ThinRunRows(rows, c.thinning, earlier);
            std::string kept;
            rows.AppendCsv(kept);
            std::string before;
            for (std::size_t i = 0; i < earlier; ++i) before += "5,earlier\n";
            EXPECT_EQ(kept, before + c.kept)
                << "every " << c.thinning.every << " final " << c.thinning.finalOnly;
        }
    }
}

TEST(RowThinning, AStreamedTableKeepsTheHeaderAndTheSameRows) {
    for (const auto& c : kCases) {
        std::ostringstream target;
        common::ThinningBuffer buffer(target, c.thinning);
        std::ostream table(&buffer);
        table << "round,x\n";
        // Written in odd pieces, as a table is written a field at a time.
        for (std::size_t at = 0; at < c.rows.size(); at += 3) table << c.rows.substr(at, 3);
        table.flush();
        ASSERT_TRUE(buffer.Finish());
        EXPECT_EQ(target.str(), "round,x\n" + c.kept);
    }
}

// A run's table as the headless run writes it: each row whole, the header first. Keeping every
// row, the table goes to its target as it is, without a buffer in between.
TEST(RowThinning, AThinnedTableWritesTheRowsKeptAndTheLastAtFinish) {
    for (const auto& c : kCases) {
        std::ostringstream target;
        common::ThinnedTable table(target, c.thinning);
        EXPECT_EQ(&table.Stream() == &target, c.thinning.KeepsAll());
        table.Stream() << "round,x" << '\n';
        for (const auto& row :
             {c.rows.substr(0, c.rows.find('\n') + 1), c.rows.substr(c.rows.find('\n') + 1)})
            table.Stream() << row;
        table.Finish();
        EXPECT_EQ(target.str(), "round,x\n" + c.kept);
    }
}

TEST(RowThinning, EveryIsAWholeNumberFromOne) {
    std::string error;
    EXPECT_EQ(common::ReadEvery("25", error)->every, 25u);
    for (const char* bad : {"0", "-1", "2.5", "", "x"}) {
        EXPECT_FALSE(common::ReadEvery(bad, error)) << bad;
        EXPECT_NE(error.find("whole number from 1"), std::string::npos);
    }
}

}  // namespace
