// The field's files and measures against the same seeded run: the plain-text trajectory read
// back against the CSV, and every field measure of --stats recomputed from the walkers' path.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "headless_view.h"
#include "recorded_run.h"
#include "run.h"
#include "run_records.h"
#include "tables/measure_table.h"
#include "trajectory.h"

namespace walkflow {
namespace {

// One whole run of `choices` on seed `seed`, writing both trajectories and the --stats table
// with the field's measures, and keeping every walker's full-precision path.
struct Recorded {
    std::string csv;
    std::string txt;
    std::string stats;
    // path[step][crowd - 1][walker - 1]: where the walker stood, or none when finished.
    std::vector<std::vector<std::vector<std::optional<Position>>>> path;
};

Recorded Record(const Choices& choices, std::uint64_t seed) {
    common::ChosenMeasureGroups().Choose({"field", "voronoi"});
    Recorded recorded;
    std::ostringstream csv;
    std::ostringstream txt;
    std::ostringstream stats;
    {
        TrajectoryWriter csvWriter(csv);
        FieldTrajectoryWriter txtWriter(txt);
        StatsTable table(stats);
        std::ostream noLog(nullptr);
        HeadlessView view(choices, noLog);
        view.OnStepDone([&](const RunState& run, const World& world) {
            csvWriter.WriteStep(run, world);
            txtWriter.WriteStep(run, world);
            table.StepDone(run, world);
            auto& step = recorded.path.emplace_back(kCrowds);
            for (int crowd = 1; crowd <= kCrowds; ++crowd) {
                for (int walker = 1; walker <= world.crowdSize; ++walker) {
                    step[static_cast<std::size_t>(crowd - 1)].push_back(
                        run.finished[crowd][walker]
                            ? std::nullopt
                            : std::optional<Position>(world.walkerTable[crowd][walker]));
                }
            }
        });
        World world;
        common::RandomSource random;
        random.Pin(seed);
        RunSimulation(world, random, view);
    }
    common::ChosenMeasureGroups().Choose({});
    recorded.csv = csv.str();
    recorded.txt = txt.str();
    recorded.stats = stats.str();
    return recorded;
}

std::vector<std::string> Split(const std::string& line, char by) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, by)) fields.push_back(field);
    if (!line.empty() && line.back() == by) fields.emplace_back();
    return fields;
}

struct FieldForm {
    const char* name;
    CrowdForm form;
    double inflow;
    WallForm walls;
    int crowdSize;
};

class FieldRun : public ::testing::TestWithParam<FieldForm> {
  protected:
    static Choices ChoicesOf(const FieldForm& form) {
        Choices choices;
        choices.steps = 160;
        choices.crowdSize = form.crowdSize;
        choices.crowdForm = form.form;
        choices.inflow = form.inflow;
        choices.walls = form.walls;
        choices.pixelsPerMetre = 12.5;  // not the default, so that the scale shows
        choices.secondsPerStep = 0.4;
        return choices;
    }
};

