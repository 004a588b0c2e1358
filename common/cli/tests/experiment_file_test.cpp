// Experiment files: what a sweep's options become as a file and back, and the files refused.
#include "cli/experiment_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace common {
namespace {

namespace fs = std::filesystem;

class ExperimentFileTest : public testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("experiment-file-test-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Write(const std::string& text) {
        const std::string path = (folder_ / "study.toml").string();
        std::ofstream(path) << text;
        return path;
    }

    fs::path folder_;
};

// The options in the order the sweep reads them alike: --vary in its order, the rest sorted.
std::vector<std::string> Normalised(const std::vector<std::string>& args) {
    std::vector<std::string> axes;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool takesNext = !args[i].starts_with("--") ||
                                       args[i].find('=') != std::string::npos ||
                                       args[i] == "--final"
                                   ? false
                                   : i + 1 < args.size();
        const std::string option = takesNext ? args[i] + " " + args[i + 1] : args[i];
        (args[i] == "--vary" ? axes : rest).push_back(option);
        if (takesNext) ++i;
    }
    std::sort(rest.begin(), rest.end());
    axes.insert(axes.end(), rest.begin(), rest.end());
    return axes;
}

TEST_F(ExperimentFileTest, ASweepsOptionsComeBackFromTheirFile) {
    const std::vector<std::string> args = {"--vary",         "pmutation=0.05:0.4:0.05",
                                           "--vary",         "dimsize=2,4",
                                           "--rounds=200",   "--punishment=on",
                                           "--beta=0.25",    "--initial-dist=0.5",
                                           "--replicates",   "5",
                                           "--seed",         "18446744073709551615",
                                           "--every",        "10",
                                           "--measures",     "domains,clusters",
                                           "--out",          "sweep \"1\".csv",
                                           "--summary",      "summary.csv",
                                           "--plot",         "sweep.png",
                                           "--plot-measure", "top_share"};
    const std::string text = ExperimentFileText("normgrid", args, "a study");
    EXPECT_TRUE(text.starts_with("# a study\nprogram = \"normgrid\"\n")) << text;
    std::string error;
    const auto read = ReadExperimentFile(Write(text), "normgrid", error);
    ASSERT_TRUE(read) << error << "\n" << text;
    EXPECT_EQ(Normalised(read->arguments), Normalised(args)) << text;
    EXPECT_EQ(read->sha256.size(), 64u);
}

TEST_F(ExperimentFileTest, ValuesAreWrittenAsTheCommandLineWritesThem) {
    std::string error;
    const auto read = ReadExperimentFile(Write(R"(program = "sortgrid"
rows = "final"
seed = 3
[[vary]]
parameter = "minimum"
values = [0.25, 0.5, 1]
[[vary]]
parameter = "lifetime"
values = [true, false]
[fixed]
initial_dist = 0.1
size = "50"
)"),
                                         "sortgrid", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(
        read->arguments,
        (std::vector<std::string>{"--seed", "3", "--final", "--vary", "minimum=0.25,0.5,1",
                                  "--vary", "lifetime=on,off", "--initial-dist=0.1", "--size=50"}));
}

TEST_F(ExperimentFileTest, AFileNoSweepTakesIsRefusedInOneLineNamingIt) {
    const struct {
        std::string text;
        std::string says;
    } cases[] = {
        {"program = \"normgrid\"\nseed = ", "line 2"},
        {"seed = 1\n", "names no program"},
        {"program = \"walkflow\"\n", "is an experiment of 'walkflow', not of normgrid"},
        {"program = \"normgrid\"\nrepeats = 3\n", "unknown key 'repeats'; the keys are program"},
        {"program = \"normgrid\"\nrows = \"some\"\n", "rows takes \"all\", \"final\" or"},
        {"program = \"normgrid\"\nvary = 3\n", "vary is a list of [[vary]] tables"},
        {"program = \"normgrid\"\n[[vary]]\nparameter = \"size\"\n", "each [[vary]] has"},
        {"program = \"normgrid\"\n[[vary]]\nparameter = \"size\"\nvalues = [[1]]\n",
         "the values of size are"},
        {"program = \"normgrid\"\nfixed = 1\n", "fixed is a table"},
        {"program = \"normgrid\"\n[fixed]\nsize = [1, 2]\n", "the value of size is"},
        {"program = \"normgrid\"\nout = true\n", "out takes a number or a text"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadExperimentFile(Write(c.text), "normgrid", error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_TRUE(error.starts_with("--experiment '")) << error;
    }
    std::string error;
    EXPECT_FALSE(ReadExperimentFile((folder_ / "none.toml").string(), "normgrid", error));
    EXPECT_NE(error.find("none.toml"), std::string::npos) << error;
}

}  // namespace
}  // namespace common
