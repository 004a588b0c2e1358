// The programs' --stats and --picture as a user meets them: the files of a seeded run, their
// agreement with the run log, and the answers to paths that cannot be written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a finished command left behind. The status stays -1 when the command could not be started
// or did not exit normally.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Puts a text in single quotes for the shell. A quote inside cannot be escaped there, so it closes
// the string, adds an escaped quote and opens the string again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted(1, '\'');
    for (const char c : text) {
        if (c == '\'') {
            quoted.append("'\\''");
        } else {
            quoted.push_back(c);
        }
    }
    quoted.push_back('\'');
    return quoted;
}

// Reads the bytes unchanged, line ends included. A file that cannot be opened reads as empty text.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits at each separator. An empty text gives no parts, not one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    // getline reports no empty part after a final separator. For a comma that part is a real empty
    // field, so "a,b," must give three. A final newline only ends the last line and adds none.
    if (!text.empty() && text.back() == separator && separator == ',') parts.emplace_back();
    return parts;
}

/// A folder of the test's own, removed afterwards.
class RunOutputs : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process number keeps test programs that run at the same time apart, and the names of
        // suite and test do so within one program.
        std::string name = std::string("run_outputs_") + std::to_string(::getpid()) + "_" +
                           test->test_suite_name() + "_" + test->name();
        // Names of parameterised tests contain slashes, which would turn into nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        folder = std::filesystem::path(::testing::TempDir()) / name;
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs the program through the shell with each argument quoted. Standard output comes back
    // through the pipe and standard error through a file, which keeps the two apart.
    Result Run(const std::string& program, const std::vector<std::string>& args) const {
        const auto errPath = folder / "stderr";
        // Without the display variables a run that needs a screen would fail here. LC_ALL=C fixes
        // the locale, so numbers are written with a point.
        std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C ";
        command.append(Quote(program));
        for (const auto& arg : args) command.append(" ").append(Quote(arg));
        command.append(" 2>").append(Quote(errPath.string()));
        Result result;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return result;
        char buffer[4096];
        // Reads up to the end of the output before pclose, so a long log cannot leave the program
        // blocked on a full pipe.
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            result.out.append(buffer, n);
        const int raw = pclose(pipe);
        // pclose gives a wait status, not an exit status, and it has to be decoded. The error file
        // is read after it, when the program has finished writing.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.err = ReadFile(errPath);
        return result;
    }

    /// Runs `program` with `args` and the two outputs in the folder; checks that it succeeds
    /// and prints the same log as without them; returns the table's rows, header first.
    std::vector<std::vector<std::string>> RunWithOutputs(const std::string& program,
                                                         std::vector<std::string> args,
                                                         std::string* log = nullptr) {
        const Result plain = Run(program, args);
        // --overwrite: walkflow's plain run has written its trajectory already.
        args.insert(args.end(), {"--stats", (folder / "s.csv").string(), "--picture",
                                 (folder / "s.png").string(), "--overwrite"});
        const Result result = Run(program, args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, plain.out) << "the log changed";
        if (log != nullptr) *log = result.out;
        std::vector<std::vector<std::string>> rows;
        for (const auto& line : Split(ReadFile(folder / "s.csv"), '\n'))
            rows.push_back(Split(line, ','));
        return rows;
    }

    // A file that is absent or is no PNG gives a null image of size 0 by 0, which fails the
    // callers' size checks.
    QImage Picture() const { return QImage((folder / "s.png").string().c_str(), "PNG"); }

    std::filesystem::path folder;
};

using Rows = std::vector<std::vector<std::string>>;

/// Checks the header and that every row has its fields and counts up from 0.
void ExpectTable(const Rows& rows, const std::string& header, std::size_t dataRows) {
    // One row more than the data, for the header.
    ASSERT_EQ(rows.size(), dataRows + 1);
    std::string first;
    for (const auto& field : rows[0]) first += (first.empty() ? "" : ",") + field;
    EXPECT_EQ(first, header);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // Stops at a row of the wrong length, but it only leaves this function. The calling test
        // goes on with the same rows.
        ASSERT_EQ(rows[i].size(), rows[0].size()) << "row " << i;
        // Row 1 is the state before the first round and is numbered 0, so a row's number is one
        // less than its position.
        EXPECT_EQ(rows[i][0], std::to_string(i - 1));
    }
}

