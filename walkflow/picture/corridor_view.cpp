#include "corridor_view.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace walkflow {

double RoundHalfToEven(double value) {
    // From 2^52 on every double is an integer (infinities and NaN stay as they are too).
    if (!(std::abs(value) < 0x1p52)) return value;
    // Split into the whole part (towards zero) and the fraction: both exact.
    const auto whole = static_cast<std::int64_t>(value);
    const double part = value - static_cast<double>(whole);
    const bool odd = (whole & 1) != 0;
    // Without branches: the fractions are as good as random from call to call.
    const bool up = (part > 0.5) | ((part == 0.5) & odd);
    const bool down = (part < -0.5) | ((part == -0.5) & odd);
    const std::int64_t nearest =
        whole + static_cast<std::int64_t>(up) - static_cast<std::int64_t>(down);
    // A zero keeps the sign of the value, as the library's rounding gives it.
    return std::copysign(static_cast<double>(nearest), value);
}

CorridorView::CorridorView(common::Canvas& canvas, const World& world, common::Colour ground)
    : canvas_(canvas), world_(world), ground_(ground) {}

void CorridorView::DrawEmptyCorridor() {
    canvas_.SetSize(kViewWidth, kViewHeight);
    canvas_.SetBrush(ground_);
    canvas_.Fill();
    canvas_.SetPen(kWallColour);
    DrawWalls();
    canvas_.SetPen(ground_);
}

void CorridorView::RedrawWalls() {
    canvas_.SetPen(kWallColour);
    DrawWalls();
    canvas_.SetPen(ground_);
}

void CorridorView::DrawPosition(int crowd, int walker) {
    canvas_.SetPen(kOutlineColour);
    canvas_.SetBrush(kCrowdColours[static_cast<std::size_t>(crowd - 1)]);
    DrawDisc(world_.walkerTable[crowd][walker]);
}

void CorridorView::EraseWalker(int crowd, int walker) {
    canvas_.SetPen(ground_);
    canvas_.SetBrush(ground_);
    DrawDisc(world_.walkerTable[crowd][walker]);
}

void CorridorView::DrawInitialPositions() {
    for (int crowd = 1; crowd <= kCrowds; ++crowd) {
        for (int walker = 1; walker <= world_.crowdSize; ++walker) DrawPosition(crowd, walker);
    }
}

void CorridorView::DrawWalls() {
    const int width = canvas_.Width();
    const int height = canvas_.Height();
    // At the default width the walls stand kWallInset inside the view's sides; another width
    // puts them at the corridor's sides, rounded. Solid walls run the whole length.
    const bool byDefault =
        world_.sides.left == kWallInset && world_.sides.right == kViewWidth - kWallInset;
    const int left = byDefault ? kWallInset : static_cast<int>(std::lround(world_.sides.left));
    const int right =
        byDefault ? width - kWallInset : static_cast<int>(std::lround(world_.sides.right));
    const int top = world_.walls == WallForm::Solid ? 0 : kWallMargin;
    canvas_.MoveTo(left, top);
    canvas_.LineTo(left, height - top);
    canvas_.MoveTo(right, top);
    canvas_.LineTo(right, height - top);
}

void CorridorView::DrawDisc(const Position& position) {
    const double x = RoundHalfToEven(position.x);
    const double y = RoundHalfToEven(position.y);
    // A disc wholly outside the view leaves no mark. Testing that first also keeps positions
    // far from the view (a parked walker, one far beyond an end) out of the integer range.
    const bool showsAcross = x + kDiscReach > 0 && x - kDiscReach < canvas_.Width();
    const bool showsAlong = y + kDiscReach > 0 && y - kDiscReach < canvas_.Height();
    if (!showsAcross || !showsAlong) return;
    const int centreX = static_cast<int>(x);
    const int centreY = static_cast<int>(y);
    canvas_.Ellipse(centreX - kDiscReach, centreY - kDiscReach, centreX + kDiscReach,
                    centreY + kDiscReach);
}

}  // namespace walkflow
