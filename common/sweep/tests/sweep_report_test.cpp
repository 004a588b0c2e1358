#include "sweep/sweep_report.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/csv_line.h"
#include "io/record.h"
#include "sweep/sweep_plan.h"
#include "sweep/sweep_record.h"

namespace {

namespace fs = std::filesystem;
using common::experiment::Parameter;

/// A program with two parameters and one measure, enough to be summarised.
class TwoParameters : public common::experiment::Adapter {
  public:
    std::string_view Program() const override { return "normgrid"; }
    const std::vector<Parameter>& Parameters() const override { return parameters_; }
    common::TableSchema StatsColumns() const override {
        return common::TableSchema({{"round", common::ColumnKind::kInteger},
                                    {"kept", common::ColumnKind::kInteger},
                                    {"agreement", common::ColumnKind::kReal}});
    }
    std::unique_ptr<common::experiment::Runner> NewRunner() const override { return nullptr; }

  private:
    std::vector<Parameter> parameters_ = {Parameter::Real("pmutation", 0, 1, 0.1),
                                          Parameter::Choice("dimsize", {"2", "4"}, "4")};
};

// Each run's stats rows, after the sweep's own columns: a sweep of pmutation 0.1, 0.2 with two
// replicates (runs 0, 1 at 0.1; runs 2, 3 at 0.2), dimsize 2, seed 5.
const std::vector<std::string> kRuns = {"0,,0.2\n1,3,0.5\n", "0,,0.3\n1,1,0.7\n",
                                        "0,,0.1\n1,2,0.9\n", "0,,0.1\n1,2,0.8\n"};

common::experiment::SweepOptions FixtureOptions(const common::experiment::Adapter& adapter) {
    common::experiment::SweepOptions options;
    for (const auto& parameter : adapter.Parameters()) options.values.push_back(parameter.initial);
    options.values[1] = "2";
    options.axes = {{0, {"0.1", "0.2"}}};
    options.replicates = 2;
    options.seed = 5;
    return options;
}

/// The text a sweep writes of `runs` (each run's stats rows), as the plan of FixtureOptions says.
std::string SweepText(const common::experiment::Adapter& adapter,
                      const std::vector<std::string>& runs) {
    const common::experiment::SweepPlan plan(adapter.Parameters(), adapter.StatsHeader(),
                                             FixtureOptions(adapter), 5);
    std::string text = plan.Header();
    for (std::size_t run = 0; run < runs.size(); ++run) {
        std::istringstream rows(runs[run]);
        for (std::string row; std::getline(rows, row);) text += plan.Prefix(run) + row + "\n";
    }
    return text;
}

/// Writes `text` to `path` with the record a finished sweep of FixtureOptions gives it, changed
/// by `edit` (its SHA-256 is the file's).
void WriteSweep(const common::experiment::Adapter& adapter, const std::string& path,
                const std::string& text,
                const std::function<void(common::Record&)>& edit = nullptr) {
    std::ofstream(path, std::ios::binary) << text;
    common::Record record = common::experiment::SweepRecordOf(
        adapter, FixtureOptions(adapter), 5, 4, false, {"2026-12-16T16:00:00Z", true, 4});
    if (edit) edit(record);
    std::string error;
    ASSERT_TRUE(common::WriteRecord(path, record, error)) << error;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Summarize : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("sweep_report_test_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        WriteSweep(adapter_, Path("s.csv"), SweepText(adapter_, kRuns));
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        std::vector<std::string> command = {"normgrid", "--summarize"};
        command.insert(command.end(), args.begin(), args.end());
        return common::RunSummarizeCommand(adapter_, args, command, out_, err_);
    }
    std::size_t Files() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    fs::path dir_;
    TwoParameters adapter_;
    std::ostringstream out_, err_;
};

TEST_F(Summarize, WritesTheSummaryWithItsRecordAndThePlot) {
    ASSERT_EQ(Run({Path("s.csv"), "--out", Path("sum.csv"), "--plot", Path("p.png")}), 0)
        << err_.str();
    EXPECT_EQ(Slurp(Path("sum.csv")),
              "pmutation,runs,kept_mean,kept_sd,kept_ci_low,kept_ci_high,agreement_mean,"
              "agreement_sd,agreement_ci_low,agreement_ci_high\n"
              "0.1,2,2.000000,1.414214,-10.706205,14.706205,0.600000,0.141421,-0.670620,1.870620\n"
              "0.2,2,2.000000,0.000000,2.000000,2.000000,0.850000,0.070711,0.214690,1.485310\n");
    std::ifstream recordIn(Path("sum.csv.json"));
    const auto record = nlohmann::json::parse(recordIn);
    EXPECT_EQ(record["program"], "normgrid");
    EXPECT_EQ(record["command"][1], "--summarize");
    EXPECT_EQ(record["runs"], 4);
    EXPECT_EQ(record["status"], "complete");
    EXPECT_EQ(record["sha256"].get<std::string>().size(), 64u);
    EXPECT_FALSE(QImage(QString::fromStdString(Path("p.png"))).isNull());
    EXPECT_TRUE(fs::exists(Path("p.png.json")));
    EXPECT_TRUE(err_.str().empty());
}

TEST_F(Summarize, ToStandardOutputWithoutARecord) {
    ASSERT_EQ(Run({Path("s.csv"), "--out", "-"}), 0) << err_.str();
    EXPECT_TRUE(out_.str().starts_with("pmutation,runs,"));
    EXPECT_FALSE(fs::exists("-.json"));
}

TEST_F(Summarize, BadInputIsOneLineStatus2AndWritesNothing) {
    std::ofstream(Path("other.csv")) << "x\n";  // a file of someone else's, under its name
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
        {{"s.csv", "--out", "s.csv.json"}, "or its record"},
        {{"s.csv", "--out", "p.png.json", "--plot", "p.png"}, "name the same file"},
        {{"s.csv", "--out", "x.csv", "--out", "y.csv"}, "given twice"},
        {{"s.csv", "--out", "x.csv", "--seed", "1"}, "unknown option --seed"},
        {{"s.csv", "t.csv", "--out", "x.csv"}, "one sweep file"},
        {{"s.csv", "--out", "other.csv"}, "exists; give --overwrite"},
        {{"s.csv", "--out", "x.csv", "--plot", "none/p.png"}, "does not exist"},
    };
    for (const auto& bad : kCases) {
        std::vector<std::string> args;
        for (const auto& arg : bad.args)
            args.push_back(arg.ends_with(".csv") || arg.ends_with(".png") ||
                                   arg.ends_with(".jpg") || arg.ends_with(".json")
                               ? Path(arg)
                               : arg);
        EXPECT_EQ(Run(args), 2) << bad.says;
        EXPECT_NE(err_.str().find(bad.says), std::string::npos) << err_.str();
        const std::string said = err_.str();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_EQ(Files(), 3u) << "s.csv, its record and other.csv";
}

TEST_F(Summarize, AnExistingOutputIsReplacedOnlyWithOverwriteAndNeverASweepsResults) {
    std::ofstream(Path("old.csv")) << "old\n";
    fs::create_symlink(Path("old.csv"), Path("link.csv"));
    for (const char* name : {"old.csv", "link.csv"}) {
        EXPECT_EQ(Run({Path("s.csv"), "--out", Path(name)}), 2) << name;
        EXPECT_NE(err_.str().find("exists; give --overwrite to replace it, or choose another name"),
                  std::string::npos)
            << err_.str();
    }
    EXPECT_EQ(Slurp(Path("old.csv")), "old\n");
    ASSERT_EQ(Run({Path("s.csv"), "--out", Path("old.csv"), "--overwrite"}), 0) << err_.str();
    EXPECT_TRUE(Slurp(Path("old.csv")).starts_with("pmutation,runs,"));
    // Another sweep's results stay, with --overwrite too, and so does their record.
    WriteSweep(adapter_, Path("t.csv"), SweepText(adapter_, kRuns));
    const std::string results = Slurp(Path("t.csv")), record = Slurp(Path("t.csv.json"));
    for (const auto& more : {std::vector<std::string>{}, std::vector<std::string>{"--overwrite"}}) {
        std::vector<std::string> args = {Path("s.csv"), "--out", Path("t.csv")};
        args.insert(args.end(), more.begin(), more.end());
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(err_.str().find("holds a sweep's results"), std::string::npos) << err_.str();
    }
    EXPECT_EQ(Slurp(Path("t.csv")), results);
    EXPECT_EQ(Slurp(Path("t.csv.json")), record);
    // A device is written as it is.
    EXPECT_EQ(Run({Path("s.csv"), "--out", "/dev/null"}), 0) << err_.str();
}

// Files that are not a finished sweep of this program, as its record describes it: each refused
// with one line naming the fault, status 2, and nothing written.
TEST_F(Summarize, AFileIsReadAgainstItsRecordAndRefusedWhereTheyDiffer) {
    const std::string whole = SweepText(adapter_, kRuns);
    const std::size_t lastLine = whole.rfind('\n', whole.size() - 2) + 1;
    const std::size_t lastRun = whole.find("\n3,") + 1;
    std::string edited = whole;
    edited.replace(edited.find(",0.5\n"), 5, ",0.6\n");
    std::vector<std::string> duplicated = kRuns;
    duplicated[1] += duplicated[1];
    std::vector<std::string> nan = kRuns, malformed = kRuns;
    nan[3] = "0,,0.1\n1,2,nan\n";
    malformed[3] = "0,,0.1\n1,2,0.8x\n";
    const auto interrupted = [](common::Record& r) {
        r.complete = false;
        r.runs = 2;
    };
    const auto otherSeed = [](common::Record& r) { r.sweep->seed = 6; };
    const auto otherProgram = [](common::Record& r) { r.program = "sortgrid"; };
    const auto shard = [](common::Record& r) { r.sweep->shard = {{0, 2}}; };
    const auto onePoint = [](common::Record& r) { r.sweep->axes[0].values = {"0.1"}; };
    const auto keepRecord = [](common::Record&) {};
    const struct {
        const char* name;
        std::string text;
        std::function<void(common::Record&)> record;  // nullptr: the file alone, no record
        bool recordOfWhole;  // the record written for the whole file, before it was changed
        const char* says;
    } kCases[] = {
        {"cut mid-line", whole.substr(0, whole.size() - 3), keepRecord, true, "line 9: cut short"},
        {"cut at a line", whole.substr(0, lastLine), keepRecord, true, "SHA-256 differs"},
        {"last run missing", whole.substr(0, lastRun), keepRecord, true,
         "ends after run 2, where the sweep has 4 runs"},
        {"edited", edited, keepRecord, true, "SHA-256 differs"},
        {"interrupted", whole, interrupted, false, "the sweep was interrupted"},
        {"another sweep's record", whole, otherSeed, false, "line 2: run 0's seed is"},
        {"another sweep's axes", whole, onePoint, false, "the sweep has 4 runs, where its axes"},
        {"another program's record", whole, otherProgram, false, "is a sortgrid file"},
        {"a shard", whole, shard, false, "is shard 0 of 2"},
        {"a run twice", SweepText(adapter_, duplicated), keepRecord, false,
         "line 6: run 1 starts again"},
        {"nan", SweepText(adapter_, nan), keepRecord, false,
         "line 9: run 3: 'nan' in agreement is not a finite number"},
        {"malformed", SweepText(adapter_, malformed), keepRecord, false,
         "line 9: run 3: '0.8x' in agreement is not a number"},
        {"no record", whole, nullptr, false, "has no record"},
        {"empty", "", keepRecord, false, "is empty"},
        {"a PNG", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), keepRecord, false,
         "is not a text file"},
        {"another program's file", "run,replicate,seed,minimum,round,similar\n0,0,1,2,0,0.5\n",
         keepRecord, false, "its columns differ from normgrid's"},
        {"not a sweep", "a,b\n1,2\n", keepRecord, false, "not a sweep's file"},
        {"CRLF", whole.substr(0, whole.find('\n')) + "\r\n", keepRecord, false, "CRLF line ends"},
    };
    for (const auto& bad : kCases) {
        const std::string data = Path("bad.csv");
        fs::remove(data);
        fs::remove(data + ".json");
        if (bad.recordOfWhole) {
            WriteSweep(adapter_, data, whole);
            std::ofstream(data, std::ios::binary | std::ios::trunc) << bad.text;
        } else if (bad.record) {
            WriteSweep(adapter_, data, bad.text, bad.record);
        } else {
            std::ofstream(data, std::ios::binary) << bad.text;
        }
        EXPECT_EQ(Run({data, "--out", Path("x.csv"), "--plot", Path("x.png")}), 2) << bad.name;
        const std::string said = err_.str();
        EXPECT_NE(said.find(bad.says), std::string::npos) << bad.name << ": " << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_FALSE(fs::exists(Path("x.csv")) || fs::exists(Path("x.png"))) << bad.name;
    }
    // A directory, and a file that a sweep still writes (under its lock).
    fs::create_directory(Path("dir.csv"));
    EXPECT_EQ(Run({Path("dir.csv"), "--out", "-"}), 2);
    EXPECT_NE(err_.str().find("is a directory"), std::string::npos) << err_.str();
    const int writer = ::open(Path("s.csv").c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Run({Path("s.csv"), "--out", "-"}), 2);
    EXPECT_NE(err_.str().find("is being written by another process"), std::string::npos)
        << err_.str();
    ::close(writer);
    EXPECT_EQ(Run({Path("s.csv"), "--out", "-"}), 0) << err_.str();
}