TEST_F(RunOutputs, NormgridTableAgreesWithTheRoundLines) {
    std::string log;
    const Rows rows = RunWithOutputs(
        NORMGRID_PROGRAM,
        {"--headless", "--seed", "3", "--dimsize", "4", "--mutation", "--punishment"}, &log);
    // No --rounds is given, so this also fixes the default of 50: rounds 0 to 50 make 51 rows.
    ExpectTable(rows, "round,kept,entropy,strategies,top_share,agreement", 51);
    // The set-up line "0 : entropy", then per round "round : kept  entropy".
    std::map<int, std::pair<std::string, double>> lines;
    for (const auto& line : Split(log, '\n')) {
        int round = 0;
        // %15s writes at most 15 characters and the closing zero, which just fits.
        char kept[16] = "";
        double entropy = 0.0;
        // The set-up line yields only two values here, since the entropy is taken as the text and
        // no number follows it. It then falls through to the second pattern.
        if (std::sscanf(line.c_str(), "%d : %15s  %lf", &round, kept, &entropy) == 3) {
            // Keyed by round, so the lines may be mixed with others in the log. A round logged
            // twice would count once.
            lines[round] = {kept, entropy};
        } else if (std::sscanf(line.c_str(), "0 : %lf", &entropy) == 1 && line.size() == 10) {
            // "0 : " takes four characters, and the length of 10 leaves six for the entropy, such
            // as 1.2345. The length keeps other lines with the same beginning out.
            lines[0] = {"", entropy};
        }
    }
    ASSERT_EQ(lines.size(), 51u) << log;
    for (int round = 0; round <= 50; ++round) {
        const auto& row = rows[static_cast<std::size_t>(round) + 1];
        EXPECT_EQ(row[1], lines[round].first) << "round " << round;
        // The log rounds to four decimals, an error of up to 0.00005, and the table to six, up to
        // 0.0000005. Together that is 0.0000505, just inside the tolerance.
        EXPECT_NEAR(std::stod(row[2]), lines[round].second, 0.000051) << "round " << round;
        // The point and six decimals make seven characters.
        EXPECT_EQ(row[2].size() - row[2].find('.'), 7u) << row[2];
        const int strategies = std::stoi(row[3]);
        EXPECT_GE(strategies, 1);
        EXPECT_LE(strategies, 16);
        EXPECT_GE(std::stod(row[5]), 0.0);
        EXPECT_LE(std::stod(row[5]), 1.0);
    }
    const QImage picture = Picture();
    EXPECT_EQ(picture.size(), QSize(400, 400));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 0));  // a cell's outline is black
}

TEST_F(RunOutputs, SortgridTableAgreesWithTheRoundLinesAndSegregates) {
    std::string log;
    const Rows rows = RunWithOutputs(
        SORTGRID_PROGRAM,
        {"--headless", "--seed", "1", "--minimum", "0.5", "--lifetime", "--rounds", "200"}, &log);
    ExpectTable(rows, "round,movers,moved,similar,content", 201);
    const auto lines = Split(log, '\n');
    // A line for each of the 200 rounds and one closing line.
    ASSERT_EQ(lines.size(), 201u);
    // Nobody has moved before the first round, so these fields are empty rather than 0.
    EXPECT_EQ(rows[1][1], "");
    EXPECT_EQ(rows[1][2], "");
    for (std::size_t round = 1; round <= 200; ++round) {
        EXPECT_EQ(lines[round - 1], std::to_string(round) + " : " + rows[round + 1][1]);
        // The residents that moved are counted among the movers, so they can equal but not exceed
        // them.
        EXPECT_LE(std::stoi(rows[round + 1][2]), std::stoi(rows[round + 1][1]));
    }
    // With two groups of equal size placed at random, about half of a resident's neighbours are
    // like it.
    EXPECT_NEAR(std::stod(rows[1][3]), 0.5, 0.05);  // placed at random
    EXPECT_GT(std::stod(rows[201][3]), 0.7);        // segregated
    EXPECT_EQ(Picture().size(), QSize(400, 400));
}

