#pragma once
// The measures of pedestrian research, taken in a measurement area of the corridor and given in
// metres and seconds: classic and Voronoi density, mean speed, specific flow across a line, a
// local lane index and the number of lanes. They read a list of walkers, so that a test can
// place a few by hand; MeasuresRecorder feeds them the run's walkers.

#include <optional>
#include <span>
#include <vector>

#include "world.h"

namespace walkflow {

/// How pixels and steps become metres and seconds.
struct FieldScale {
    double pixelsPerMetre = 15.0;
    double secondsPerStep = 0.35;
};

/// The measurement area, in pixels: left <= x <= right, top <= y <= bottom. Its middle line
/// Y = (top + bottom) / 2 is where the flow is counted.
struct MeasurementArea {
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    bool Holds(Position p) const {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    double Width() const { return right - left; }
    double Length() const { return bottom - top; }
    double MiddleY() const { return (top + bottom) / 2; }
};

/// The area a run's choices name: Y from areaAt - areaLength / 2 to areaAt + areaLength / 2,
/// cut to the corridor's length, between the walls.
MeasurementArea AreaOf(const CorridorSides& sides, double areaAt, double areaLength);

/// A walker still walking, as the field's measures see it: where it stands, its crowd and,
/// when it took a walking step since the last measure, where the step began and ended (a walker
/// that entered since has none; one that re-entered ended its step where it passed its far
/// end).
struct FieldWalker {
    Position at;
    int crowd = 1;
    bool stepped = false;
    Position from;
    Position to;
};

/// Persons in the area / its area in m^2 (the classic density).
double ClassicDensity(std::span<const FieldWalker> walkers, const MeasurementArea& area,
                      const FieldScale& scale);

/// The Voronoi density (Steffen and Seyfried 2010, as PedPy computes it): each walker between
/// the walls owns its Voronoi cell, cut to the corridor (the walls, and the walkers' whole
/// length), and spreads one person evenly over it; the density is the persons so spread over
/// the area / its area in m^2: sum over the walkers of |cell n area| / |cell|, / |area|.
/// Walkers at the same place (to 1/1024 pixel) count once. None without walkers.
std::optional<double> VoronoiDensity(std::span<const FieldWalker> walkers,
                                     const MeasurementArea& area, const CorridorSides& sides,
                                     const FieldScale& scale);

/// The mean speed in m/s of the walkers whose step ended in the area: the length of the step
/// over a step's seconds. None when no such walker.
std::optional<double> MeanSpeed(std::span<const FieldWalker> walkers, const MeasurementArea& area,
                                const FieldScale& scale);

/// The specific flow of `crowd` across the area's middle line, in persons a metre of width and
/// a second: its walkers whose step crossed the line in its walking direction (crowd 1 down,
/// crowd 2 up) / (a step's seconds x the area's width in metres).
double SpecificFlow(std::span<const FieldWalker> walkers, int crowd, const MeasurementArea& area,
                    const FieldScale& scale);

/// The local lane index, normalised: for each walker in the area, s and o count the other
/// walkers in the area of its own and of the other crowd within kLaneHalfWidth across and
/// laneLength / 2 along the corridor; phi = ((s - o) / (s + o))^2 over the walkers with
/// s + o > 0 (the lane order parameter of Rex and Loewen 2007, made local). Its mean Phi is
/// set against R, the mean of what each phi is expected to be were the crowds' labels shuffled
/// among the walkers in the area (hypergeometric): (Phi - R) / (1 - R), 0 when the crowds mix
/// at random, 1 in clean lanes, below 0 when they alternate. None when no walker has a
/// neighbour, or only one crowd is in the area.
std::optional<double> LaneIndex(std::span<const FieldWalker> walkers, const MeasurementArea& area,
                                double laneLength);

/// The width of one lane's strip in LaneCount: a walker's least distance and two pixels.
inline constexpr double kLaneStrip = 8.0;

/// The lanes across the area: its width cut into strips of kLaneStrip pixels from its left
/// side, each strip held by the crowd with more walkers in it in the area (strips with none, or
/// as many of each, hold nothing); the lanes are the runs of strips held by one crowd, read
/// across and skipping the strips that hold nothing. 0 when the area is empty.
int LaneCount(std::span<const FieldWalker> walkers, const MeasurementArea& area);

}  // namespace walkflow