// A small reader of the plain-text form, as the field's tools read it: '#' lines, the frame
// rate as the first number of the line that names it, then ID FR X Y Z. Each line must be the
// CSV's row of the same walker and step, divided by the scale, and every walker still walking
// must have its line; an ID keeps to one walker.
TEST_P(FieldRun, TextTrajectoryIsTheCsvInMetres) {
    const Choices choices = ChoicesOf(GetParam());
    const Recorded run = Record(choices, 21);

    std::istringstream txt(run.txt);
    std::string line;
    std::optional<double> frameRate;
    bool unitInMetres = false;
    std::map<std::pair<int, int>, std::pair<double, double>> lines;  // (step, index) -> x, y
    std::map<int, int> walkerOfId;
    while (std::getline(txt, line)) {
        if (line.starts_with("#")) {
            if (line.find("framerate") != std::string::npos && !frameRate)
                frameRate = std::stod(line.substr(line.find(':') + 1));
            unitInMetres |= line.find("x/m") != std::string::npos;
            continue;
        }
        const std::vector<std::string> fields = Split(line, '\t');
        ASSERT_EQ(fields.size(), 5u) << line;
        const int id = std::stoi(fields[0]);
        const int step = std::stoi(fields[1]);
        EXPECT_EQ(fields[4], "0");
        // The ID names the walker: (crowd - 1) x crowdSize + walker, + 2 x crowdSize an entry.
        const int index = (id - 1) % (2 * choices.crowdSize);
        const auto [known, fresh] = walkerOfId.emplace(id, index);
        EXPECT_EQ(known->second, index);
        (void)fresh;
        EXPECT_TRUE(lines
                        .emplace(std::pair{step, index},
                                 std::pair{std::stod(fields[2]), std::stod(fields[3])})
                        .second)
            << line;
    }
    ASSERT_TRUE(frameRate.has_value());
    EXPECT_DOUBLE_EQ(*frameRate, 1 / 0.4);
    EXPECT_TRUE(unitInMetres);

    std::istringstream csv(run.csv);
    std::getline(csv, line);  // the header
    std::size_t walking = 0;
    std::map<int, int> lastStepOf;  // for the ID's entries
    while (std::getline(csv, line)) {
        const std::vector<std::string> f = Split(line, ',');
        if (f[5] == "1") continue;
        ++walking;
        const int step = std::stoi(f[0]);
        const int index = (std::stoi(f[1]) - 1) * choices.crowdSize + std::stoi(f[2]) - 1;
        const auto found = lines.find({step, index});
        ASSERT_NE(found, lines.end()) << line;
        // Three decimals of a pixel against six of a metre.
        EXPECT_NEAR(found->second.first * choices.pixelsPerMetre, std::stod(f[3]), 6e-4) << line;
        EXPECT_NEAR(found->second.second * choices.pixelsPerMetre, std::stod(f[4]), 6e-4) << line;
    }
    EXPECT_EQ(walking, lines.size());
    EXPECT_GT(walking, 0u);
    // A re-entry or a new entry starts a new ID.
    if (GetParam().form == CrowdForm::Cycle || GetParam().inflow > 0) {
        EXPECT_GT(walkerOfId.size(), static_cast<std::size_t>(2 * choices.crowdSize) / 4);
        EXPECT_GT(walkerOfId.rbegin()->first, 2 * choices.crowdSize);
    }
}

// The field's measures, worked out again from the walkers' path in the plainest way (every
// pair of walkers, every cell cut by every other walker).
struct Walker {
    Position at;
    int crowd;
    std::optional<Position> from;
};

double PolygonArea(const std::vector<Position>& polygon) {
    double twice = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Position p = polygon[i];
        const Position q = polygon[(i + 1) % polygon.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::abs(twice) / 2;
}

// The part of `polygon` where a x + b y <= c.
std::vector<Position> Cut(const std::vector<Position>& polygon, double a, double b, double c) {
    std::vector<Position> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Position p = polygon[i];
        const Position q = polygon[(i + 1) % polygon.size()];
        const double fp = a * p.x + b * p.y - c;
        const double fq = a * q.x + b * q.y - c;
        if (fp <= 0) kept.push_back(p);
        if (fp * fq < 0) {
            const double t = fp / (fp - fq);
            kept.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
        }
    }
    return kept;
}