TEST_F(RunOutputs, WalkflowOutCountsAgreeWithTheTrajectory) {
    // The helper runs the program twice with these arguments, and the file left is that of the
    // second run, which also wrote the table. The seed makes both the same.
    const auto trajectory = folder / "t.csv";
    const Rows rows = RunWithOutputs(
        WALKFLOW_PROGRAM, {"--headless", "--seed", "5", "--steps", "100", "--crowd-size", "50",
                           "--trajectory", trajectory.string()});
    ExpectTable(rows, "step,out1,out2,moving,mean_step,lane_order", 101);
    // In One Shot the walkers that have passed their far end are those finished.
    std::map<int, std::array<int, 2>> finished;
    bool header = true;
    for (const auto& line : Split(ReadFile(trajectory), '\n')) {
        // exchange returns the old value and clears the flag, so exactly the first line is
        // skipped.
        if (std::exchange(header, false)) continue;
        const auto fields = Split(line, ',');
        // Adds 1 for a finished walker and 0 for others. Adding 0 still creates the step's entry,
        // so steps at which nobody has finished are counted in the 101 below.
        finished[std::stoi(fields[0])][static_cast<std::size_t>(std::stoi(fields[1]) - 1)] +=
            fields[5] == "1";
    }
    ASSERT_EQ(finished.size(), 101u);
    for (int step = 0; step <= 100; ++step) {
        const auto& row = rows[static_cast<std::size_t>(step) + 1];
        EXPECT_EQ(row[1], std::to_string(finished[step][0])) << "step " << step;
        EXPECT_EQ(row[2], std::to_string(finished[step][1])) << "step " << step;
    }
    // Step 0 has no step before it, so there is no movement to report and the fields are empty.
    EXPECT_EQ(rows[1][3], "");
    EXPECT_EQ(rows[1][4], "");
    // Row 101 is step 100. Somebody must have finished by then, or the comparison above would have
    // matched nothing but zeros.
    EXPECT_GT(std::stoi(rows[101][1]), 0);
    EXPECT_EQ(Picture().size(), QSize(400, 500));
}

// One program, one output option and one way for it to fail. Writing to /dev/full opens normally,
// and then the writes fail as on a full disk.
struct Failure {
    const char* program;
    const char* option;  // --stats or --picture
    bool missingFolder;  // true: the path cannot be opened; false: /dev/full

    friend void PrintTo(const Failure& f, std::ostream* os) {
        *os << f.program << ' ' << f.option
            << (f.missingFolder ? " (cannot open)" : " (disk full)");
    }
};

// Combines the folder and Run of RunOutputs with a Failure as the parameter.
class RunOutputFailures : public RunOutputs, public ::testing::WithParamInterface<Failure> {};

