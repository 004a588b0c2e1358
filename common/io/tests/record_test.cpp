#include "io/record.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "io/output_file.h"
#include "io/sha256.h"

namespace {

namespace fs = std::filesystem;

class RecordFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("record_test_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    std::string Data(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static nlohmann::json Json(const std::string& path) {
        std::ifstream in(path);
        return nlohmann::json::parse(in);
    }
    fs::path dir_;
};

common::Record SweepExample() {
    common::Record record;
    record.program = "normgrid";
    record.version = "ba1c008";
    record.command = {"normgrid", "--sweep", "--vary", "pmutation=0.1,0.2", "--out", "s.csv"};
    record.parameters = {{"rounds", "3000"},
                         {"pmutation", "0.1"},
                         {"dimsize", "4"},
                         {"initial_dist", "0.5"},
                         {"mutation", "off"}};
    record.sweep = common::SweepRecord{9007199254740991,
                                       {{"pmutation", {"0.1", "0.2"}}, {"dimsize", {"2", "10"}}},
                                       3,
                                       {{1, 4}},
                                       12};
    record.started = "2026-12-16T16:20:05Z";
    record.finished = "2026-12-16T16:21:00Z";
    record.host = "node1";
    record.complete = false;
    record.runs = 2;
    return record;
}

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
    EXPECT_FALSE(json.contains("seed"));
    EXPECT_EQ(json["started"], "2026-12-16T16:20:05Z");
    EXPECT_EQ(json["host"], "node1");
    EXPECT_EQ(json["status"], "interrupted");
    EXPECT_EQ(json["runs"], 2);
    EXPECT_EQ(json["sha256"], "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(RecordFile, ReadsBackAsWritten) {
    const std::string data = Data("s.csv", "x\n");
    common::Record record = SweepExample();
    record.parameters.emplace_back("rate", "1e-05");
    record.parameters.emplace_back("name", "007");
    record.experiment = common::Record::ExperimentSource{"study.toml", std::string(64, 'a')};
    std::string error;
    ASSERT_TRUE(common::WriteRecord(data, record, error)) << error;
    const auto read = common::ReadRecord(data + ".json", error);
    ASSERT_TRUE(read && read->experiment) << error;
    EXPECT_EQ(read->experiment->file, "study.toml");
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

// A window's run saved before its end says how far it went, and reads back so.
TEST_F(RecordFile, AHaltedRunSaysWhereAndReadsBack) {
    const std::string data = Data("map.png", "png");
    for (const char* status : {"stopped", "paused"}) {
        common::Record record;
        record.program = "normgrid";
        record.parameters = {{"rounds", "50"}};
        record.complete = false;
        record.halt = common::Record::Halt{status, 7};
        std::string error;
        ASSERT_TRUE(common::WriteRecord(data, record, error)) << error;
        const auto json = Json(data + ".json");
        EXPECT_EQ(json["status"], status);
        EXPECT_EQ(json[std::string(status) + "_at"], 7);
        EXPECT_EQ(json["parameters"]["rounds"], 50);  // what the run was asked for
        const auto read = common::ReadRecord(data + ".json", error);
        ASSERT_TRUE(read) << error;
        ASSERT_TRUE(read->halt);
        EXPECT_EQ(read->halt->status, status);
        EXPECT_EQ(read->halt->at, 7);
        EXPECT_FALSE(read->complete);
    }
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
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    const std::string data = Data("s.csv", "abc");
    fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
    common::Record record;
    std::string error;
    EXPECT_FALSE(common::WriteRecord(data, record, error));
    EXPECT_NE(error.find(data + ".json"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(RecordFile, ARecordInTheWayOfTheRenameFailsAndTheTemporaryGoes) {
    const std::string data = Data("s.csv", "abc");
    fs::create_directories(data + ".json/inside");  // a folder where the record goes
    common::Record record;
    std::string error;
    EXPECT_FALSE(common::WriteRecord(data, record, error));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file and its record are put in place together or not at all: whatever fails on the way
// leaves the old file with its old record, and no temporary file.
struct PairCase {
    const char* name;
    // Between writing the new file and putting it in place with its record; false: expected to
    // fail.
    bool (*meanwhile)(const fs::path& dir);
};

class RecordPair : public RecordFile, public ::testing::WithParamInterface<PairCase> {};

TEST_P(RecordPair, FileAndRecordGoTogether) {
    const PairCase& c = GetParam();
    const std::string data = Data("s.csv", "old table\n");
    Data("s.csv.json", "old record\n");
    std::string error;
    auto file = common::OutputFile::Replace(data, true, error);
    ASSERT_TRUE(file) << error;
    ASSERT_TRUE(file->Append("new table\n", error));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const bool succeeds = c.meanwhile(dir_);
    common::Record record;
    record.program = "sortgrid";
    record.parameters = {{"rounds", "5"}};
    const bool committed = common::CommitWithRecord(*file, record, error);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(committed, succeeds) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    if (succeeds) {
        EXPECT_EQ(Read(data), "new table\n");
        const auto json = Json(data + ".json");
        EXPECT_EQ(json["sha256"], common::FileSha256(data, error).value());
        EXPECT_EQ(json["parameters"]["rounds"], 5);
    } else {
        EXPECT_EQ(Read(data), "old table\n");
        EXPECT_EQ(Read(data + ".json"), "old record\n");
    }
    EXPECT_FALSE(fs::exists(data + ".partial"));
    EXPECT_FALSE(fs::is_regular_file(data + ".json.partial"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordPair,
    ::testing::Values(PairCase{"Written", [](const fs::path&) { return true; }},
                      // The disk fills up after the table: the record cannot be written whole.
                      PairCase{"NoRoomForTheRecord",
                               [](const fs::path&) {
                                   rlimit limited{};
                                   getrlimit(RLIMIT_FSIZE, &limited);
                                   limited.rlim_cur = 64;
                                   setrlimit(RLIMIT_FSIZE, &limited);
                                   return false;
                               }},
                      // The record's temporary name is taken by a folder.
                      PairCase{"RecordCannotBeMade",
                               [](const fs::path& dir) {
                                   fs::create_directories(dir / "s.csv.json.partial" / "x");
                                   fs::remove(dir / "s.csv.json.partial" / "x");
                                   return false;
                               }}),
    [](const auto& param) { return std::string(param.param.name); });

// A file not to be overwritten that another process puts under the name meanwhile keeps its
// own record.
TEST_F(RecordFile, AFileThatAppearedMeanwhileKeepsItsRecord) {
    const std::string data = (dir_ / "s.csv").string();
    std::string error;
    auto file = common::OutputFile::Replace(data, false, error);
    ASSERT_TRUE(file) << error;
    ASSERT_TRUE(file->Append("ours\n", error));
    Data("s.csv", "theirs\n");
    Data("s.csv.json", "their record\n");
    common::Record record;
    EXPECT_FALSE(common::CommitWithRecord(*file, record, error));
    EXPECT_NE(error.find("exists"), std::string::npos) << error;
    EXPECT_EQ(Read(data), "theirs\n");
    EXPECT_EQ(Read(data + ".json"), "their record\n");
    EXPECT_FALSE(fs::exists(data + ".partial"));
    EXPECT_FALSE(fs::exists(data + ".json.partial"));
}

// SIGTERM once both are written and before they are put in place: the program ends as the
// signal asks and the old pair stands, without the temporary files.
TEST_F(RecordFile, ASignalBeforeThePairLeavesTheOldPair) {
    const std::string data = Data("s.csv", "old table\n");
    Data("s.csv.json", "old record\n");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        auto file = common::OutputFile::Replace(data, true, error);
        auto record = common::OutputFile::Replace(data + ".json", true, error);
        if (!file || !record || !file->Append("new\n", error) || !record->Append("{}\n", error))
            _exit(3);
        raise(SIGTERM);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(Read(data), "old table\n");
    EXPECT_EQ(Read(data + ".json"), "old record\n");
    EXPECT_FALSE(fs::exists(data + ".partial"));
    EXPECT_FALSE(fs::exists(data + ".json.partial"));
}

// Through a link the file lands at the link's target and the record beside the name given; a
// file of the kernel's or a device gets none.
TEST_F(RecordFile, ARecordStandsBesideTheNameGivenAndNeverBesideADevice) {
    Data("target.csv", "old\n");
    fs::create_symlink("target.csv", dir_ / "link.csv");
    fs::create_symlink("/dev/null", dir_ / "null.csv");
    common::Record record;
    std::string error;
    for (const char* name : {"link.csv", "null.csv"}) {
        auto file = common::OutputFile::Replace((dir_ / name).string(), true, error);
        ASSERT_TRUE(file) << error;
        ASSERT_TRUE(file->Append("new\n", error));
        EXPECT_TRUE(common::CommitWithRecord(*file, record, error)) << error;
        EXPECT_TRUE(fs::is_symlink(dir_ / name)) << name;
    }
    EXPECT_EQ(Read((dir_ / "target.csv").string()), "new\n");
    EXPECT_EQ(Json((dir_ / "link.csv.json").string())["sha256"],
              common::FileSha256((dir_ / "target.csv").string(), error).value());
    EXPECT_FALSE(fs::exists(dir_ / "null.csv.json"));
    EXPECT_TRUE(common::WriteRecord("/proc/version", record, error));
    EXPECT_FALSE(fs::exists("/proc/version.json"));
}

TEST_F(RecordFile, BrokenRecordsAreOneLine) {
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
    EXPECT_EQ(common::UtcTimestamp(
                  std::chrono::system_clock::time_point(std::chrono::seconds(1797438005))),
              "2026-12-16T16:20:05Z");
    EXPECT_FALSE(common::HostName().empty());
}

}  // namespace
