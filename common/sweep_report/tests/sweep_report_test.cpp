#include "sweep_report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using common::experiment::Parameter;

/// A program with two parameters and one measure, enough to be summarised.
class TwoParameters : public common::experiment::Adapter {
  public:
    // The default plot measure depends on this name: for normgrid it is agreement, which is what a
    // plot draws here when no `--plot-measure` is given.
    std::string_view Program() const override { return "normgrid"; }
    const std::vector<Parameter>& Parameters() const override { return parameters_; }
    // The first column, round, is the step within a run and not a measure: the refusal of an
    // unknown measure lists only kept and agreement.
    std::string_view StatsHeader() const override { return "round,kept,agreement"; }
    // No test with this adapter starts a simulation, so there is no runner to make. A test that
    // really sweeps needs ToyAdapter instead.
    std::unique_ptr<common::experiment::Runner> NewRunner() const override { return nullptr; }

  private:
    // The order matters: it is the order of the parameter columns in kSweep and of the pairs in a
    // run's record, where dimsize is read by index 1.
    std::vector<Parameter> parameters_ = {Parameter::Real("pmutation", 0, 1, 0.1),
                                          Parameter::Choice("dimsize", {"2", "4"}, "4")};
};

// Four runs in five rows: two replicates at pmutation 0.1 and two at 0.2. Run 0 has an extra row
// for round 0, with an empty kept and a low agreement, to show that a summary takes a run's last
// row. dimsize is 2 throughout, so it varies nothing and gets no summary column.
const char* const kSweep =
    "run,replicate,seed,pmutation,dimsize,round,kept,agreement\n"
    "0,0,5,0.1,2,0,,0.2\n"
    "0,0,5,0.1,2,1,3,0.5\n"
    "1,1,6,0.1,2,1,1,0.7\n"
    "2,0,7,0.2,2,1,2,0.9\n"
    "3,1,8,0.2,2,1,2,0.8\n";

// Gives each test a directory holding just s.csv, and runs `--summarize` on it with both output
// streams captured.
class Summarize : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("sweep_report_test_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test reads it.
        std::ofstream(Path("s.csv"), std::ios::binary) << kSweep;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        // `command` is the whole command line and `args` only what follows `--summarize`. The
        // record keeps the former, which is why its element 1 is `--summarize`.
        std::vector<std::string> command = {"normgrid", "--summarize"};
        command.insert(command.end(), args.begin(), args.end());
        return common::RunSummarizeCommand(adapter_, args, command, out_, err_);
    }
    fs::path dir_;
    TwoParameters adapter_;
    std::ostringstream out_, err_;
};

TEST_F(Summarize, WritesTheSummaryWithItsRecordAndThePlot) {
    ASSERT_EQ(Run({Path("s.csv"), "--out", Path("sum.csv"), "--plot", Path("p.png")}), 0)
        << err_.str();
    std::ifstream in(Path("sum.csv"));
    std::stringstream text;
    text << in.rdbuf();
    // At pmutation 0.1 the last rows have kept 3 and 1: mean 2, sample deviation sqrt(2) =
    // 1.414214. The 95% interval uses Student's t with one degree of freedom, 12.706205, times
    // 1.414214 / sqrt(2) = 1, so it runs from -10.706205 to 14.706205. At 0.2 both runs kept 2, so
    // the deviation is 0 and the interval shrinks to the mean.
    EXPECT_EQ(text.str(),
              "pmutation,runs,kept_mean,kept_sd,kept_ci_low,kept_ci_high,agreement_mean,"
              "agreement_sd,agreement_ci_low,agreement_ci_high\n"
              "0.1,2,2.000000,1.414214,-10.706205,14.706205,0.600000,0.141421,-0.670620,1.870620\n"
              "0.2,2,2.000000,0.000000,2.000000,2.000000,0.850000,0.070711,0.214690,1.485310\n");
    std::ifstream recordIn(Path("sum.csv.json"));
    const auto record = nlohmann::json::parse(recordIn);
    EXPECT_EQ(record["program"], "normgrid");
    EXPECT_EQ(record["command"][1], "--summarize");
    // Runs are counted, not rows: the file has five data rows but four runs.
    EXPECT_EQ(record["runs"], 4);
    EXPECT_EQ(record["status"], "complete");
    EXPECT_EQ(record["sha256"].get<std::string>().size(), 64u);
    // QImage is null when a file cannot be decoded, so this proves a real picture and not merely
    // that a file exists.
    EXPECT_FALSE(QImage(QString::fromStdString(Path("p.png"))).isNull());
    EXPECT_TRUE(fs::exists(Path("p.png.json")));
    EXPECT_TRUE(err_.str().empty());
}

