#include "corridor_view.h"

#include <cmath>
#include <cstddef>

namespace walkflow {

double RoundHalfToEven(double value) {
    const double nearest = std::round(value);  // halves away from zero
    if (std::abs(nearest - value) != 0.5) return nearest;
    return 2.0 * std::round(value / 2.0);  // an exact half: the even one of the two neighbours
}

CorridorView::CorridorView(common::Canvas& canvas, const World& world, common::Colour ground)
    : canvas_(canvas), world_(world), ground_(ground) {}

void CorridorView::PaintB() {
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
    canvas_.MoveTo(kWallInset, kWallMargin);
    canvas_.LineTo(kWallInset, height - kWallMargin);
    canvas_.MoveTo(width - kWallInset, kWallMargin);
    canvas_.LineTo(width - kWallInset, height - kWallMargin);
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
