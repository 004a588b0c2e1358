// The grid programs' shared run without a window, on a grid program of the test's own: a world
// of numbered rounds on a 3 x 3 map, whose grid cells carry the round and their place.
#include "run/grid_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.h"
#include "core/csv_line.h"
#include "run/headless_view_base.h"
#include "run/map_picture.h"
#include "testing/subprocess.h"

namespace {

struct Choices {
    int rounds = 5;
    int size = 3;
};
struct World {
    int round = 0;
};
struct RunState {
    std::int64_t roundCounter = 0;
    bool stopFlag = false;
};

class RunView {
  public:
    virtual ~RunView() = default;
    virtual Choices Chosen() const = 0;
    virtual void ShowRound(int round) = 0;
    virtual void ShowIteration(int iteration) = 0;
    virtual void AppendLog(std::string_view line) = 0;
    virtual void ClearMap() = 0;
    virtual void DrawMap() = 0;
    virtual void RoundDone(const RunState& run, const World& world) = 0;
};

class HeadlessView : public common::RoundsHeadlessView<RunView, Choices, RunState, World> {
  public:
    using RoundsHeadlessView::RoundsHeadlessView;
    void ClearMap() override {}
};

/// The window's map drawing: counts its calls, so that a test sees whether the map was drawn.
class MapDrawing {
  public:
    static inline int calls = 0;
    MapDrawing(common::Canvas& canvas, const World&) : canvas_(canvas) {}
    void ClearMap() { ++calls; }
    void DrawMap() {
        ++calls;
        canvas_.SetBrush({255, 255, 255});
        canvas_.Fill();
    }

  private:
    common::Canvas& canvas_;
};

using MapPicture = common::MapPicture<MapDrawing, 30, 30>;

class DrawingView : public common::MapDrawingView<HeadlessView, MapPicture> {
  public:
    using MapDrawingView::MapDrawingView;
};

class StatsTable {
  public:
    explicit StatsTable(std::ostream& out) : out_(out) { out_ << "round\n"; }
    void RoundDone(const RunState& run, const World&) { out_ << run.roundCounter << '\n'; }

  private:
    std::ostream& out_;
};

struct Measures {
    std::string Header() const { return "round"; }
};
constexpr Measures kMeasures{};

struct GridProgram {
    static constexpr std::string_view kName = "gridtest";
    static constexpr std::string_view kGridValues = "place,round";
    static constexpr const auto& kMeasures = ::kMeasures;
    using Choices = ::Choices;
    using World = ::World;
    using RunState = ::RunState;
    using View = HeadlessView;
    using DrawingView = ::DrawingView;
    using Picture = MapPicture;

    static StatsTable Stats(std::ostream& table, const Choices&) { return StatsTable(table); }
    static bool LastRound(const RunState& run, const Choices&) { return run.stopFlag; }
    static void GridCell(const World& world, int row, int column, std::int64_t* values) {
        values[0] = 10 * row + column;
        values[1] = world.round;
    }
    static void Run(World& world, common::RandomSource&, View& view) {
        const int rounds = view.Chosen().rounds;
        RunState run;
        view.ClearMap();
        view.DrawMap();
        view.AppendLog("set up");
        view.RoundDone(run, world);
        for (int round = 1; round <= rounds; ++round) {
            world.round = round;
            run.roundCounter = round;
            run.stopFlag = round == rounds;
            view.AppendLog("round " + std::to_string(round));
            view.RoundDone(run, world);
        }
    }
};

struct Options {
    Choices choices;
    common::RunOutputPaths outputs;
    common::MovieOptions movie;
    common::GridOptions grid;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int RunGrid(const Options& options, std::ostream& log, std::ostream& err) {
    common::RandomSource random(1);
    return common::RunGridHeadless<GridProgram>(options, random, log, err);
}

struct KeptCase {
    int rounds;
    std::uint64_t every;
    std::set<int> kept;
};

// The snapshots of the rounds the export keeps and always the run's last (which the program
// names), under the columns that --grid's help names.
TEST(GridRun, TheGridHoldsTheRoundsItKeepsAndTheLastUnderItsColumns) {
    const KeptCase cases[] = {{5, 2, {0, 2, 4, 5}}, {5, 0, {5}}, {6, 3, {0, 3, 6}}, {1, 9, {0, 1}}};
    for (const KeptCase& c : cases) {
        const common::testing::TempFolder folder;
        Options options;
        options.choices.rounds = c.rounds;
        options.grid = {.path = (folder / "g.csv").string(), .every = c.every};
        std::ostringstream log, err;
        ASSERT_EQ(RunGrid(options, log, err), 0) << err.str();
        std::istringstream csv(ReadFile(folder / "g.csv"));
        std::string line;
        std::getline(csv, line);
        EXPECT_EQ(line, "round,row,column,place,round");
        std::set<int> rounds;
        for (int cells = 0; std::getline(csv, line); ++cells) {
            const std::vector<std::string> fields = common::SplitCsvLine(line);
            ASSERT_EQ(fields.size(), 5u) << line;
            rounds.insert(std::stoi(fields[0]));
            EXPECT_EQ(fields[3], std::to_string(10 * std::stoi(fields[1]) + std::stoi(fields[2])));
            EXPECT_EQ(fields[4], fields[0]) << "the world as that round left it";
        }
        EXPECT_EQ(rounds, c.kept) << "rounds " << c.rounds << " every " << c.every;
        EXPECT_EQ(log.str().substr(0, 7), "set up\n");
    }
}

// A run that writes no file runs on the plain view and draws no map; one with --picture draws
// the map on the picture (its black-out and whole drawing) and writes it with the table.
TEST(GridRun, OnlyARunThatWritesAPictureDrawsTheMap) {
    const common::testing::TempFolder folder;
    std::ostringstream log, err;
    MapDrawing::calls = 0;
    ASSERT_EQ(RunGrid(Options{}, log, err), 0) << err.str();
    EXPECT_EQ(MapDrawing::calls, 0);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{});

    Options options;
    options.outputs = {.stats = (folder / "s.csv").string(),
                       .picture = (folder / "p.png").string()};
    ASSERT_EQ(RunGrid(options, log, err), 0) << err.str();
    EXPECT_EQ(MapDrawing::calls, 2);
    EXPECT_EQ(ReadFile(folder / "s.csv"), "round\n0\n1\n2\n3\n4\n5\n");
    EXPECT_EQ(ReadFile(folder / "p.png").substr(1, 3), "PNG");
}

TEST(GridRun, AGridThatCannotBeWrittenIsOneLineAndAWriteFailure) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    Options options;
    options.grid.path = "/dev/full";
    std::ostringstream log, err;
    EXPECT_EQ(RunGrid(options, log, err), common::kOutputWriteError);
    EXPECT_NE(err.str().find("/dev/full"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
}

}  // namespace