TEST_F(Summarize, ToStandardOutputWithoutARecord) {
    ASSERT_EQ(Run({Path("s.csv"), "--out", "-"}), 0) << err_.str();
    EXPECT_TRUE(out_.str().starts_with("pmutation,runs,"));
    // The name is relative to the working directory, where a record would land if "-" were taken
    // for a file name.
    EXPECT_FALSE(fs::exists("-.json"));
}

// Each case breaks one rule of the command line, and `says` is the part of the message that tells
// which rule was hit, so a case cannot pass by failing for another reason.
TEST_F(Summarize, BadInputIsOneLineStatus2AndWritesNothing) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } kCases[] = {
        {{"--out", "x.csv"}, "needs the sweep's file"},
        {{"s.csv"}, "needs --out"},
        {{"missing.csv", "--out", "x.csv"}, "cannot read"},
        {{"s.csv", "--out", "x.csv", "--plot", "p.jpg"}, ".png or .svg"},
        {{"s.csv", "--out", "x.csv", "--plot", "p.png", "--plot-measure", "entropy"},
         "the measures are kept, agreement"},
        {{"s.csv", "--out", "x.csv", "--plot-measure", "kept"}, "goes with --plot"},
        {{"s.csv", "--out", "s.csv"}, "not the sweep's"},
        {{"s.csv", "--out", "x.csv", "--out", "y.csv"}, "given twice"},
        {{"s.csv", "--out", "x.csv", "--seed", "1"}, "unknown option --seed"},
        {{"s.csv", "t.csv", "--out", "x.csv"}, "one sweep file"},
    };
    for (const auto& bad : kCases) {
        std::vector<std::string> args;
        // File names in the table are bare because the directory is known only at run time; the
        // ending decides which arguments are turned into paths. A new case with another file
        // ending needs that ending added here.
        for (const auto& arg : bad.args)
            args.push_back(arg.ends_with(".csv") || arg.ends_with(".png") || arg.ends_with(".jpg")
                               ? Path(arg)
                               : arg);
        EXPECT_EQ(Run(args), 2) << bad.says;
        EXPECT_NE(err_.str().find(bad.says), std::string::npos) << err_.str();
        const std::string said = err_.str();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    // One entry means that s.csv is still alone: no refused command left a summary, plot or
    // record.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// The options are fine here and the fault is in the file's content, found only on reading it,
// hence status 1 and not 2. The output must still not be created.
TEST_F(Summarize, AFileThatIsNotThisProgramsSweepFailsWithStatus1) {
    std::ofstream(Path("other.csv")) << "run,replicate,seed,minimum,round,similar\n";
    EXPECT_EQ(Run({Path("other.csv"), "--out", Path("x.csv")}), 1);
    EXPECT_NE(err_.str().find("header"), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(Path("x.csv")));
}

// The options are removed from `args` in place, in both spellings, and what is left keeps its
// order, since the sweep parses the remainder itself.
TEST(SweepReportOptions, AreTakenOutOfTheSweepsArguments) {
    std::vector<std::string> args = {"--vary", "x=1,2", "--summary", "s.csv", "--out", "o.csv",
                                     "--plot=p.svg"};
    std::string error;
    const auto options = common::TakeSweepReportOptions(args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->summary, "s.csv");
    EXPECT_EQ(options->plot, "p.svg");
    EXPECT_EQ(args, (std::vector<std::string>{"--vary", "x=1,2", "--out", "o.csv"}));
    std::vector<std::string> twice = {"--plot", "a.png", "--plot", "b.png"};
    EXPECT_FALSE(common::TakeSweepReportOptions(twice, error));
    EXPECT_EQ(error, "--plot is given twice");
}

}  // namespace

