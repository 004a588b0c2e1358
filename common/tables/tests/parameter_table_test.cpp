// The readers of a parameter table: the run's options and --help, and the sweep's parameters and
// runs, on a small table with one parameter of each form.

#include "tables/parameter_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/choice_option.h"
#include "tables/table_adapter.h"

namespace {

enum class Form { kOne, kTwo };

struct Choices {
    int rounds = 50;
    Form form = Form::kOne;
    bool fast = false;
    bool pause = true;
    int size = 20;            // no control in the window
    Form shape = Form::kOne;  // no control in the window
    bool settle = false;      // no control in the window
};

constexpr common::NumberParameter<Choices, int, 2> kRounds{
    .option = "rounds",
    .column = "rounds",
    .help = "Rounds to run",
    .field = &Choices::rounds,
    .window = {"Rounds", {{{" 50", "50", 50}, {"100", "100", 100}}}},
    .range = {1, 1000}};
constexpr common::ItemParameter<Choices, Form, 2> kForm{
    .option = "form",
    .column = "form",
    .help = "The form",
    .field = &Choices::form,
    .window = {"Form", {{{"One", "one", Form::kOne}, {"Two", "two", Form::kTwo}}}}};
constexpr common::SwitchParameter<Choices> kFast{
    .option = "fast", .column = "fast", .help = "Fast", .field = &Choices::fast, .caption = "Fast"};
constexpr common::SwitchParameter<Choices> kPause{.option = "no-pause",
                                                  .column = "no_pause",
                                                  .help = "Untick pause",
                                                  .field = &Choices::pause,
                                                  .caption = "pause",
                                                  .optionTicks = false};
constexpr common::NumberParameter<Choices, int, 0> kSize{.option = "size",
                                                         .column = "size",
                                                         .help = "Side of the grid",
                                                         .field = &Choices::size,
                                                         .window = {"", {}},
                                                         .range = {10, 200}};
constexpr common::ParameterTable kTable{kRounds, kForm, kFast, kPause, kSize};
static_assert(kTable.WindowShowsDefaults());

// Parameters the window does not offer: each form once.
constexpr common::ItemParameter<Choices, Form, 2> kShape{
    .option = "shape",
    .column = "shape",
    .help = "The shape",
    .field = &Choices::shape,
    .window = {"Shape", {{{"One", "one", Form::kOne}, {"Two", "two", Form::kTwo}}}},
    .inWindow = false};
constexpr common::SwitchParameter<Choices> kSettle{.option = "settle",
                                                   .column = "settle",
                                                   .help = "Settle",
                                                   .field = &Choices::settle,
                                                   .caption = "settle",
                                                   .inWindow = false};
constexpr common::ParameterTable kHiddenTable{kShape, kSettle, kSize};

struct Parsed {
    std::optional<int> status;
    std::string out, err;
    Choices choices;
};

template <typename Table = decltype(kTable)>
Parsed Parse(std::vector<const char*> args, const Table& table = kTable) {
    args.insert(args.begin(), "toy");
    Parsed parsed;
    common::CommandLine line("toy", "A toy");
    common::AddParameterOptions(line, table, parsed.choices);
    std::ostringstream out, err;
    parsed.status = line.Parse(static_cast<int>(args.size()), args.data(), out, err);
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
}

TEST(ParameterOptions, EachFormSetsItsField) {
    const Parsed parsed = Parse(
        {"--headless", "--rounds", "75", "--form", "two", "--fast", "--no-pause", "--size", "99"});
    ASSERT_FALSE(parsed.status) << parsed.err;
    EXPECT_EQ(parsed.choices.rounds, 75);
    EXPECT_EQ(parsed.choices.form, Form::kTwo);
    EXPECT_TRUE(parsed.choices.fast);
    EXPECT_FALSE(parsed.choices.pause);
    EXPECT_EQ(parsed.choices.size, 99);

    const Parsed none = Parse({});
    ASSERT_FALSE(none.status);
    EXPECT_EQ(none.choices.rounds, 50);
    EXPECT_TRUE(none.choices.pause);
}

TEST(ParameterOptions, HelpShowsEveryDefaultTheSameWay) {
    const Parsed parsed = Parse({"--help"});
    EXPECT_EQ(parsed.status, 0);
    for (const char* text :
         {"Rounds to run; default 50; the window offers 50, 100", "The form; default one",
          "Fast; default off", "Untick pause; default off", "Side of the grid; default 20 ("})
        EXPECT_NE(parsed.out.find(text), std::string::npos) << text << "\n" << parsed.out;
}

// The window takes every value a run takes: between its items, and of the parameters that
// the layout has no control of.
TEST(ParameterOptions, TheWindowTakesEveryValueARunTakes) {
    const Parsed between = Parse({"--rounds", "75", "--size", "30"});
    ASSERT_FALSE(between.status) << between.err;
    EXPECT_EQ(between.choices.rounds, 75);
    EXPECT_EQ(between.choices.size, 30);
    const Parsed hidden = Parse({"--shape", "two", "--settle", "--size", "30"}, kHiddenTable);
    ASSERT_FALSE(hidden.status) << hidden.err;
    EXPECT_EQ(hidden.choices.shape, Form::kTwo);
    EXPECT_TRUE(hidden.choices.settle);
    EXPECT_EQ(hidden.choices.size, 30);
}

std::vector<Choices> swept;

void Record(const Choices& choices, std::uint64_t /*seed*/, common::TableRows& rows) {
    swept.push_back(choices);
    rows.Text("row").EndRow();
}

TEST(TableAdapter, TheSweepsParametersAreTheTables) {
    const common::TableAdapter<Choices> adapter(
        "toy", kTable,
        common::TableSchema(
            {{"round", common::ColumnKind::kInteger}, {"x", common::ColumnKind::kReal}}),
        Record);
    const auto& parameters = adapter.Parameters();
    ASSERT_EQ(parameters.size(), kTable.Size());
    std::string names, initials;
    for (const auto& parameter : parameters) {
        names += parameter.name + " ";
        initials += parameter.initial + " ";
    }
    EXPECT_EQ(names, "rounds form fast no-pause size ");
    EXPECT_EQ(initials, "50 one off off 20 ");
    EXPECT_EQ(parameters[0].Allowed(), "a whole number from 1 to 1000");
    EXPECT_EQ(parameters[1].Allowed(), "one of one, two");

    swept.clear();
    common::TableRows cells;
    const common::experiment::Settings settings(parameters, {"7", "two", "on", "on", "150"});
    adapter.NewRunner()->Run(settings, 1, cells);
    std::string rows;
    cells.AppendCsv(rows);
    ASSERT_EQ(swept.size(), 1u);
    EXPECT_EQ(swept[0].rounds, 7);
    EXPECT_EQ(swept[0].form, Form::kTwo);
    EXPECT_TRUE(swept[0].fast);
    EXPECT_FALSE(swept[0].pause);
    EXPECT_EQ(swept[0].size, 150);
    EXPECT_EQ(rows, "row\n");
}

}  // namespace