// A path that cannot be opened stops the program before the run; a write that fails is
// reported after the complete run log.
TEST_P(RunOutputFailures, OneLineAndTheStatus) {
    const Failure& f = GetParam();
    // /dev/full does not exist on every system, and without it that half of the cases cannot be
    // set up.
    if (!f.missingFolder && !std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // The folder "missing" is never made, so nothing can be opened below it.
    const std::string path = f.missingFolder ? (folder / "missing" / "out").string() : "/dev/full";
    const Result plain = Run(f.program, {"--headless", "--seed", "2"});
    const Result result = Run(f.program, {"--headless", "--seed", "2", f.option, path});
    EXPECT_EQ(result.status, f.missingFolder ? 2 : 1);
    EXPECT_EQ(Split(result.err, '\n').size(), 1u) << result.err;
    EXPECT_NE(result.err.find(path), std::string::npos) << result.err;
    // A path refused early leaves no log at all, while a failed write must not cut the log short.
    // The plain run with the same seed supplies the expected text.
    EXPECT_EQ(result.out, f.missingFolder ? "" : plain.out);
}

INSTANTIATE_TEST_SUITE_P(Programs, RunOutputFailures,
                         ::testing::Values(Failure{NORMGRID_PROGRAM, "--stats", true},
                                           Failure{NORMGRID_PROGRAM, "--picture", false},
                                           Failure{SORTGRID_PROGRAM, "--picture", true},
                                           Failure{SORTGRID_PROGRAM, "--stats", false},
                                           Failure{WALKFLOW_PROGRAM, "--stats", true},
                                           Failure{WALKFLOW_PROGRAM, "--picture", false},
                                           Failure{WALKFLOW_PROGRAM, "--stats", false}),
                         [](const auto& param) {
                             // Adding 2 to the option skips its dashes, which are not allowed in a
                             // test's name. The result reads like normgrid_stats_cannot_open.
                             const Failure& f = param.param;
                             return std::filesystem::path(f.program).filename().string() + "_" +
                                    (f.option + 2) +
                                    (f.missingFolder ? "_cannot_open" : "_disk_full");
                         });

/// Runs a shell command line in the folder; its exit status.
/// `before` is run by the shell first (such as `ulimit -f 1; `).
int Shell(const std::filesystem::path& folder, const std::string& line,
          const std::string& before = "") {
    // The line goes to the shell as it stands, so that redirections work, and callers quote the
    // program themselves. `before` runs in the same shell, so a limit set there passes on to the
    // program, and it must end with its own separator. If cd fails, what follows && is not run.
    const std::string command = "cd " + Quote(folder.string()) + " && " + before +
                                "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C " +
                                line;
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// With standard output or error closed, the run's messages and log do not land in the files it
// opens: the table is the same as with both open.
TEST_F(RunOutputs, ClosedStandardStreamsStayOutOfTheFiles) {
    for (const char* program : {NORMGRID_PROGRAM, SORTGRID_PROGRAM, WALKFLOW_PROGRAM}) {
        const std::string run = Quote(program) + " --headless --seed 1 --overwrite --stats ";
        ASSERT_EQ(Shell(folder, run + "open.csv >/dev/null 2>&1"), 0);
        for (const char* closing : {">&-", "2>&-", ">&- 2>&-"}) {
            EXPECT_EQ(Shell(folder, run + "closed.csv " + closing), 0) << program << closing;
            EXPECT_EQ(ReadFile(folder / "closed.csv"), ReadFile(folder / "open.csv"))
                << program << ' ' << closing;
        }
    }
}

// A file that cannot be written to the end (here: past the file size limit) leaves the file of
// the same name as it was, and nothing beside it.
TEST_F(RunOutputs, FailedWriteLeavesTheOldFile) {
    struct Case {
        const char* program;
        const char* option;
    };
    for (const Case c : {Case{NORMGRID_PROGRAM, "--stats"}, Case{SORTGRID_PROGRAM, "--picture"},
                         Case{WALKFLOW_PROGRAM, "--trajectory"}}) {
        { std::ofstream(folder / "old") << "the last run's\n"; }
        const int status = Shell(folder,
                                 Quote(c.program) + " --headless --seed 1 --overwrite " + c.option +
                                     " old >/dev/null 2>err",
                                 "ulimit -f 1; ");
        EXPECT_EQ(status, 1) << c.program << ' ' << c.option;
        EXPECT_EQ(ReadFile(folder / "old"), "the last run's\n") << c.program << ' ' << c.option;
        EXPECT_FALSE(std::filesystem::exists(folder / "old.partial"));
        EXPECT_NE(ReadFile(folder / "err").find("File too large; the file was not written"),
                  std::string::npos)
            << ReadFile(folder / "err");
    }
}

std::string Sha256Of(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

QJsonObject RecordOf(const std::filesystem::path& path) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(path.string() + ".json")))
        .object();
}

struct ExistingCase {
    const char* program;
    const char* option;
    const char* name;
};

class ExistingOutputs : public RunOutputs, public ::testing::WithParamInterface<ExistingCase> {};

// An output that exists is refused before anything runs, unless --overwrite replaces it.
TEST_P(ExistingOutputs, RefusedWithoutOverwrite) {
    const ExistingCase& c = GetParam();
    const auto path = folder / c.name;
    { std::ofstream(path) << "kept\n"; }
    const std::vector<std::string> args = {"--headless", "--seed", "1", c.option, path.string()};
    const Result refused = Run(c.program, args);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, std::filesystem::path(c.program).filename().string() + ": " + c.option +
                               " '" + path.string() +
                               "' exists; give --overwrite to replace it or choose another name\n");
    EXPECT_EQ(ReadFile(path), "kept\n");
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".json"));

    std::vector<std::string> overwriting = args;
    overwriting.push_back("--overwrite");
    const Result replaced = Run(c.program, overwriting);
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_NE(ReadFile(path), "kept\n");
    EXPECT_EQ(RecordOf(path)["sha256"].toString().toStdString(), Sha256Of(path));
}

INSTANTIATE_TEST_SUITE_P(Outputs, ExistingOutputs,
                         ::testing::Values(ExistingCase{NORMGRID_PROGRAM, "--stats", "s.csv"},
                                           ExistingCase{SORTGRID_PROGRAM, "--picture", "p.png"},
                                           ExistingCase{NORMGRID_PROGRAM, "--movie", "m.gif"},
                                           ExistingCase{WALKFLOW_PROGRAM, "--trajectory", "t.csv"}),
                         [](const auto& param) {
                             return std::filesystem::path(param.param.program).filename().string() +
                                    "_" + (param.param.option + 2);
                         });

