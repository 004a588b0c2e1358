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

}  // namespace walkflow
