#include "core/log_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <locale>
#include <ostream>
#include <string>

namespace common {
namespace {

TEST(LogLine, CutsEachPieceAtTheFiftiethCharacter) {
    LogLine line;
    line.Append(std::string(45, 'a')).Append("bcdefghij").Append("k").Append(std::int64_t{7});
    EXPECT_EQ(line.Text(), std::string(45, 'a') + "bcdef");
}

TEST(LogLine, WritesIntegersInPlainDecimal) {
    LogLine line;
    line.Append(std::int64_t{0}).Append(" ").Append(std::int64_t{-36}).Append(" ");
    line.Append(std::int64_t{123456});
    EXPECT_EQ(line.Text(), "0 -36 123456");
}

TEST(LogLine, WritesRealsWithFourRoundedDecimals) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case c : {Case{0.0, "0.0000"}, Case{1.38629436, "1.3863"}, Case{0.12344, "0.1234"},
                         Case{6.93147, "6.9315"}, Case{2.5, "2.5000"}}) {
        EXPECT_EQ(LogLine().AppendFixed4(c.value).Text(), c.text) << c.value;
    }
}

/// A locale whose decimal separator is a comma, as in many users' locales.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(LogLine, UsesTheDecimalSeparatorOfTheGlobalLocale) {
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const std::string text(LogLine().AppendFixed4(1.38629436).Text());
    std::locale::global(previous);
    EXPECT_EQ(text, "1,3863");
}

/// A file of the test's own, open for writing, removed with the object.
class LogFile {
  public:
    LogFile() : path_((std::filesystem::temp_directory_path() / "log_line_test_XXXXXX").string()) {
        fd_ = ::mkstemp(path_.data());
    }
    ~LogFile() {
        ::close(fd_);
        std::filesystem::remove(path_);
    }
    int Fd() const { return fd_; }
    std::string Text() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    std::string path_;
    int fd_ = -1;
};

// The first whole line is on the file as soon as it is logged, before any flush (the lines after
// it may be gathered for a moment); a line's start waits for its end; at the end every byte is
// there, in order, as written.
TEST(RunLogBuffer, TheFirstLineGoesOutAtOnceAndEveryByteByTheEnd) {
    const LogFile file;
    ASSERT_GE(file.Fd(), 0);
    std::string expected;
    {
        RunLogBuffer buffer(file.Fd());
        std::ostream log(&buffer);
        int notes = 0;
        buffer.AtFirstLine([&] { ++notes; });
        log << "0 : " << 1.5 << '\n' << "Agree:";
        EXPECT_EQ(file.Text(), "0 : 1.5\n");
        EXPECT_EQ(notes, 1);
        expected = "0 : 1.5\nAgree:";
        for (int i = 0; i < 20000; ++i) {  // more than the buffer holds
            const std::string line = std::to_string(i) + " : " + std::string(i % 7, ' ') + "x\n";
            log << line;
            expected += line;
            buffer.RoundDone();
        }
        log << "Normal End of Job\n"
            << "no line end";
        expected += "Normal End of Job\nno line end";
        EXPECT_EQ(notes, 1);
        EXPECT_TRUE(log.flush());
        EXPECT_EQ(file.Text(), expected);
        log << "after\n";
        expected += "after\n";
    }
    EXPECT_EQ(file.Text(), expected);
}

// A descriptor that takes nothing (a full disk) fails the stream: the caller's check of the log
// sees it.
TEST(RunLogBuffer, AWriteThatFailsFailsTheStream) {
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    {
        RunLogBuffer buffer(full);
        std::ostream log(&buffer);
        log << "0 : 1.3863\n";
        log << "1 : 2\n";
        EXPECT_FALSE(log.flush());
    }
    ::close(full);
}

}  // namespace
}  // namespace common
