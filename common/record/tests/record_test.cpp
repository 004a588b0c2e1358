#include "record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "sha256.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own, removed with everything in it afterwards, so
// counting the folder's entries is meaningful.
class RecordFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart; tests within one
        // process reuse the name, which works because TearDown removes the folder.
        dir_ = fs::temp_directory_path() / ("record_test_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // A test that stops early may leave the folder write-protected, and remove_all could then
        // not delete what is inside.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    std::string Data(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before the path is returned. Binary mode keeps them exact for the digest.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static nlohmann::json Json(const std::string& path) {
        std::ifstream in(path);
        return nlohmann::json::parse(in);
    }
    fs::path dir_;
};

// An interrupted shard of a sweep. Its two axes have 2 values each and there are 3 replicates, so
// the whole sweep has 2 * 2 * 3 = 12 runs, while record.runs says that this file holds 2. Both
// swept columns also stand in parameters with a single value, which RecordJson must replace by the
// list.
common::Record SweepExample() {
    common::Record record;
    record.program = "normgrid";
    record.version = "ba1c008";
    record.command = {"normgrid", "--sweep", "--vary", "pmutation=0.1,0.2", "--out", "s.csv"};
    record.parameters = {{"rounds", "3000"}, {"pmutation", "0.1"}, {"dimsize", "4"},
                         {"initial_dist", "0.5"}, {"mutation", "off"}};
    record.sweep = common::SweepRecord{
        9007199254740991, {{"pmutation", {"0.1", "0.2"}}, {"dimsize", {"2", "10"}}}, 3, {{1, 4}},
        12};
    record.started = "2026-12-16T16:20:05Z";
    record.finished = "2026-12-16T16:21:00Z";
    record.host = "node1";
    record.complete = false;
    record.runs = 2;
    return record;
}

