// Runs the built sortgrid program and checks what it writes and how it exits.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Result {
    int status = -1;
    std::string out, err;
};

std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

/// Runs the program with `args`; `environment` may prefix the command (e.g. with `env -u X`).
Result RunProgram(const std::string& args, const std::string& environment = "") {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string stem =
        ::testing::TempDir() + "sortgrid_" + test->name() + "_" + std::to_string(getpid());
    const std::string command = environment + std::string(SORTGRID_PROGRAM) + " " + args + " >" +
                                stem + ".out 2>" + stem + ".err";
    const int raw = std::system(command.c_str());
    Result result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadFile(stem + ".out");
    result.err = ReadFile(stem + ".err");
    std::remove((stem + ".out").c_str());
    std::remove((stem + ".err").c_str());
    return result;
}

TEST(SortgridProgram, HeadlessRunWritesEveryRoundLineAndTheEnd) {
    const Result result = RunProgram("--headless --seed 7 --rounds 50 --lifetime");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 51u) << result.out;
    for (int round = 1; round <= 50; ++round) {
        const std::string& line = lines[static_cast<std::size_t>(round - 1)];
        const std::string head = std::to_string(round) + " : ";
        ASSERT_EQ(line.rfind(head, 0), 0u) << line;
        EXPECT_NE(line.size(), head.size()) << line;
        EXPECT_EQ(line.find_first_not_of("0123456789", head.size()), std::string::npos) << line;
    }
    EXPECT_EQ(lines.back(), "Normal End of Job");
}

TEST(SortgridProgram, TheSameSeedRepeatsTheLog) {
    const Result first = RunProgram("--headless --seed 12 --rounds 100 --minimum 0.5");
    const Result second = RunProgram("--headless --seed 12 --rounds 100 --minimum 0.5");
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(Lines(first.out).back(), "Normal End of Job");
}

struct BadInput {
    const char* args;
    const char* mentions;
};

TEST(SortgridProgram, BadInputGivesOneLineOnStandardErrorAndStatusTwo) {
    const BadInput cases[] = {
        {"--headless --rounds 7", "1, 50, 100, 200"},
        {"--headless --minimum 1", "0.25, 0.5"},
        {"--headless --seed minus", "non-negative integer"},
        {"--headless --colour red", "--colour"},
        {"--rounds 7", "1, 50, 100, 200"},  // also when the choice is for the window
    };
    for (const auto& c : cases) {
        const Result result = RunProgram(c.args);
        EXPECT_EQ(result.status, 2) << c.args;
        EXPECT_EQ(result.out, "") << c.args;
        EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
        EXPECT_NE(result.err.find(c.mentions), std::string::npos) << result.err;
    }
}

TEST(SortgridProgram, WithoutADisplayTheWindowPointsToHeadlessInOneLine) {
    // No X server answers at :64999, no compositor in an empty runtime folder.
    const char* const kEnvironments[] = {
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ",
        "env -u WAYLAND_DISPLAY DISPLAY=:64999 QT_QPA_PLATFORM=xcb ",
        "env -u DISPLAY WAYLAND_DISPLAY=wayland-0 XDG_RUNTIME_DIR=/nonexistent "
        "QT_QPA_PLATFORM=wayland ",
    };
    for (const char* environment : kEnvironments) {
        SCOPED_TRACE(environment);
        const Result result = RunProgram("--seed 1 --rounds 100", environment);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
                  "sortgrid: no display found; use --headless to run without a window\n");
    }
}

TEST(SortgridProgram, HelpListsTheOptions) {
    const Result result = RunProgram("--help");
    EXPECT_EQ(result.status, 0);
    for (const char* word : {"--headless", "--seed", "--rounds", "--minimum", "--lifetime"})
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
}

}  // namespace