// A link named as an output is written through: its target gets the new bytes, the link stays,
// and the record beside the name given describes what the target holds.
TEST_F(RunOutputs, ALinkIsWrittenThrough) {
    { std::ofstream(folder / "t.csv") << "old\n"; }
    std::filesystem::create_symlink("t.csv", folder / "l.csv");
    std::filesystem::create_symlink("/dev/null", folder / "null.png");
    const Result result =
        Run(NORMGRID_PROGRAM,
            {"--headless", "--seed", "1", "--rounds", "2", "--overwrite", "--stats",
             (folder / "l.csv").string(), "--picture", (folder / "null.png").string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "l.csv"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "null.png"));
    EXPECT_EQ(ReadFile(folder / "t.csv").rfind("round,", 0), 0u) << ReadFile(folder / "t.csv");
    EXPECT_EQ(RecordOf(folder / "l.csv")["sha256"].toString().toStdString(),
              Sha256Of(folder / "t.csv"));
    EXPECT_FALSE(std::filesystem::exists(folder / "null.png.json"));
    EXPECT_FALSE(std::filesystem::exists(folder / "t.csv.partial"));
}

// One output named as what another makes beside itself (its record, its temporary file), or
// two names of one file: refused before anything runs, nothing written.
TEST_F(RunOutputs, OutputsThatWouldDestroyEachOtherAreRefused) {
    std::filesystem::create_symlink("t.csv", folder / "l.csv");
    struct Case {
        std::vector<std::string> outputs;
        std::string message;
    };
    for (const Case& c :
         {Case{{"--movie", "m.gif", "--stats", "m.gif.json"}, "is the name of the record of"},
          Case{{"--movie", "a.gif", "--stats", "a.gif.partial"},
               "is the name of the temporary file"},
          Case{{"--stats", "l.csv", "--picture", "t.csv"}, "two outputs name the same file"}}) {
        std::vector<std::string> args = {"--headless", "--seed", "1", "--rounds", "2"};
        for (std::size_t i = 0; i < c.outputs.size(); i += 2)
            args.insert(args.end(), {c.outputs[i], (folder / c.outputs[i + 1]).string()});
        const Result result = Run(NORMGRID_PROGRAM, args);
        EXPECT_EQ(result.status, 2) << c.outputs[1];
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(Split(result.err, '\n').size(), 1u) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                                std::filesystem::directory_iterator()),
                  2)  // the link and the log of errors
            << c.outputs[1];
    }
}

// When one output cannot be written (here: past the file size limit), it is named and left as
// it was, and every other file the run leaves has its own record.
TEST_F(RunOutputs, AFailedOutputLeavesTheOthersWithTheirRecords) {
    const int status =
        Shell(folder,
              Quote(WALKFLOW_PROGRAM) +
                  " --headless --seed 1 --steps 300 --trajectory t.csv --stats s.csv --picture "
                  "p.png --movie m.gif --movie-every 100 >/dev/null 2>err",
              "ulimit -f 500; ");
    EXPECT_EQ(status, 1);
    const std::string err = ReadFile(folder / "err");
    EXPECT_EQ(err,
              "walkflow: writing the trajectory to 't.csv' failed: File too large; the file "
              "was not written\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "t.csv"));
    for (const char* kept : {"s.csv", "p.png", "m.gif"}) {
        const QJsonObject record = RecordOf(folder / kept);
        EXPECT_EQ(record["sha256"].toString().toStdString(), Sha256Of(folder / kept)) << kept;
        // The run's one record: its parameters and, for the movie, the frames it keeps.
        EXPECT_EQ(record["parameters"].toObject()["steps"].toInt(), 300) << kept;
    }
    EXPECT_EQ(RecordOf(folder / "m.gif")["rows"].toString(), "every 100");
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_NE(entry.path().extension(), ".partial") << entry.path();
}

TEST_F(RunOutputs, OutputsNeedHeadless) {
    for (const char* program : {NORMGRID_PROGRAM, SORTGRID_PROGRAM, WALKFLOW_PROGRAM}) {
        // The option is refused as bad input, so the status is 2 and the table is not even
        // created.
        const Result result = Run(program, {"--stats", (folder / "s.csv").string()});
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("--stats needs --headless"), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(folder / "s.csv"));
    }
}

}  // namespace
