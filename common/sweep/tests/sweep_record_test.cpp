#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <sstream>

#include "io/record.h"
#include "io/sha256.h"
#include "sweep/stop_signal.h"
#include "sweep/sweep.h"
#include "sweep/tests/toy_adapter.h"

namespace common::experiment {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// 3 shapes x 2 replicates = 6 runs.
const Args kSweep{"--vary", "shape=square,hex,ring", "--replicates", "2", "--seed", "42", "--rate",
                  "0.25"};

class SweepRecordFile : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/sweep-record-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }
    int Run(Args args) {
        std::ostringstream out;
        err_.str("");
        return RunSweepCommand(toy_, args, out, err_);
    }
    Record Read(const std::string& data) {
        std::string error;
        auto record = ReadRecord(data + ".json", error);
        EXPECT_TRUE(record) << error;
        return record ? *record : Record{};
    }
    static Args With(Args more) {
        Args args = kSweep;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    fs::path dir_;
    testing::ToyAdapter toy_;
    std::ostringstream err_;
};

TEST_F(SweepRecordFile, WholeSweepShardAndMergeEachSayWhatTheyHold) {
    ASSERT_EQ(Run(With({"--out", File("all.csv")})), 0) << err_.str();
    const Record all = Read(File("all.csv"));
    EXPECT_EQ(all.program, "toy");
    ASSERT_TRUE(all.sweep);
    EXPECT_EQ(all.sweep->seed, 42u);
    ASSERT_EQ(all.sweep->axes.size(), 1u);
    EXPECT_EQ(all.sweep->axes[0].column, "shape");
    EXPECT_EQ(all.sweep->axes[0].values, (std::vector<std::string>{"square", "hex", "ring"}));
    EXPECT_EQ(all.sweep->replicates, 2u);
    EXPECT_FALSE(all.sweep->shard);
    EXPECT_EQ(all.sweep->runs, 6u);
    EXPECT_EQ(all.runs, 6u);
    EXPECT_TRUE(all.complete);
    EXPECT_EQ(
        all.parameters,
        (std::vector<std::pair<std::string, std::string>>{
            {"shape", "square,hex,ring"}, {"noisy", "off"}, {"steps", "3"}, {"rate", "0.25"}}));
    std::string error;
    EXPECT_EQ(all.sha256, *FileSha256(File("all.csv"), error));

    for (const char* shard : {"0/2", "1/2"})
        ASSERT_EQ(Run(With({"--shard", shard, "--out", File(std::string("s") + shard[0])})), 0)
            << err_.str();
    const Record second = Read(File("s1"));
    ASSERT_TRUE(second.sweep->shard);
    EXPECT_EQ(*second.sweep->shard, (std::array<std::uint64_t, 2>{1, 2}));
    EXPECT_EQ(second.runs, 3u);

    ASSERT_EQ(Run(With({"--merge", File("s0"), File("s1"), "--out", File("merged.csv")})), 0)
        << err_.str();
    const Record merged = Read(File("merged.csv"));
    EXPECT_FALSE(merged.sweep->shard);
    EXPECT_EQ(merged.runs, 6u);
    EXPECT_EQ(merged.sha256, all.sha256);
}

TEST_F(SweepRecordFile, AStoppedSweepIsInterruptedWithItsWholeRuns) {
    std::atomic<int> runs{0};
    toy_.onRun = [&runs] {
        if (++runs == 3) RequestStop(SIGINT);
    };
    ASSERT_EQ(Run(With({"--jobs", "1", "--out", File("stopped.csv")})), 130) << err_.str();
    toy_.onRun = nullptr;
    const Record stopped = Read(File("stopped.csv"));
    EXPECT_FALSE(stopped.complete);
    EXPECT_EQ(stopped.runs, 3u);
    ASSERT_EQ(Run(With({"--resume", "--out", File("stopped.csv")})), 0) << err_.str();
    EXPECT_TRUE(Read(File("stopped.csv")).complete);
    EXPECT_EQ(Read(File("stopped.csv")).runs, 6u);
}

TEST_F(SweepRecordFile, StandardOutputGetsNone) {
    ASSERT_EQ(Run(With({"--out", "-"})), 0) << err_.str();
    EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
}  // namespace common::experiment