namespace {

// The sweep is a stub that notes its arguments, writes a full data file and returns `status`, so
// the test decides how the sweep ends without running one.
TEST(SweepWithReport, ReportFollowsASuccessfulSweepOnly) {
    const fs::path dir = fs::temp_directory_path() / ("sweep_with_report_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string data = (dir / "s.csv").string();
    const std::string summary = (dir / "sum.csv").string();
    TwoParameters adapter;
    std::ostringstream out, err;
    std::vector<std::string> seen;
    int status = 0;
    const auto sweep = [&](const common::experiment::Adapter&, const std::vector<std::string>& args,
                           std::ostream&) {
        // The arguments are never empty when the stub is called, so an empty `seen` later proves
        // that it was not.
        seen = args;
        std::ofstream(data) << kSweep;
        return status;
    };
    const std::vector<std::string> command = {"normgrid", "--sweep"};
    EXPECT_EQ(common::RunSweepWithReport(adapter, {"--out", data, "--summary", summary}, command,
                                         sweep, out, err),
              0)
        << err.str();
    EXPECT_EQ(seen, (std::vector<std::string>{"--out", data}));
    EXPECT_TRUE(fs::exists(summary));
    EXPECT_TRUE(fs::exists(summary + ".json"));
    // The first call's summary has to go, or the check after the interrupted sweep would find the
    // old file.
    fs::remove(summary);
    // The stub still writes complete data, so only the status can hold the report back; it is also
    // passed on unchanged.
    status = 130;  // interrupted: the file is not the whole sweep
    EXPECT_EQ(common::RunSweepWithReport(adapter, {"--out", data, "--summary", summary}, command,
                                         sweep, out, err),
              130);
    EXPECT_FALSE(fs::exists(summary));
    // A report needs a real file, the whole sweep and a known picture format. Each case breaks one
    // of these and must be refused before the sweep is called, since a long sweep would otherwise
    // run for nothing.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--out", "-", "--summary", summary},
             {"--out", data, "--shard", "0/2", "--summary", summary},
             {"--out", data, "--plot", (dir / "p.gif").string()}}) {
        seen.clear();
        err.str("");
        EXPECT_EQ(common::RunSweepWithReport(adapter, args, command, sweep, out, err), 2);
        EXPECT_TRUE(seen.empty()) << "refused before the sweep runs";
        const std::string said = err.str();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    fs::remove_all(dir);
}

}  // namespace

#include "run_record.h"

namespace {

TEST(RunRecord, EveryParameterWithTheValueGivenOrItsDefault) {
    TwoParameters adapter;
    // The value given is stored in its normal form, 0.50 as 0.5, and dimsize, which is not given,
    // appears with its default 4. `--headless` and `--seed` are not parameters of the adapter and
    // stay out of the list.
    const auto values = common::RunParameters(
        adapter, {"normgrid", "--headless", "--pmutation=0.50", "--seed", "3"});
    EXPECT_EQ(values, (std::vector<std::pair<std::string, std::string>>{{"pmutation", "0.5"},
                                                                        {"dimsize", "4"}}));
    const auto record = common::SingleRunRecord(
        adapter, {"normgrid", "--headless", "--dimsize", "2"}, 3, "2026-12-16T16:00:00Z");
    EXPECT_EQ(record.parameters[1].second, "2");
    EXPECT_EQ(record.seed, 3u);
    EXPECT_FALSE(record.sweep);
    EXPECT_EQ(record.program, "normgrid");
}

}  // namespace

#include "record.h"
#include "sweep.h"
#include "sweep_summary.h"
#include "toy_adapter.h"

