#include "output_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace common {
namespace {

class OutputFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("output_file_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(OutputFileTest, ReplacesTheFileWithWhatIsWritten) {
    const auto path = folder_ / "s.csv";
    std::ofstream(path) << "old contents, longer than the new\n";
    OutputFile file("sortgrid", "measures", path.string());
    std::ostringstream err;
    ASSERT_TRUE(file.Open(err));
    file.Stream() << "a,b\n";
    EXPECT_TRUE(file.Close(err));
    EXPECT_EQ(err.str(), "");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "a,b\n");
}

TEST_F(OutputFileTest, PathThatCannotBeWrittenIsOneLine) {
    const auto path = folder_ / "missing" / "s.csv";
    OutputFile file("sortgrid", "measures", path.string());
    std::ostringstream err;
    EXPECT_FALSE(file.Open(err));
    EXPECT_EQ(err.str(), "sortgrid: cannot write the measures to '" + path.string() +
                             "': No such file or directory\n");
}

TEST_F(OutputFileTest, FailedWriteIsReportedAtClose) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    OutputFile file("normgrid", "picture", "/dev/full");
    std::ostringstream err;
    ASSERT_TRUE(file.Open(err));
    file.Stream() << std::string(1 << 16, 'x');
    EXPECT_FALSE(file.Close(err));
    EXPECT_EQ(err.str(),
              "normgrid: writing the picture to '/dev/full' failed; the file is incomplete\n");
}

}  // namespace
}  // namespace common
