// Runs the built walkflow program and checks what a user sees: the run log, the trajectory
// file, and one line on standard error with status 2 for bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// The text as one word for the shell.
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

std::filesystem::path TempPath(const std::string& name) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string unique = std::string(test->test_suite_name()) + "_" + test->name() + "_" + name;
    for (char& c : unique)
        if (c == '/') c = '_';
    return std::filesystem::path(::testing::TempDir()) / unique;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Result RunProgram(const std::vector<std::string>& args) {
    const auto errPath = TempPath("stderr");
    // Without a display, so that a run without --headless reports that instead of opening the
    // window (the tests' environment may name the offscreen platform).
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
    command.append(Quote(WALKFLOW_PROGRAM));
    for (const auto& arg : args) {
        command.push_back(' ');
        command.append(Quote(arg));
    }
    command.append(" 2>");
    command.append(Quote(errPath.string()));
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.out.append(buffer, n);
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.err = ReadFile(errPath);
    return result;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(WalkflowProgram, HeadlessRunWritesTheSevenLineLog) {
    for (const auto& extra :
         {std::vector<std::string>{}, {"--no-pause", "--crowd-form", "cycle"}}) {
        std::vector<std::string> args = {"--headless", "--seed", "12"};
        args.insert(args.end(), extra.begin(), extra.end());
        const Result result = RunProgram(args);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        const auto lines = Lines(result.out);
        ASSERT_EQ(lines.size(), 7u) << result.out;
        EXPECT_EQ(lines.front(), "Job Start");
        EXPECT_EQ(lines.back(), "Normal End of Job");
    }
}

TEST(WalkflowProgram, TrajectoryFileFollowsTheRun) {
    const auto path = TempPath("t.csv");
    const Result result = RunProgram({"--headless", "--seed", "4", "--steps", "200", "--crowd-size",
                                      "100", "--trajectory", path.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto rows = Lines(ReadFile(path));
    ASSERT_EQ(rows.size(), 1u + 201u * 200u);
    EXPECT_EQ(rows.front(), "step,crowd,walker,x,y,finished");
    EXPECT_EQ(rows.back().rfind("200,2,100,", 0), 0u) << rows.back();
}

TEST(WalkflowProgram, HelpListsTheOptions) {
    const Result result = RunProgram({"--help"});
    EXPECT_EQ(result.status, 0);
    for (const char* word : {"--headless", "--seed", "--steps", "--crowd-size", "--crowd-form",
                             "one-shot", "cycle", "--no-pause", "--trajectory"})
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
}

struct BadInput {
    std::vector<std::string> args;
    const char* mentions;

    friend void PrintTo(const BadInput& input, std::ostream* os) {
        for (const auto& arg : input.args) *os << arg << ' ';
    }
};

class WalkflowProgramErrors : public ::testing::TestWithParam<BadInput> {};

TEST_P(WalkflowProgramErrors, OneLineOnStandardErrorAndStatusTwo) {
    std::vector<std::string> args = GetParam().args;
    for (auto& arg : args)
        if (arg == "NOWHERE") arg = (TempPath("missing\nfolder") / "t.csv").string();
    const Result result = RunProgram(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
    EXPECT_NE(result.err.find(GetParam().mentions), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkflowProgramErrors,
    ::testing::Values(BadInput{{"--headless", "--steps", "75"}, "50, 100, 200, 500"},
                      BadInput{{"--headless", "--crowd-size", "300"}, "50, 100, 200"},
                      BadInput{{"--headless", "--crowd-form", "loop"}, "one-shot, cycle"},
                      BadInput{{"--headless", "--seed", "-3"}, "seed"},
                      BadInput{{"--headless", "--walkers", "9"}, "--walkers"},
                      BadInput{{"--headless", "--trajectory"}, "--trajectory"},
                      BadInput{{"--trajectory", "t.csv"}, "--trajectory needs --headless"},
                      BadInput{{"--headless", "--trajectory", "NOWHERE"}, "cannot write"},
                      BadInput{{"--headless", "--trajectory", "--no-pause"}, "a file name"},
                      BadInput{{"--headless", "--trajectory", ""}, "the file name is empty"},
                      BadInput{{"--headless", "--no-pause=false"}, "--no-pause is a switch"},
                      BadInput{{"--headless=false"}, "--headless is a switch"},
                      BadInput{{}, "no display found; use --headless"},
                      BadInput{{"--seed", "3"}, "no display found; use --headless"}));

}  // namespace
