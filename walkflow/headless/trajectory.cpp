#include "trajectory.h"

#include <array>
#include <cctype>
#include <charconv>
#include <ostream>
#include <string>

namespace walkflow {
namespace {

constexpr std::string_view kHeader = "step,crowd,walker,x,y,finished\n";
constexpr int kDecimals = 3;

// Appends `value` in plain decimal (independent of the locale) and a comma, leaving the last
// two places of the row free for the finished flag and the line end.
template <typename T, typename... Format>
char* Append(char* at, char* end, T value, Format... format) {
    at = std::to_chars(at, end - 3, value, format...).ptr;
    *at++ = ',';
    return at;
}

}  // namespace

TrajectoryWriter::TrajectoryWriter(std::ostream& out) : out_(out) {
    out_ << kHeader;
}

void TrajectoryWriter::WriteStep(const RunState& run, const World& world) {
    const int step = run.stepCounter;
    // Room for any two finite doubles in fixed notation, the numbers and the separators.
    std::array<char, 1024> row;
    char* const end = row.data() + row.size();
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        for (int walker = 1; walker <= world.crowdSize; ++walker) {
            const Position& position = world.walkerTable[crowd][walker];
            char* at = Append(row.data(), end, step);
            at = Append(at, end, crowd);
            at = Append(at, end, walker);
            at = Append(at, end, position.x, std::chars_format::fixed, kDecimals);
            at = Append(at, end, position.y, std::chars_format::fixed, kDecimals);
            *at++ = run.finished[crowd][walker] ? '1' : '0';
            *at++ = '\n';
            out_.write(row.data(), at - row.data());
        }
    }
}

FieldTrajectoryWriter::FieldTrajectoryWriter(std::ostream& out) : out_(out) {}

void FieldTrajectoryWriter::WriteStep(const RunState& run, const World& world) {
    const int step = run.stepCounter;
    const double perMetre = run.chosen.pixelsPerMetre;
    std::array<char, 1024> text;
    char* const end = text.data() + text.size();
    if (step == 0) {
        const auto number = [&](double value) {
            return std::string(text.data(), std::to_chars(text.data(), end, value).ptr);
        };
        out_ << "#description: walkflow, two crowds walking towards each other through a "
                "corridor; crowd 1 walks towards larger y, crowd 2 towards smaller y\n"
             << "#framerate: " << number(1.0 / run.chosen.secondsPerStep) << "\n"
             << "#unit: x/m y/m z/m (positions in m, " << number(perMetre) << " pixels a metre)\n"
             << "#geometry: walls at x = " << number(world.sides.left / perMetre)
             << " and x = " << number(world.sides.right / perMetre) << "\n"
             << "#ID: the walker, (crowd - 1) x " << world.crowdSize << " + walker, + "
             << 2 * world.crowdSize << " for each earlier entry\n"
             << "#FR: the step\n"
             << "#ID\tFR\tX\tY\tZ\n";
    }
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        for (int walker = 1; walker <= world.crowdSize; ++walker) {
            const bool finished = run.finished[crowd][walker];
            const bool reentered = step > 0 && !finished && run.lastPassStep[crowd][walker] == step;
            if (step > 0 && ((wasFinished_[crowd][walker] && !finished) || reentered))
                ++entries_[crowd][walker];
            wasFinished_[crowd][walker] = finished;
            if (finished) continue;
            const Position& position = world.walkerTable[crowd][walker];
            const int id = (crowd - 1) * world.crowdSize + walker +
                           2 * world.crowdSize * entries_[crowd][walker];
            char* at = text.data();
            const auto field = [&](auto value, auto... format) {
                at = std::to_chars(at, end - 2, value, format...).ptr;
                *at++ = '\t';
            };
            field(id);
            field(step);
            field(position.x / perMetre, std::chars_format::fixed, 6);
            field(position.y / perMetre, std::chars_format::fixed, 6);
            *at++ = '0';
            *at++ = '\n';
            out_.write(text.data(), at - text.data());
        }
    }
}

bool IsFieldTrajectoryPath(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".txt";
}

}  // namespace walkflow