// The numbers are compared as numbers, so "3000" left as a text would fail, while "off" must stay
// a text. The expected digest is that of the three bytes "abc".
TEST_F(RecordFile, SweepRecordHasItsFieldsTypedAndTheFilesDigest) {
    const std::string data = Data("s.csv", "abc");
    common::Record record = SweepExample();
    std::string error;
    ASSERT_TRUE(common::WriteRecord(data, record, error)) << error;
    const auto json = Json(data + ".json");
    EXPECT_EQ(json["program"], "normgrid");
    EXPECT_EQ(json["version"], "ba1c008");
    EXPECT_EQ(json["command"][3], "pmutation=0.1,0.2");
    EXPECT_EQ(json["parameters"]["rounds"], 3000);
    EXPECT_EQ(json["parameters"]["pmutation"], nlohmann::json::array({0.1, 0.2}));
    EXPECT_EQ(json["parameters"]["initial_dist"], 0.5);
    EXPECT_EQ(json["parameters"]["mutation"], "off");
    EXPECT_EQ(json["sweep"]["seed"], 9007199254740991ULL);
    EXPECT_EQ(json["sweep"]["axes"][1]["column"], "dimsize");
    EXPECT_EQ(json["sweep"]["axes"][1]["values"][1], 10);
    EXPECT_EQ(json["sweep"]["replicates"], 3);
    EXPECT_EQ(json["sweep"]["shard"], nlohmann::json::array({1, 4}));
    EXPECT_EQ(json["sweep"]["runs"], 12);
    // The only seed of a sweep is the one inside "sweep".
    EXPECT_FALSE(json.contains("seed"));
    EXPECT_EQ(json["started"], "2026-12-16T16:20:05Z");
    EXPECT_EQ(json["host"], "node1");
    EXPECT_EQ(json["status"], "interrupted");
    EXPECT_EQ(json["runs"], 2);
    EXPECT_EQ(json["sha256"], "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Compares JSON texts rather than fields, since a swept parameter comes back changed: pmutation
// goes in as "0.1" and is read as "0.1,0.2", yet both give the same JSON. WriteRecord has put the
// digest into record by then, so that agrees too.
TEST_F(RecordFile, ReadsBackAsWritten) {
    const std::string data = Data("s.csv", "x\n");
    common::Record record = SweepExample();
    // "1e-05" passes through the JSON as a number and "007" as a text; both must come back with
    // the same characters.
    record.parameters.emplace_back("rate", "1e-05");
    record.parameters.emplace_back("name", "007");
    std::string error;
    ASSERT_TRUE(common::WriteRecord(data, record, error)) << error;
    const auto read = common::ReadRecord(data + ".json", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(common::RecordJson(*read), common::RecordJson(record));
    const auto again = common::ReadRecord(data + ".json", error);
    EXPECT_EQ(common::RecordJson(*again), common::RecordJson(record));
    EXPECT_EQ(read->parameters.back().second, "007");
    EXPECT_EQ(read->sweep->axes[0].values[1], "0.2");
    EXPECT_EQ(read->parameters[1].second, "0.1,0.2");
}

TEST_F(RecordFile, SingleRunHasSeedAndNoSweep) {
    const std::string data = Data("stats.csv", "round\n0\n");
    common::Record record;
    record.program = "walkflow";
    record.seed = 7;
    std::string error;
    ASSERT_TRUE(common::WriteRecord(data, record, error)) << error;
    const auto json = Json(data + ".json");
    EXPECT_EQ(json["seed"], 7);
    EXPECT_FALSE(json.contains("sweep"));
    EXPECT_FALSE(json.contains("runs"));
    EXPECT_EQ(json["status"], "complete");
    record.seed.reset();  // a window's file saved before any run
    ASSERT_TRUE(common::WriteRecord(data, record, error)) << error;
    EXPECT_TRUE(Json(data + ".json")["seed"].is_null());
}

// A seed that a reader taking numbers as doubles would change (2^53 and above) is written as its
// text, a smaller one as a number; both read back as the seed, a run's and a sweep's alike.
TEST_F(RecordFile, ASeedFromTwoToTheFiftyThreeOnIsWrittenAsText) {
    struct Case {
        std::uint64_t seed;
        nlohmann::json written;
    };
    for (const Case& c : {Case{0, 0}, Case{9007199254740991ULL, 9007199254740991ULL},
                          Case{9007199254740992ULL, "9007199254740992"},
                          Case{18446744073709551615ULL, "18446744073709551615"}}) {
        const std::string data = Data("s.csv", "x\n");
        common::Record run;
        run.seed = c.seed;
        common::Record sweep = SweepExample();
        sweep.sweep->seed = c.seed;
        std::string error;
        ASSERT_TRUE(common::WriteRecord(data, run, error)) << error;
        EXPECT_EQ(Json(data + ".json")["seed"], c.written) << c.seed;
        const auto runRead = common::ReadRecord(data + ".json", error);
        ASSERT_TRUE(runRead) << error;
        EXPECT_EQ(runRead->seed, c.seed);
        ASSERT_TRUE(common::WriteRecord(data, sweep, error)) << error;
        EXPECT_EQ(Json(data + ".json")["sweep"]["seed"], c.written) << c.seed;
        const auto sweepRead = common::ReadRecord(data + ".json", error);
        ASSERT_TRUE(sweepRead) << error;
        EXPECT_EQ(sweepRead->sweep->seed, c.seed);
    }
}

// A seed that is no whole number from 0 to 2^64 - 1, as a number or as text, is refused with the
// record named.
TEST_F(RecordFile, ASeedThatIsNoWholeNumberIsRefused) {
    const std::string data = Data("s.csv", "x\n");
    common::Record record;
    record.seed = 1;
    std::string error;
    ASSERT_TRUE(common::WriteRecord(data, record, error)) << error;
    const nlohmann::json written = Json(data + ".json");
    for (const nlohmann::json& seed :
         {nlohmann::json(-1), nlohmann::json(1.5), nlohmann::json("18446744073709551616"),
          nlohmann::json("12a"), nlohmann::json(""), nlohmann::json("-1")}) {
        nlohmann::json edited = written;
        edited["seed"] = seed;
        std::ofstream(data + ".json") << edited.dump(2);
        EXPECT_FALSE(common::ReadRecord(data + ".json", error)) << seed;
        EXPECT_NE(error.find(data + ".json"), std::string::npos) << error;
    }
}

TEST_F(RecordFile, StandardOutputAndDevicesGetNoRecord) {
    common::Record record;
    std::string error;
    EXPECT_TRUE(common::WriteRecord("-", record, error));
    EXPECT_FALSE(fs::exists("-.json"));
    EXPECT_TRUE(common::WriteRecord("/dev/null", record, error));
}

TEST_F(RecordFile, AnUnwritableFolderIsOneLineAndLeavesNothing) {
    // Permission bits do not stop root, so the write would succeed and the test would fail for no
    // reason.
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    const std::string data = Data("s.csv", "abc");
    // Without write permission no new file can be made in the folder, but s.csv can still be read;
    // the digest therefore succeeds and the failure comes from writing the record.
    fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
    common::Record record;
    std::string error;
    EXPECT_FALSE(common::WriteRecord(data, record, error));
    EXPECT_NE(error.find(data + ".json"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
    // Only s.csv may be left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(RecordFile, ARecordInTheWayOfTheRenameFailsAndTheTemporaryGoes) {
    const std::string data = Data("s.csv", "abc");
    // A folder that is not empty cannot be replaced by renaming a file onto it, so the failure
    // comes at the last step, after the text has been written.
    fs::create_directories(data + ".json/inside");  // a folder where the record goes
    common::Record record;
    std::string error;
    EXPECT_FALSE(common::WriteRecord(data, record, error));
    // The two entries are s.csv and the folder s.csv.json; what is inside that folder is not
    // counted.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(RecordFile, BrokenRecordsAreOneLine) {
    // In turn: text that does not parse, an object without the first required key, and a key whose
    // value has the wrong type.
    const std::string cases[] = {"{", "{}", R"({"program": 3})"};
    for (const auto& text : cases) {
        const std::string path = Data("bad.json", text);
        std::string error;
        EXPECT_FALSE(common::ReadRecord(path, error)) << text;
        EXPECT_NE(error.find(path), std::string::npos);
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(RecordTime, UtcIso8601) {
    // 1797438005 is 20803 days of 86400 seconds, which reach 2026-12-16, plus 58805 seconds, which
    // are 16:20:05. The final 05 also shows the zero padding.
    EXPECT_EQ(common::UtcTimestamp(std::chrono::system_clock::time_point(
                  std::chrono::seconds(1797438005))),
              "2026-12-16T16:20:05Z");
    EXPECT_FALSE(common::HostName().empty());
}

}  // namespace