TEST_P(FieldRun, StatsAreTheMeasuresRecomputedFromThePath) {
    const Choices choices = ChoicesOf(GetParam());
    const Recorded run = Record(choices, 22);
    const double ppm = choices.pixelsPerMetre;
    const double left = 90;
    const double right = 310;
    const double top = 200;
    const double bottom = 300;
    const double squareMetres = (right - left) * (bottom - top) / (ppm * ppm);
    const auto inArea = [&](Position p) {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    };

    std::istringstream stats(run.stats);
    std::string line;
    std::getline(stats, line);
    const std::vector<std::string> header = Split(line, ',');
    ASSERT_EQ(header.size(), 13u) << line;
    EXPECT_EQ(header[6], "density");
    int checkedVoronoi = 0;
    for (std::size_t step = 0; std::getline(stats, line); ++step) {
        ASSERT_LT(step, run.path.size());
        const std::vector<std::string> f = Split(line, ',');
        ASSERT_EQ(f.size(), 13u) << line;
        const auto value = [&](std::size_t column) -> std::optional<double> {
            if (f[column].empty()) return std::nullopt;
            return std::stod(f[column]);
        };
        // The walkers walking now, with where they stood a step before when they walked then
        // and did not jump (a re-entry).
        std::vector<Walker> walkers;
        for (std::size_t c = 0; c < kCrowds; ++c) {
            for (std::size_t w = 0; w < run.path[step][c].size(); ++w) {
                const auto& now = run.path[step][c][w];
                if (!now) continue;
                Walker walker{*now, static_cast<int>(c) + 1, std::nullopt};
                if (step > 0 && run.path[step - 1][c][w] &&
                    std::abs(run.path[step - 1][c][w]->y - now->y) < 20)
                    walker.from = run.path[step - 1][c][w];
                walkers.push_back(walker);
            }
        }
        int inside = 0;
        double speeds = 0.0;
        int stepped = 0;
        std::array<int, 2> crossed{};
        for (const Walker& walker : walkers) {
            if (inArea(walker.at)) {
                ++inside;
                if (walker.from) {
                    speeds +=
                        std::hypot(walker.at.x - walker.from->x, walker.at.y - walker.from->y);
                    ++stepped;
                }
            }
            if (walker.from && walker.at.x >= left && walker.at.x <= right) {
                const bool across = walker.crowd == 1 ? walker.from->y < 250 && walker.at.y >= 250
                                                      : walker.from->y > 250 && walker.at.y <= 250;
                crossed[static_cast<std::size_t>(walker.crowd - 1)] += across ? 1 : 0;
            }
        }
        EXPECT_NEAR(*value(6), inside / squareMetres, 1e-6) << line;
        if (step > 0) {
            const double flowUnit = choices.secondsPerStep * (right - left) / ppm;
            EXPECT_NEAR(*value(9), crossed[0] / flowUnit, 1e-6) << line;
            EXPECT_NEAR(*value(10), crossed[1] / flowUnit, 1e-6) << line;
            if (stepped > 0) {
                EXPECT_NEAR(*value(8), speeds / stepped / ppm / choices.secondsPerStep, 1e-6)
                    << line;
            } else {
                EXPECT_FALSE(value(8)) << line;
            }
        }

        // Lanes: each walker in the area against every other there.
        std::vector<const Walker*> here;
        std::array<int, 3> ofCrowd{};
        for (const Walker& walker : walkers) {
            if (!inArea(walker.at)) continue;
            here.push_back(&walker);
            ++ofCrowd[static_cast<std::size_t>(walker.crowd)];
        }
        double phi = 0.0;
        double expected = 0.0;
        int counted = 0;
        for (const Walker* self : here) {
            int own = 0;
            int other = 0;
            for (const Walker* mate : here) {
                if (mate == self || std::abs(mate->at.x - self->at.x) > 4 ||
                    std::abs(mate->at.y - self->at.y) > choices.laneLength / 2)
                    continue;
                (mate->crowd == self->crowd ? own : other) += 1;
            }
            const int n = own + other;
            if (n == 0) continue;
            phi += std::pow(static_cast<double>(own - other) / n, 2);
            const double others = static_cast<double>(here.size()) - 1;
            const double p = (ofCrowd[static_cast<std::size_t>(self->crowd)] - 1) / others;
            const double variance = others > 1 ? n * p * (1 - p) * (others - n) / (others - 1) : 0;
            expected += std::pow(2 * p - 1, 2) + 4 * variance / (n * n);
            ++counted;
        }
        if (counted > 0 && ofCrowd[1] > 0 && ofCrowd[2] > 0 && expected / counted < 1) {
            const double r = expected / counted;
            EXPECT_NEAR(*value(11), (phi / counted - r) / (1 - r), 1e-6) << line;
        } else {
            EXPECT_FALSE(value(11)) << line;
        }
        std::vector<std::array<int, 3>> strips(
            static_cast<std::size_t>(std::ceil((right - left) / 8)));
        for (const Walker* walker : here) {
            const auto strip =
                std::min(strips.size() - 1, static_cast<std::size_t>((walker->at.x - left) / 8));
            ++strips[strip][static_cast<std::size_t>(walker->crowd)];
        }
        int lanes = 0;
        int held = 0;
        for (const auto& strip : strips) {
            const int crowd = strip[1] > strip[2] ? 1 : strip[2] > strip[1] ? 2 : 0;
            if (crowd != 0 && crowd != held) ++lanes;
            if (crowd != 0) held = crowd;
        }
        EXPECT_EQ(*value(12), lanes) << line;

        // Voronoi, every 8th step: each walker between the walls cut by every other.
        if (step % 8 != 0) continue;
        double low = 0;
        double high = 500;
        std::vector<Position> sites;
        for (const Walker& walker : walkers) {
            if (walker.at.x < left || walker.at.x > right) continue;
            sites.push_back(walker.at);
            low = std::min(low, walker.at.y - 1);
            high = std::max(high, walker.at.y + 1);
        }
        if (sites.empty()) {
            EXPECT_FALSE(value(7)) << line;
            continue;
        }
        double persons = 0;
        for (const Position& self : sites) {
            std::vector<Position> cell = {{left, low}, {right, low}, {right, high}, {left, high}};
            for (const Position& other : sites) {
                if (other.x == self.x && other.y == self.y) continue;
                cell = Cut(
                    cell, other.x - self.x, other.y - self.y,
                    (other.x * other.x + other.y * other.y - self.x * self.x - self.y * self.y) /
                        2);
            }
            const double whole = PolygonArea(cell);
            std::vector<Position> part = Cut(cell, -1, 0, -left);
            part = Cut(part, 1, 0, right);
            part = Cut(part, 0, -1, -top);
            part = Cut(part, 0, 1, bottom);
            persons += PolygonArea(part) / whole;
        }
        EXPECT_NEAR(*value(7), persons / squareMetres, 1e-6) << line;
        ++checkedVoronoi;
    }
    EXPECT_GT(checkedVoronoi, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FieldRun,
    ::testing::Values(FieldForm{"cycle_drawn", CrowdForm::Cycle, 0.0, WallForm::Drawn, 150},
                      FieldForm{"one_shot_solid", CrowdForm::OneShot, 0.0, WallForm::Solid, 200},
                      FieldForm{"inflow_solid", CrowdForm::OneShot, 4.0, WallForm::Solid, 150}),
    [](const auto& param) { return std::string(param.param.name); });

// The picture shows the walls where the run's corridor stands from its first paint on: solid
// walls of a 100-pixel corridor the whole length at X = 150 and 250, and no wall left at the
// default's X = 90 (the view was once cleared before the run read its width).
TEST(FieldPicture, DrawsTheWallsOfTheRunsCorridor) {
    Choices choices;
    choices.steps = 3;
    choices.crowdSize = 20;
    choices.walls = WallForm::Solid;
    choices.corridorWidth = 100;
    World world;
    CorridorPicture picture(world);
    std::ostream noLog(nullptr);
    DrawingView view(choices, noLog, picture);
    common::RandomSource random;
    random.Pin(3);
    RunSimulation(world, random, view);
    const common::Canvas& canvas = picture.Canvas();
    for (const int y : {2, 100, 497}) {
        EXPECT_EQ(canvas.Pixel(150, y), kWallColour) << y;
        EXPECT_EQ(canvas.Pixel(250, y), kWallColour) << y;
        EXPECT_EQ(canvas.Pixel(kWallInset, y), kHeadlessGround) << y;
        EXPECT_EQ(canvas.Pixel(kViewWidth - kWallInset, y), kHeadlessGround) << y;
    }
}

}  // namespace
}  // namespace walkflow