namespace {

// Reads in binary so that files can be compared byte for byte. A file that cannot be opened gives
// an empty string, so assert that the command succeeded before comparing.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each run's rows after "run,replicate,seed,shape,noisy,steps,rate,": the step is field 8.
std::vector<std::string> Steps(const std::string& file) {
    std::vector<std::string> steps;
    std::istringstream lines(file);
    std::string line;
    // Skips the header. Each remaining line must have at least eight fields, as index 7 is read,
    // and gives one "run:step" entry: run 2 at step 6 becomes "2:6".
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        const auto fields = common::SplitCsvLine(line);
        steps.push_back(fields[0] + ":" + fields[7]);
    }
    return steps;
}

// Runs the toy program's sweeps through the report wrapper, in a directory that starts empty, so a
// test can check that a refused command wrote nothing.
class ThinnedSweep : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("thinned_sweep_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    int Sweep(std::vector<std::string> more, const std::string& file) {
        // Two values of steps with two replicates make four runs: 0 and 1 have steps 5, 2 and 3
        // have steps 7. `more` goes before `--out`, which also ends the list of files when `more`
        // is a `--merge`.
        std::vector<std::string> args = {"--vary", "steps=5,7", "--replicates", "2",
                                         "--seed", "9",         "--jobs",       "2"};
        args.insert(args.end(), more.begin(), more.end());
        args.insert(args.end(), {"--out", Path(file)});
        std::vector<std::string> command = {"toy", "--sweep"};
        command.insert(command.end(), args.begin(), args.end());
        common::KeepProgramCommand(command);  // what the program's entry keeps of argv
        return Report(args);
    }
    /// `toy --sweep ARGS` as the program's entry runs it, its standard output into `out`.
    int Report(const std::vector<std::string>& args, std::ostream* out = nullptr) {
        err_.str("");
        std::ostringstream dropped;
        return common::RunSweepWithReport(
            toy_, args, {"toy", "--sweep"},
            [&](const common::experiment::Adapter& adapter, const std::vector<std::string>& a,
                std::ostream& sweepOut) {
                // Passes on the adapter it is handed and not toy_: with `--every` or `--final` it
                // is the thinned one, and using toy_ here would bring back the dropped rows.
                return common::experiment::RunSweepCommand(adapter, a, sweepOut, err_);
            },
            out ? *out : dropped, err_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
    common::experiment::testing::ToyAdapter toy_;
    std::ostringstream err_;
};

TEST_F(ThinnedSweep, EveryAndFinalKeepTheirRowsThroughShardsAndMerge) {
    ASSERT_EQ(Sweep({}, "all.csv"), 0) << err_.str();
    ASSERT_EQ(Sweep({"--final"}, "final.csv"), 0) << err_.str();
    ASSERT_EQ(Sweep({"--every", "3"}, "every.csv"), 0) << err_.str();
    // steps=5 runs have steps 0..5, steps=7 runs 0..7 (the toy's rows).
    EXPECT_EQ(Steps(Slurp(Path("final.csv"))),
              (std::vector<std::string>{"0:5", "1:5", "2:7", "3:7"}));
    // `--every 3` keeps the steps divisible by 3 and also the last one: 0, 3, 5 for a run of 5
    // steps and 0, 3, 6, 7 for one of 7.
    EXPECT_EQ(Steps(Slurp(Path("every.csv"))),
              (std::vector<std::string>{"0:0", "0:3", "0:5", "1:0", "1:3", "1:5", "2:0", "2:3",
                                        "2:6", "2:7", "3:0", "3:3", "3:6", "3:7"}));
    std::string error;
    EXPECT_EQ(common::ReadRecord(Path("every.csv.json"), error)->rows, "every 3");
    EXPECT_EQ(common::ReadRecord(Path("all.csv.json"), error)->rows, "all");

    ASSERT_EQ(Sweep({"--every", "3", "--shard", "0/2"}, "s0.csv"), 0) << err_.str();
    ASSERT_EQ(Sweep({"--every=3", "--shard", "1/2"}, "s1.csv"), 0) << err_.str();
    ASSERT_EQ(Sweep({"--every", "3", "--merge", Path("s0.csv"), Path("s1.csv")}, "merged.csv"), 0)
        << err_.str();
    // Sharding must leave no trace: the two halves, two runs each, join to the same bytes as the
    // sweep done in one go.
    EXPECT_EQ(Slurp(Path("merged.csv")), Slurp(Path("every.csv")));
}

TEST_F(ThinnedSweep, BadRowOptionsAreOneLineStatus2) {
    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"--every", "0"}, {"--every", "3", "--final"}, {"--final", "--final"},
             {"--every", "2", "--every", "3"}, {"--final=yes"}}) {
        EXPECT_EQ(Sweep(bad, "bad.csv"), 2);
        const std::string said = err_.str();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    // The options are refused before the output is opened, so not even an empty bad.csv may
    // appear.
    EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace

namespace {

// After a sweep has been written once, resuming or merging it needs only the file names; options
// given again may repeat the recorded sweep but not change it.
TEST_F(ThinnedSweep, ResumeAndMergeTakeTheSweepFromTheRecords) {
    ASSERT_EQ(Sweep({"--every", "2"}, "all.csv"), 0) << err_.str();
    const std::string whole = Slurp(Path("all.csv"));
    // A file cut mid-way, its record saying so: --resume FILE alone finishes it.
    std::ofstream(Path("cut.csv"), std::ios::binary) << whole.substr(0, whole.size() / 2);
    fs::copy_file(Path("all.csv.json"), Path("cut.csv.json"));
    // Unlike the fixture's Sweep, this adds no axes, replicates or seed, so whatever a command
    // lacks has to come from the records.
    const auto sweep = [&](std::vector<std::string> args) {
        common::KeepProgramCommand({"toy", "--sweep"});
        return Report(args);
    };
    const struct {
        std::vector<std::string> args;
        const char* says;
    } kRefused[] = {
        {{"--resume", Path("cut.csv"), "--steps", "3"}, "--steps 3 differs from the sweep's --steps 5,7"},
        {{"--resume", Path("cut.csv"), "--size", "3"}, "--size 3 is not an option"},
        {{"--resume", Path("cut.csv"), "--rate", "0.4"}, "--rate 0.4 differs from the sweep's --rate 0.5"},
        {{"--resume", Path("cut.csv"), "--vary", "steps=5"}, "not an axis"},
        {{"--resume", Path("cut.csv"), "--final"}, "rows, every 2"},
        {{"--resume", Path("cut.csv"), "--out", Path("x.csv")}, "takes no --out"},
        {{"--resume", Path("none.csv")}, "missing"},
    };
    for (const auto& bad : kRefused) {
        EXPECT_EQ(sweep(bad.args), 2) << bad.says;
        EXPECT_NE(err_.str().find(bad.says), std::string::npos) << err_.str();
    }
    // Repeating the recorded options is allowed, and values are compared as numbers: 0.50 matches
    // the recorded 0.5.
    ASSERT_EQ(sweep({"--resume", Path("cut.csv"), "--rate=0.50", "--vary", "steps=5,7"}), 0)
        << err_.str();
    EXPECT_NE(err_.str().find("resuming " + Path("cut.csv") + " at run "), std::string::npos);
    // The last line counts the runs this invocation did, then how far the file is.
    const std::string said = err_.str();
    // The search starts at size - 2 to step over the final newline and find the one before it. For
    // "a\nb\n" it finds index 1, and the result is "b\n".
    const std::string last = said.substr(said.rfind('\n', said.size() - 2) + 1);
    // The 8 is the length of " at run ", so `at` points to the first digit, and stoi stops at the
    // first character after the number.
    const std::size_t at = said.find(" at run ") + 8;
    const int resumedAt = std::stoi(said.substr(at));
    ASSERT_GT(resumedAt, 0) << said;
    // Runs count from 0, so the run resumed at equals the number already finished: resuming at run
    // 3 leaves 4 - 3 = 1 to do, and the message then says "run" and not "runs".
    const int did = 4 - resumedAt;
    EXPECT_TRUE(last.starts_with("toy: " + std::to_string(did) + (did == 1 ? " run" : " runs") +
                                 " in "))
        << last;
    EXPECT_NE(last.find(", 4 of 4 done"), std::string::npos) << last;
    EXPECT_EQ(Slurp(Path("cut.csv")), whole);
    std::string error;
    const auto record = common::ReadRecord(Path("cut.csv.json"), error);
    // The command kept for this call was just `toy --sweep`, without the axis.
    EXPECT_NE(std::find(record->command.begin(), record->command.end(), "steps=5,7"),
              record->command.end())
        << "the resumed file's record keeps the whole sweep";

    ASSERT_EQ(Sweep({"--every", "2", "--shard", "0/2"}, "s0.csv"), 0) << err_.str();
    ASSERT_EQ(Sweep({"--every", "2", "--shard", "1/2"}, "s1.csv"), 0) << err_.str();
    // The files must be given in shard order. The records tell which shard each one is, so a
    // swapped pair is refused instead of being joined with its runs out of order.
    EXPECT_EQ(sweep({"--merge", Path("s1.csv"), Path("s0.csv"), "--out", Path("m.csv")}), 2);
    EXPECT_NE(err_.str().find("s1.csv is shard 1 of 2 but is given as shard 0"),
              std::string::npos)
        << err_.str();
    ASSERT_EQ(sweep({"--merge", Path("s0.csv"), Path("s1.csv"), "--out", Path("m.csv")}), 0)
        << err_.str();
    EXPECT_EQ(Slurp(Path("m.csv")), whole);
}

}  // namespace

namespace {

TEST_F(ThinnedSweep, DryRunPrintsThePlanOfTheShard) {
    std::ostringstream out;
    const int status = Report(
        {"--vary", "steps=5,7", "--vary", "shape=hex,ring", "--replicates", "3", "--shard", "1/4",
         "--every", "2", "--seed", "9", "--dry-run", "--out", Path("plan.csv")},
        &out);
    ASSERT_EQ(status, 0) << err_.str();
    // 12 runs; shard 1 of 4 holds runs 3 to 5, whose first (steps 5, ring) has steps 0..5: rows
    // 0, 2, 4 and 5 with --every 2.
    const std::string plan = out.str();
    for (const char* line : {"  steps: 5, 7 (2 values)\n", "  shape: hex, ring (2 values)\n",
                             "  replicates: 3\n", "  runs in the sweep: 12\n",
                             "  runs in shard 1/4: 3 (runs 3 to 5)\n",
                             "  rows: at most 12 (4 a run, every 2)\n"})
        EXPECT_NE(plan.find(line), std::string::npos) << line << " in\n" << plan;
    EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace

namespace {

using common::experiment::Runner;
using common::experiment::Settings;

/// The toy, noting the steps of every run it is asked to do.
class NotingToy : public common::experiment::testing::ToyAdapter {
  public:
    std::unique_ptr<Runner> NewRunner() const override {
        class Noting : public Runner {
          public:
            Noting(std::unique_ptr<Runner> inner, std::vector<long long>& steps)
                : inner_(std::move(inner)), steps_(steps) {}
            void Run(const Settings& settings, std::uint64_t seed, std::string& rows) override {
                steps_.push_back(settings.Integer("steps"));
                inner_->Run(settings, seed, rows);
            }

          private:
            std::unique_ptr<Runner> inner_;
            std::vector<long long>& steps_;
        };
        return std::make_unique<Noting>(ToyAdapter::NewRunner(), steps);
    }
    mutable std::vector<long long> steps;
};

// A dry run reckons the rows from each run's steps and the rows kept, and measures a row's
// bytes on one run cut to a single step: the model does no run of the sweep's length, and the
// reckoning is the file the sweep then writes.
TEST_F(ThinnedSweep, DryRunSamplesOneStepAndReckonsTheRows) {
    NotingToy toy;
    const auto run = [&](std::vector<std::string> args, std::ostream& out) {
        err_.str("");
        return common::RunSweepWithReport(
            toy, args, {"toy", "--sweep"},
            [&](const common::experiment::Adapter& adapter, const std::vector<std::string>& a,
                std::ostream& sweepOut) {
                return common::experiment::RunSweepCommand(adapter, a, sweepOut, err_);
            },
            out, err_);
    };
    // 3 replicates of steps 400 and of 900: shard 1 of 2 holds runs 3 to 5, all of 900 steps,
    // each keeping steps 0, 100, ..., 900.
    const std::vector<std::string> sweep = {"--vary", "steps=400,900", "--replicates", "3",
                                            "--every", "100", "--shard", "1/2", "--seed", "4",
                                            "--out", Path("s.csv")};
    std::vector<std::string> dry = sweep;
    dry.push_back("--dry-run");
    std::ostringstream plan;
    ASSERT_EQ(run(dry, plan), 0) << err_.str();
    EXPECT_EQ(toy.steps, std::vector<long long>{1}) << plan.str();
    EXPECT_TRUE(fs::is_empty(dir_));
    const std::string said = plan.str();
    for (const char* line : {"  rows: at most 30 (10 a run, every 100)\n",
                             "  size: about ", "from a 1-step sample of run 3;"})
        EXPECT_NE(said.find(line), std::string::npos) << line << " in\n" << said;
    std::istringstream size(said.substr(said.find("  size: about ") + 14));
    double estimate = 0;
    std::string unit;
    size >> estimate >> unit;
    ASSERT_EQ(unit, "kB") << said;

    std::ostringstream dropped;
    ASSERT_EQ(run(sweep, dropped), 0) << err_.str();
    const std::string file = Slurp(Path("s.csv"));
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 31);  // the header and 30 rows
    const double header = static_cast<double>(file.find('\n') + 1);
    const double bytes = static_cast<double>(file.size()) - header;
    EXPECT_NEAR(estimate * 1000, bytes, bytes * 0.1) << said;
}

// A dry run refuses what the sweep would refuse before its first run, in the same line and with
// status 2: what it can tell of --out without opening it (a folder that is missing or no folder,
// --resume of a file that is not a regular file) and the summary's and plot's options.
TEST_F(ThinnedSweep, DryRunRefusesWhatTheSweepWouldRefuse) {
    std::ofstream(Path("plain")) << "x\n";
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    const struct {
        std::vector<std::string> args;
        std::string says;
    } kCases[] = {
        {{"--out", Path("missing/s.csv")}, "cannot create '" + Path("missing/s.csv") +
                                               "': No such file or directory"},
        {{"--out", Path("plain/s.csv")}, "cannot create '" + Path("plain/s.csv") +
                                             "': Not a directory"},
        {{"--resume", "--out", Path("missing/s.csv")}, "cannot continue '" +
                                                           Path("missing/s.csv") + "'"},
        {{"--resume", "--out", Path("fifo")}, "is not a regular file (a FIFO)"},
        {{"--out", Path("s.csv"), "--plot", Path("p.gif")}, "the picture is written as .png"},
        {{"--out", "-", "--summary", Path("sum.csv")}, "read the sweep's file back"},
        {{"--out", Path("s.csv"), "--shard", "0/2", "--summary", Path("sum.csv")},
         "--summary and --plot take the whole sweep"},
    };
    for (const auto& bad : kCases) {
        std::vector<std::string> args = {"--seed", "1", "--dry-run"};
        args.insert(args.end(), bad.args.begin(), bad.args.end());
        std::ostringstream out;
        EXPECT_EQ(Report(args, &out), 2) << bad.says;
        const std::string said = err_.str();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(bad.says), std::string::npos) << said;
        EXPECT_EQ(out.str(), "") << bad.says;
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"fifo", "plain"}));
}

}  // namespace