// A file another build wrote is summarised as it reads (its columns and digest are checked),
// with a line that names the two versions.
TEST_F(Summarize, AnotherVersionIsNamed) {
    WriteSweep(adapter_, Path("old.csv"), SweepText(adapter_, kRuns),
               [](common::Record& r) { r.version = "0.0-old"; });
    ASSERT_EQ(Run({Path("old.csv"), "--out", "-"}), 0) << err_.str();
    EXPECT_NE(err_.str().find("was written by normgrid 0.0-old; this is "), std::string::npos)
        << err_.str();
    const std::string said = err_.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(out_.str().starts_with("pmutation,runs,"));
}

TEST(SweepReportOptions, AreTakenOutOfTheSweepsArguments) {
    std::vector<std::string> args = {"--vary", "x=1,2", "--summary",   "s.csv",
                                     "--out",  "o.csv", "--plot=p.svg"};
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

TEST(SweepWithReport, ReportFollowsASuccessfulSweepOnly) {
    const fs::path dir =
        fs::temp_directory_path() / ("sweep_with_report_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string data = (dir / "s.csv").string();
    const std::string summary = (dir / "sum.csv").string();
    TwoParameters adapter;
    std::ostringstream out, err;
    std::vector<std::string> seen;
    int status = 0;
    const auto sweep = [&](const common::experiment::Adapter&, const std::vector<std::string>& args,
                           std::ostream&) {
        seen = args;
        WriteSweep(adapter, data, SweepText(adapter, kRuns));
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
    fs::remove(summary);
    status = 130;  // interrupted: the file is not the whole sweep
    EXPECT_EQ(common::RunSweepWithReport(adapter, {"--out", data, "--summary", summary}, command,
                                         sweep, out, err),
              130);
    EXPECT_FALSE(fs::exists(summary));
    std::ofstream((dir / "old.csv").string()) << "old\n";
    // Refused before the sweep runs: the report's files and what it could draw.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--out", "-", "--summary", summary},
             {"--out", data, "--shard", "0/2", "--summary", summary},
             {"--out", data, "--plot", (dir / "p.gif").string()},
             {"--out", data, "--summary", "/nonexistent/s.csv"},
             {"--out", data, "--summary", (dir / "old.csv").string()},
             {"--out", data, "--summary", data + ".json"},
             {"--out", data, "--plot", (dir / "p.png").string()},  // nothing varied
             {"--out", data, "--plot", (dir / "p.png").string(), "--dry-run"}}) {
        seen.clear();
        err.str("");
        EXPECT_EQ(common::RunSweepWithReport(adapter, args, command, sweep, out, err), 2)
            << args[3];
        EXPECT_TRUE(seen.empty()) << "refused before the sweep runs: " << args[3];
        EXPECT_FALSE(fs::exists(dir / "p.png") || fs::exists(summary)) << args[3];
        const std::string said = err.str();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    status = 0;
    EXPECT_EQ(common::RunSweepWithReport(
                  adapter, {"--out", data, "--summary", (dir / "old.csv").string(), "--overwrite"},
                  command, sweep, out, err),
              0)
        << err.str();
    EXPECT_TRUE(Slurp((dir / "old.csv").string()).starts_with("pmutation,runs,"));
    fs::remove_all(dir);
}

}  // namespace

#include "run/run_record.h"

namespace {

TEST(RunRecord, EveryParameterWithTheValueGivenOrItsDefault) {
    TwoParameters adapter;
    // normgrid --headless --pmutation=0.50 --seed 3, as its parser gives the options.
    const auto values = common::RunParameters(
        adapter, {{"headless", "", true}, {"pmutation", "0.50"}, {"seed", "3"}});
    EXPECT_EQ(values, (std::vector<std::pair<std::string, std::string>>{{"pmutation", "0.5"},
                                                                        {"dimsize", "4"}}));
    common::cli::Invocation invocation{.mode = common::cli::Mode::kRun,
                                       .command = {"normgrid", "--headless", "--dimsize", "2"},
                                       .given = {{"headless", "", true}, {"dimsize", "2"}}};
    const auto record = common::SingleRunRecord(adapter, invocation, 3, "2026-12-16T16:00:00Z");
    EXPECT_EQ(record.command, invocation.command);
    EXPECT_EQ(record.parameters[1].second, "2");
    EXPECT_EQ(record.seed, 3u);
    EXPECT_FALSE(record.sweep);
    EXPECT_EQ(record.program, "normgrid");
}

}  // namespace

#include "io/record.h"
#include "sweep/sweep.h"
#include "sweep/sweep_summary.h"
#include "sweep/tests/toy_adapter.h"

namespace {

// Each run's rows after "run,replicate,seed,shape,noisy,steps,rate,": the step is field 8.
std::vector<std::string> Steps(const std::string& file) {
    std::vector<std::string> steps;
    std::istringstream lines(file);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        const auto fields = common::SplitCsvLine(line);
        steps.push_back(fields[0] + ":" + fields[7]);
    }
    return steps;
}

class ThinnedSweep : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("thinned_sweep_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    int Sweep(std::vector<std::string> more, const std::string& file) {
        std::vector<std::string> args = {"--vary", "steps=5,7", "--replicates", "2",
                                         "--seed", "9",         "--jobs",       "2"};
        args.insert(args.end(), more.begin(), more.end());
        args.insert(args.end(), {"--out", Path(file)});
        std::vector<std::string> command = {"toy", "--sweep"};
        command.insert(command.end(), args.begin(), args.end());
        common::cli::KeepRecordCommand(command);  // what the program's entry keeps of argv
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
    EXPECT_EQ(Slurp(Path("merged.csv")), Slurp(Path("every.csv")));
}

TEST_F(ThinnedSweep, BadRowOptionsAreOneLineStatus2) {
    for (const auto& bad : std::vector<std::vector<std::string>>{{"--every", "0"},
                                                                 {"--every", "3", "--final"},
                                                                 {"--final", "--final"},
                                                                 {"--every", "2", "--every", "3"},
                                                                 {"--final=yes"}}) {
        EXPECT_EQ(Sweep(bad, "bad.csv"), 2);
        const std::string said = err_.str();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace

namespace {

TEST_F(ThinnedSweep, ResumeAndMergeTakeTheSweepFromTheRecords) {
    ASSERT_EQ(Sweep({"--every", "2"}, "all.csv"), 0) << err_.str();
    const std::string whole = Slurp(Path("all.csv"));
    // A file cut mid-way, its record saying so: --resume FILE alone finishes it.
    std::ofstream(Path("cut.csv"), std::ios::binary) << whole.substr(0, whole.size() / 2);
    fs::copy_file(Path("all.csv.json"), Path("cut.csv.json"));
    const auto sweep = [&](std::vector<std::string> args) {
        common::cli::KeepRecordCommand({"toy", "--sweep"});
        return Report(args);
    };
    const struct {
        std::vector<std::string> args;
        const char* says;
    } kRefused[] = {
        {{"--resume", Path("cut.csv"), "--steps", "3"},
         "--steps 3 differs from the sweep's --steps 5,7"},
        {{"--resume", Path("cut.csv"), "--size", "3"}, "--size 3 is not an option"},
        {{"--resume", Path("cut.csv"), "--rate", "0.4"},
         "--rate 0.4 differs from the sweep's --rate 0.5"},
        {{"--resume", Path("cut.csv"), "--vary", "steps=5"}, "not an axis"},
        {{"--resume", Path("cut.csv"), "--final"}, "rows, every 2"},
        {{"--resume", Path("cut.csv"), "--out", Path("x.csv")}, "takes no --out"},
        {{"--resume", Path("none.csv")}, "missing"},
    };
    for (const auto& bad : kRefused) {
        EXPECT_EQ(sweep(bad.args), 2) << bad.says;
        EXPECT_NE(err_.str().find(bad.says), std::string::npos) << err_.str();
    }
    ASSERT_EQ(sweep({"--resume", Path("cut.csv"), "--rate=0.50", "--vary", "steps=5,7"}), 0)
        << err_.str();
    EXPECT_NE(err_.str().find("resuming " + Path("cut.csv") + " at run "), std::string::npos);
    // The last line counts the runs this invocation did, then how far the file is.
    const std::string said = err_.str();
    const std::string last = said.substr(said.rfind('\n', said.size() - 2) + 1);
    const std::size_t at = said.find(" at run ") + 8;
    const int resumedAt = std::stoi(said.substr(at));
    ASSERT_GT(resumedAt, 0) << said;
    const int did = 4 - resumedAt;
    EXPECT_TRUE(
        last.starts_with("toy: " + std::to_string(did) + (did == 1 ? " run" : " runs") + " in "))
        << last;
    EXPECT_NE(last.find(", 4 of 4 done"), std::string::npos) << last;
    EXPECT_EQ(Slurp(Path("cut.csv")), whole);
    std::string error;
    const auto record = common::ReadRecord(Path("cut.csv.json"), error);
    EXPECT_NE(std::find(record->command.begin(), record->command.end(), "steps=5,7"),
              record->command.end())
        << "the resumed file's record keeps the whole sweep";

    ASSERT_EQ(Sweep({"--every", "2", "--shard", "0/2"}, "s0.csv"), 0) << err_.str();
    ASSERT_EQ(Sweep({"--every", "2", "--shard", "1/2"}, "s1.csv"), 0) << err_.str();
    EXPECT_EQ(sweep({"--merge", Path("s1.csv"), Path("s0.csv"), "--out", Path("m.csv")}), 2);
    EXPECT_NE(err_.str().find("s1.csv is shard 1 of 2 but is given as shard 0"), std::string::npos)
        << err_.str();
    ASSERT_EQ(sweep({"--merge", Path("s0.csv"), Path("s1.csv"), "--out", Path("m.csv")}), 0)
        << err_.str();
    EXPECT_EQ(Slurp(Path("m.csv")), whole);
}

}  // namespace

namespace {

TEST_F(ThinnedSweep, DryRunPrintsThePlanOfTheShard) {
    std::ostringstream out;
    const int status =
        Report({"--vary", "steps=5,7", "--vary", "shape=hex,ring", "--replicates", "3", "--shard",
                "1/4", "--every", "2", "--seed", "9", "--dry-run", "--out", Path("plan.csv")},
               &out);
    ASSERT_EQ(status, 0) << err_.str();
    // 12 runs; shard 1 of 4 holds runs 3 to 5, whose first (steps 5, ring) has steps 0..5: rows
    // 0, 2, 4 and 5 with --every 2.
    const std::string plan = out.str();
    for (const char* line :
         {"  steps: 5, 7 (2 values)\n", "  shape: hex, ring (2 values)\n", "  replicates: 3\n",
          "  runs in the sweep: 12\n", "  runs in shard 1/4: 3 (runs 3 to 5)\n",
          "  rows: at most 12 (4 a run, every 2)\n"})
        EXPECT_NE(plan.find(line), std::string::npos) << line << " in\n" << plan;
    EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace

namespace {

// A plot shows one varied parameter along its axis and a curve per value of a second: a third
// would mix into the curves, so it is refused before the sweep runs, and in --summarize before
// anything is written.
TEST_F(ThinnedSweep, APlotOfThreeVariedParametersIsRefused) {
    const std::vector<std::string> three = {"--vary", "shape=hex,ring", "--vary", "noisy=off,on",
                                            "--vary", "steps=2,3",      "--seed", "1"};
    std::vector<std::string> args = three;
    args.insert(args.end(),
                {"--plot", Path("p.png"), "--plot-measure", "value", "--out", Path("s.csv")});
    EXPECT_EQ(Report(args), 2);
    EXPECT_NE(err_.str().find("the sweep varies 3 (shape, noisy, steps)"), std::string::npos)
        << err_.str();
    EXPECT_TRUE(fs::is_empty(dir_)) << "no run, no file";

    args = three;
    args.insert(args.end(), {"--out", Path("s.csv")});
    ASSERT_EQ(Report(args), 0) << err_.str();
    std::ostringstream out, err;
    EXPECT_EQ(common::RunSummarizeCommand(
                  toy_, {Path("s.csv"), "--plot", Path("p.png"), "--plot-measure", "value"},
                  {"toy", "--summarize"}, out, err),
              2);
    EXPECT_NE(err.str().find("varies 3"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(Path("p.png")));
}

// A sweep's --out that exists is refused before anything runs unless --overwrite replaces it
// (or --resume continues it, not both).
TEST_F(ThinnedSweep, AnExistingOutIsReplacedOnlyWithOverwrite) {
    ASSERT_EQ(Sweep({}, "fresh.csv"), 0) << err_.str();
    std::ofstream(Path("old.csv")) << "old results\n";
    EXPECT_EQ(Sweep({}, "old.csv"), 2);
    EXPECT_NE(err_.str().find("exists; continue it with --resume, replace it with --overwrite"),
              std::string::npos)
        << err_.str();
    EXPECT_EQ(Slurp(Path("old.csv")), "old results\n");
    EXPECT_EQ(Sweep({"--overwrite", "--resume"}, "old.csv"), 2);
    EXPECT_NE(err_.str().find("give one of them"), std::string::npos) << err_.str();
    ASSERT_EQ(Sweep({"--overwrite"}, "old.csv"), 0) << err_.str();
    EXPECT_EQ(Slurp(Path("old.csv")), Slurp(Path("fresh.csv")));
    std::string error;
    const auto record = common::ReadRecord(Path("old.csv.json"), error);
    ASSERT_TRUE(record) << error;
    EXPECT_TRUE(record->complete);
}

}  // namespace

#include "sweep/sweep_check.h"

namespace {

// What sweeps, shards and merges write, with each of the row policies, reads back whole against
// its record; a shard only when shards are asked for.
TEST_F(ThinnedSweep, SweepsOfEveryRowPolicyReadBackAgainstTheirRecords) {
    using common::experiment::CheckFinishedSweep;
    using common::experiment::ReadFinishedSweep;
    const auto runsRead = [&](const std::string& file, bool shards) -> std::string {
        std::string error;
        const auto sweep = CheckFinishedSweep(toy_, Path(file), error, shards);
        if (!sweep) return error;
        std::vector<std::uint64_t> runs;
        error = ReadFinishedSweep(toy_, Path(file), *sweep,
                                  [&](std::uint64_t run, const std::vector<std::string>& fields) {
                                      EXPECT_EQ(fields[0], std::to_string(run));
                                      runs.push_back(run);
                                      return std::string();
                                  });
        if (!error.empty()) return error;
        std::string text;
        for (const auto run : runs) text += std::to_string(run) + " ";
        return text;
    };
    for (const auto& rows :
         std::vector<std::vector<std::string>>{{}, {"--every", "3"}, {"--final"}}) {
        ASSERT_EQ(Sweep(rows, "all.csv"), 0) << err_.str();
        EXPECT_EQ(runsRead("all.csv", false), "0 1 2 3 ");
        std::vector<std::string> shard = rows;
        shard.insert(shard.end(), {"--shard", "1/2"});
        ASSERT_EQ(Sweep(shard, "s1.csv"), 0) << err_.str();
        EXPECT_NE(runsRead("s1.csv", false).find("is shard 1 of 2"), std::string::npos);
        EXPECT_EQ(runsRead("s1.csv", true), "2 3 ");
        for (const char* file : {"all.csv", "all.csv.json", "s1.csv", "s1.csv.json"})
            fs::remove(Path(file));
    }
}

// The sweep of ThinnedSweep with every second step, whole and in two shards, and files made of
// it, each with the record of the file it comes from.
class RecordForms : public ThinnedSweep {
  protected:
    void SetUp() override {
        ThinnedSweep::SetUp();
        ASSERT_EQ(Sweep({"--every", "2"}, "whole.csv"), 0) << err_.str();
        ASSERT_EQ(Sweep({"--every", "2", "--shard", "0/2"}, "s0.csv"), 0) << err_.str();
        ASSERT_EQ(Sweep({"--every", "2", "--shard", "1/2"}, "s1.csv"), 0) << err_.str();
        whole_ = Slurp(Path("whole.csv"));
        std::ofstream(Path("list"), std::ios::binary) << Path("s0.csv") << '\n'
                                                      << Path("s1.csv") << '\n';
    }
    /// `text` as FILE with the whole sweep's record beside it.
    std::string Make(const std::string& name, const std::string& text) {
        std::ofstream(Path(name), std::ios::binary) << text;
        fs::copy_file(Path("whole.csv.json"), Path(name + ".json"),
                      fs::copy_options::overwrite_existing);
        return Path(name);
    }
    /// The arguments with each "@NAME" made Path(NAME).
    std::vector<std::string> Paths(std::vector<std::string> args) const {
        for (auto& arg : args)
            if (arg.starts_with("@")) arg = Path(arg.substr(1));
        return args;
    }
    int Invoke(const std::vector<std::string>& args) {
        common::cli::KeepRecordCommand({"toy", "--sweep"});
        return Report(Paths(args));
    }
    std::string whole_;
};

// Every form of --resume and --merge reads the sweep from the records, --every included: none
// needs the sweep's options, and options given without --every still keep its rows.
TEST_F(RecordForms, TakeTheWholeSweepFromTheRecords) {
    const std::vector<std::string> sweep = {"--vary", "steps=5,7", "--replicates",
                                            "2",      "--seed",    "9"};
    const std::size_t half = whole_.find("\n2,") + 1;  // runs 0 and 1
    const struct {
        std::vector<std::string> args;
        bool resume;
    } kForms[] = {
        {{"--resume", "@cut.csv"}, true},
        {{"--resume", "--out", "@cut.csv"}, true},
        {{"--resume", "--out", "@cut.csv", "--jobs", "1"}, true},
        {{"--merge", "@s0.csv", "@s1.csv", "--out", "@m.csv"}, false},
        {{"--merge", "--shard-list", "@list", "--out", "@m.csv"}, false},
        {{"--seed", "9", "--merge", "--shard-list", "@list", "--out", "@m.csv"}, false},
    };
    for (const auto& form : kForms) {
        for (const bool withOptions : {false, true}) {
            fs::remove(Path("m.csv"));
            const std::string cut = Make("cut.csv", whole_.substr(0, half));
            std::vector<std::string> args = form.args;
            if (withOptions) args.insert(args.begin(), sweep.begin(), sweep.end());
            if (withOptions && args[6] == "--seed") args.erase(args.begin() + 6, args.begin() + 8);
            ASSERT_EQ(Invoke(args), 0) << args[0] << " " << args[1] << ": " << err_.str();
            const std::string made = form.resume ? cut : Path("m.csv");
            EXPECT_EQ(Slurp(made), whole_) << args[0] << " " << args[1];
            std::string error;
            const auto record = common::ReadRecord(made + ".json", error);
            ASSERT_TRUE(record) << error;
            EXPECT_EQ(record->rows, "every 2");
            EXPECT_TRUE(record->complete);
        }
    }
}

// What contradicts a record, and a file that is not what its record says, is one line and
// status 2, said before anything is done: no "resuming", nothing written or changed.
TEST_F(RecordForms, ContradictionsAndDamageAreOneLineBeforeAnything) {
    const std::size_t lastLine = whole_.rfind('\n', whole_.size() - 2) + 1;
    const std::string head = whole_.substr(0, lastLine);
    const std::string lastRest = whole_.substr(whole_.find(',', lastLine));
    Make("letters.csv", head + "x" + lastRest);
    Make("huge.csv", head + "99999999999999999999999" + lastRest);
    Make("beyond.csv", head + "5" + lastRest);
    std::string crlf;
    for (const char c : head) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Make("crlf.csv", crlf);
    std::ofstream(Path("bare.csv"), std::ios::binary) << whole_;
    const struct {
        std::vector<std::string> args;
        const char* says;
    } kRefused[] = {
        {{"--merge", "@s0.csv", "@s1.csv", "--out", "@m.csv", "--every", "3"},
         "--every 3 differs from the sweep's rows, every 2"},
        {{"--merge", "--shard-list", "@list", "--seed", "10", "--out", "@m.csv"},
         "--seed 10 differs from the sweep's --seed 9"},
        {{"--merge", "@s0.csv", "@whole.csv", "--out", "@m.csv"}, "not the shards of one sweep"},
        {{"--resume", "--out", "@letters.csv", "--final"}, "differs from the sweep's rows"},
        {{"--resume", "@letters.csv"}, "holds another sweep (line"},
        {{"--resume", "@huge.csv"}, "holds another sweep (line"},
        {{"--resume", "@beyond.csv"}, "holds another sweep (line"},
        {{"--resume", "@crlf.csv"}, "CRLF line ends"},
        {{"--resume", "--out", "@bare.csv"}, "which is missing; give the sweep's options"},
        {{"--merge", "@bare.csv", "--out", "@m.csv"}, "none of the files given has one"},
    };
    for (const auto& bad : kRefused) {
        std::map<std::string, std::string> before;
        for (const auto& entry : fs::directory_iterator(dir_))
            before[entry.path().string()] = Slurp(entry.path().string());
        EXPECT_EQ(Invoke(bad.args), 2) << bad.says;
        const std::string said = err_.str();
        EXPECT_NE(said.find(bad.says), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(said.find("resuming"), std::string::npos) << said;
        std::map<std::string, std::string> after;
        for (const auto& entry : fs::directory_iterator(dir_))
            after[entry.path().string()] = Slurp(entry.path().string());
        EXPECT_EQ(after, before) << bad.says;
    }
    // A file that another process writes (its lock held) is refused as such, not resumed first.
    const std::string locked = Make("locked.csv", head);
    const int held = ::open(locked.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Invoke({"--resume", locked}), 2);
    ::close(held);
    EXPECT_EQ(err_.str(), "toy: '" + locked + "' is being written by another process\n");
    EXPECT_EQ(Slurp(locked), head);
}

}  // namespace

namespace {

using common::experiment::Runner;
using common::experiment::Settings;

/// The toy, noting the steps of every run it is asked to do (a sweep's runners run on threads of
/// their own, so the note is taken under a lock).
class NotingToy : public common::experiment::testing::ToyAdapter {
  public:
    std::unique_ptr<Runner> NewRunner() const override {
        class Noting : public Runner {
          public:
            Noting(std::unique_ptr<Runner> inner, std::vector<long long>& steps, std::mutex& lock)
                : inner_(std::move(inner)), steps_(steps), lock_(lock) {}
            void Run(const Settings& settings, std::uint64_t seed,
                     common::TableRows& rows) override {
                {
                    const std::lock_guard<std::mutex> noting(lock_);
                    steps_.push_back(settings.Integer("steps"));
                }
                inner_->Run(settings, seed, rows);
            }

          private:
            std::unique_ptr<Runner> inner_;
            std::vector<long long>& steps_;
            std::mutex& lock_;
        };
        return std::make_unique<Noting>(ToyAdapter::NewRunner(), steps, lock);
    }
    mutable std::vector<long long> steps;
    mutable std::mutex lock;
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
    const std::vector<std::string> sweep = {
        "--vary",  "steps=400,900", "--replicates", "3", "--every", "100",
        "--shard", "1/2",           "--seed",       "4", "--out",   Path("s.csv")};
    std::vector<std::string> dry = sweep;
    dry.push_back("--dry-run");
    std::ostringstream plan;
    ASSERT_EQ(run(dry, plan), 0) << err_.str();
    EXPECT_EQ(toy.steps, std::vector<long long>{1}) << plan.str();
    EXPECT_TRUE(fs::is_empty(dir_));
    const std::string said = plan.str();
    for (const char* line : {"  rows: at most 30 (10 a run, every 100)\n", "  size: about ",
                             "from a 1-step sample of run 3;"})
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
        {{"--out", Path("missing/s.csv")},
         "cannot create '" + Path("missing/s.csv") + "': No such file or directory"},
        {{"--out", Path("plain/s.csv")},
         "cannot create '" + Path("plain/s.csv") + "': Not a directory"},
        {{"--resume", "--out", Path("missing/s.csv")},
         "cannot continue '" + Path("missing/s.csv") + "'"},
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
