// The command line is read in one place: the cli layer parses it, and everything else reads the
// parsed value (cli::Invocation). This test reads the source tree for code outside common/cli
// that reads the argument list itself: `argv`, a copy of it, or a hand scan of "--" options.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// Where the arguments are only handed on, with why.
struct HandOver {
    const char* path;
    const char* why;
};
constexpr HandOver kHandOvers[] = {
    {"common/app/program_entry.h", "hands main's arguments to RunProgram"},
    {"common/app/program_entry.cpp", "hands them to cli::ReadInvocation"},
    {"common/app/window_entry.h", "hands them to QApplication"},
    {"common/app/window_entry.cpp", "hands them to QApplication"},
    {"common/app/window_program.h", "hands them on to the window's program (execv)"},
    {"common/app/window_program.cpp", "hands them on to the window's program (execv)"},
    {"common/ui/screenshot.h", "the screenshot tool's own entry"},
    {"common/ui/screenshot.cpp", "the screenshot tool's own entry"},
    {"common/sweep/qt_module/qt_sweep_plot.cpp", "its own arguments for Qt"},
};

bool Skipped(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    return path.starts_with("common/cli/") || path.find("/tests/") != std::string::npos ||
           path.find("/testing/") != std::string::npos ||
           path.find("/example/") != std::string::npos || name == "main.cpp" ||
           name == "screenshot_main.cpp";
}

bool HandsOver(const std::string& path) {
    for (const HandOver& handOver : kHandOvers)
        if (path == handOver.path) return true;
    return false;
}

/// "path:line: text" of every line outside common/cli that reads the argument list.
std::vector<std::string> Readers() {
    // The arguments themselves, the copy the records once kept, and the scans that read an
    // option by its dashes: `arg == "--x"`, `arg.starts_with("--x")`, `find(..., "--x")`.
    const std::regex arguments(R"(\bargv\b|\bargc\b)");
    const std::regex copy(R"(\bProgramCommand\b)");
    const std::regex scan(R"((==|!=) *"--|starts_with\("--|end\(\), *"--)");
    std::vector<std::string> found;
    const fs::path root = SOURCE_DIR;
    for (const char* top : {"common", "normgrid", "sortgrid", "walkflow"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            const std::string path = fs::relative(entry.path(), root).generic_string();
            if (Skipped(path)) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                const bool reads = (!HandsOver(path) && std::regex_search(line, arguments)) ||
                                   std::regex_search(line, copy) || std::regex_search(line, scan);
                if (reads) found.push_back(path + ":" + std::to_string(number) + ": " + line);
            }
        }
    }
    return found;
}

TEST(ArgumentList, IsReadOnlyByTheCommandLineLayer) {
    const std::vector<std::string> found = Readers();
    std::string listed;
    for (const std::string& line : found) listed += line + "\n";
    EXPECT_TRUE(found.empty()) << "read the argument list outside common/cli (parse it there "
                                  "and read cli::Invocation):\n"
                               << listed;
}

// The scan itself finds what it looks for: a tree without any reader would pass it unseen.
TEST(ArgumentList, TheScanSeesAHandScan) {
    const std::regex scan(R"((==|!=) *"--|starts_with\("--|end\(\), *"--)");
    for (const char* line : {R"(if (arg == "--final") {)", R"(if (a.starts_with("--every=")))",
                             R"(std::find(args.begin(), args.end(), "--help") != args.end())"})
        EXPECT_TRUE(std::regex_search(line, scan)) << line;
    EXPECT_FALSE(std::regex_search(R"(return "--" + name + " needs a value";)", scan));
}

}  // namespace
