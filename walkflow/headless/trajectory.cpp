#include "trajectory.h"

#include <array>
#include <charconv>
#include <ostream>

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

TrajectoryRecorder::TrajectoryRecorder(RunView& inner, const World& world, const RunState& run,
                                       std::ostream& out)
    : inner_(inner), world_(world), run_(run), out_(out) {
    out_ << kHeader;
}

void TrajectoryRecorder::ShowStep(int step) {
    step_ = step;
    inner_.ShowStep(step);
}

// The walkers have all been placed when the run draws them for the first time.
void TrajectoryRecorder::DrawInitialPositions() {
    inner_.DrawInitialPositions();
    WriteRows(0);
}

// The walls are redrawn at the end of every step, after every walker's turn.
void TrajectoryRecorder::RedrawWalls() {
    inner_.RedrawWalls();
    WriteRows(step_);
}

void TrajectoryRecorder::WriteRows(int step) {
    // Room for any two finite doubles in fixed notation, the numbers and the separators.
    std::array<char, 1024> row;
    char* const end = row.data() + row.size();
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        for (int walker = 1; walker <= world_.crowdSize; ++walker) {
            const Position& position = world_.walkerTable[crowd][walker];
            char* at = Append(row.data(), end, step);
            at = Append(at, end, crowd);
            at = Append(at, end, walker);
            at = Append(at, end, position.x, std::chars_format::fixed, kDecimals);
            at = Append(at, end, position.y, std::chars_format::fixed, kDecimals);
            *at++ = run_.finished[crowd][walker] ? '1' : '0';
            *at++ = '\n';
            out_.write(row.data(), at - row.data());
        }
    }
}

}  // namespace walkflow
