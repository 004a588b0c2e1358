#include "field_measures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include <boost/polygon/voronoi.hpp>

#include "measures.h"

namespace walkflow {
namespace {

// A convex polygon's corners, counter-clockwise in a frame whose Y grows downwards (the
// orientation does not matter to the clipping).
using Polygon = std::vector<Position>;

// The part of convex `polygon` where a x + b y <= c (Sutherland and Hodgman, one edge), into
// `kept`, which must be another vector.
void ClipHalfPlane(const Polygon& polygon, double a, double b, double c, Polygon& kept) {
    kept.clear();
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Position p = polygon[i];
        const Position q = polygon[(i + 1) % n];
        const double fp = a * p.x + b * p.y - c;
        const double fq = a * q.x + b * q.y - c;
        if (fp <= 0) kept.push_back(p);
        if ((fp < 0 && fq > 0) || (fp > 0 && fq < 0)) {
            const double t = fp / (fp - fq);
            kept.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
        }
    }
}

// `polygon` cut by a x + b y <= c, in place, with `spare` as the other buffer.
void Cut(Polygon& polygon, double a, double b, double c, Polygon& spare) {
    ClipHalfPlane(polygon, a, b, c, spare);
    polygon.swap(spare);
}

void ClipToBox(Polygon& polygon, const MeasurementArea& box, Polygon& spare) {
    Cut(polygon, -1.0, 0.0, -box.left, spare);
    Cut(polygon, 1.0, 0.0, box.right, spare);
    Cut(polygon, 0.0, -1.0, -box.top, spare);
    Cut(polygon, 0.0, 1.0, box.bottom, spare);
}

double AreaOf(const Polygon& polygon) {
    double twice = 0.0;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Position p = polygon[i];
        const Position q = polygon[(i + 1) % n];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::abs(twice) / 2;
}

// The band of the corridor whose walkers the Voronoi cells are first made of: the area and
// this many pixels before and after it. It widens, doubling, until no
// walker beyond it could cut a cell that reaches into the area.
constexpr double kVoronoiMargin = 96.0;

// Voronoi sites on a grid of 1/1024 pixel, which Boost.Polygon's exact predicates need.
constexpr double kSiteGrid = 1024.0;

struct Site {
    std::int32_t x;
    std::int32_t y;
};

}  // namespace
}  // namespace walkflow

template <>
struct boost::polygon::geometry_concept<walkflow::Site> {
    using type = point_concept;
};
template <>
struct boost::polygon::point_traits<walkflow::Site> {
    using coordinate_type = std::int32_t;
    static coordinate_type get(const walkflow::Site& site, orientation_2d orient) {
        return orient == HORIZONTAL ? site.x : site.y;
    }
};

namespace walkflow {

MeasurementArea AreaOf(const CorridorSides& sides, double areaAt, double areaLength) {
    const double top = std::max(kCorridorTop, areaAt - areaLength / 2);
    const double bottom = std::min(kCorridorBottom, areaAt + areaLength / 2);
    return {sides.left, sides.right, top, std::max(top, bottom)};
}

double ClassicDensity(std::span<const FieldWalker> walkers, const MeasurementArea& area,
                      const FieldScale& scale) {
    int inside = 0;
    for (const FieldWalker& walker : walkers) inside += area.Holds(walker.at) ? 1 : 0;
    const double squareMetres =
        area.Width() * area.Length() / (scale.pixelsPerMetre * scale.pixelsPerMetre);
    return inside / squareMetres;
}

std::optional<double> VoronoiDensity(std::span<const FieldWalker> walkers,
                                     const MeasurementArea& area, const CorridorSides& sides,
                                     const FieldScale& scale) {
    // The walkers between the walls, and the box their cells are cut to: the walls, and the
    // corridor's length or beyond to the farthest walker.
    std::vector<Position> at;
    std::vector<Site> sites;
    double top = 0.0;
    double bottom = kViewHeight;
    for (const FieldWalker& walker : walkers) {
        if (walker.at.x < sides.left || walker.at.x > sides.right) continue;
        at.push_back(walker.at);
        sites.push_back({static_cast<std::int32_t>(std::lround(walker.at.x * kSiteGrid)),
                         static_cast<std::int32_t>(std::lround(walker.at.y * kSiteGrid))});
        top = std::min(top, walker.at.y - 1.0);
        bottom = std::max(bottom, walker.at.y + 1.0);
    }
    if (at.empty() || area.Length() <= 0.0) return std::nullopt;
    const MeasurementArea box{sides.left, sides.right, top, bottom};

    // Only cells that reach into the area count, and only walkers near it can make those. The
    // cells are made of the walkers of a band around the area, each holding its true cell; a
    // cell that reaches into the area is its true cell when no walker beyond the band stands
    // closer to one of its corners than the cell's own walker (the cell is convex, and a
    // walker that took a part of it would take a corner), which holds at once for a corner
    // inside the band nearer its walker than the band's ends. A walker beyond the band whose
    // cell reached into the area would take a part of the band's cell holding that place, so
    // that check fails too; then the band widens.
    boost::polygon::voronoi_diagram<double> diagram;
    std::vector<std::size_t> inBand;
    std::vector<Site> bandSites;
    std::vector<Position> beyond;  // the walkers beyond the band, by Y
    Polygon polygon;
    Polygon spare;
    polygon.reserve(64);
    spare.reserve(64);
    constexpr double kOpen = std::numeric_limits<double>::infinity();
    for (double margin = kVoronoiMargin;; margin *= 2) {
        const double bandTop = std::max(top, area.top - margin);
        const double bandBottom = std::min(bottom, area.bottom + margin);
        const bool whole = bandTop == top && bandBottom == bottom;
        inBand.clear();
        bandSites.clear();
        beyond.clear();
        for (std::size_t i = 0; i < at.size(); ++i) {
            if (at[i].y < bandTop || at[i].y > bandBottom) {
                beyond.push_back(at[i]);
                continue;
            }
            inBand.push_back(i);
            bandSites.push_back(sites[i]);
        }
        std::sort(beyond.begin(), beyond.end(),
                  [](const Position& a, const Position& b) { return a.y < b.y; });
        // The band's cells cover it only when it holds a walker.
        if (bandSites.empty() && !whole) continue;
        diagram.clear();
        boost::polygon::construct_voronoi(bandSites.begin(), bandSites.end(), &diagram);
        double persons = 0.0;
        bool exact = true;
        for (const auto& cell : diagram.cells()) {
            // A closed cell whose corners all lie before or after the area cannot reach it.
            {
                const auto* edge = cell.incident_edge();
                bool closed = edge != nullptr;
                double minY = kOpen;
                double maxY = -kOpen;
                if (closed) {
                    do {
                        const auto* corner = edge->vertex0();
                        if (corner == nullptr) {
                            closed = false;
                            break;
                        }
                        minY = std::min(minY, corner->y() / kSiteGrid);
                        maxY = std::max(maxY, corner->y() / kSiteGrid);
                        edge = edge->next();
                    } while (edge != cell.incident_edge());
                }
                // A pixel's margin for the sites rounded to the grid.
                if (closed && (maxY < area.top - 1.0 || minY > area.bottom + 1.0)) continue;
            }
            const Position self = at[inBand[cell.source_index()]];
            polygon.assign({{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom},
                            {box.left, box.bottom}});
            // The cell among the band's walkers: the box cut by the bisector with each Voronoi
            // neighbour, |p - self|^2 <= |p - other|^2. It holds the true cell.
            const auto* edge = cell.incident_edge();
            if (edge != nullptr) {
                do {
                    const Position other = at[inBand[edge->twin()->cell()->source_index()]];
                    const double a = other.x - self.x;
                    const double b = other.y - self.y;
                    const double c = (other.x * other.x + other.y * other.y - self.x * self.x -
                                      self.y * self.y) / 2;
                    Cut(polygon, a, b, c, spare);
                    edge = edge->next();
                } while (edge != cell.incident_edge() && !polygon.empty());
            }
            double minY = kOpen;
            double maxY = -kOpen;
            for (const Position& corner : polygon) {
                minY = std::min(minY, corner.y);
                maxY = std::max(maxY, corner.y);
            }
            if (polygon.empty() || maxY < area.top || minY > area.bottom) continue;
            if (!whole) {
                for (const Position& corner : polygon) {
                    const double toTop = bandTop == top ? kOpen : corner.y - bandTop;
                    const double toBottom = bandBottom == bottom ? kOpen : bandBottom - corner.y;
                    const double reach = std::max(0.0, std::min(toTop, toBottom));
                    const double dx = corner.x - self.x;
                    const double dy = corner.y - self.y;
                    const double squared = dx * dx + dy * dy;
                    if (squared <= reach * reach) continue;
                    // Farther from its walker than from an end: a walker beyond the band that
                    // stands closer to the corner would cut the cell.
                    const double r = std::sqrt(squared);
                    const auto from = std::lower_bound(
                        beyond.begin(), beyond.end(), corner.y - r,
                        [](const Position& site, double y) { return site.y < y; });
                    for (auto it = from; it != beyond.end() && it->y <= corner.y + r; ++it) {
                        const double ox = corner.x - it->x;
                        const double oy = corner.y - it->y;
                        if (ox * ox + oy * oy < squared) exact = false;
                    }
                }
                if (!exact) break;
            }
            const double cellArea = AreaOf(polygon);
            if (cellArea <= 0.0) continue;
            ClipToBox(polygon, area, spare);
            persons += AreaOf(polygon) / cellArea;
        }
        if (!exact) continue;
        const double squareMetres =
            area.Width() * area.Length() / (scale.pixelsPerMetre * scale.pixelsPerMetre);
        return persons / squareMetres;
    }
}

std::optional<double> MeanSpeed(std::span<const FieldWalker> walkers, const MeasurementArea& area,
                                const FieldScale& scale) {
    double sum = 0.0;
    int counted = 0;
    for (const FieldWalker& walker : walkers) {
        if (!walker.stepped || !area.Holds(walker.to)) continue;
        const double dx = walker.to.x - walker.from.x;
        const double dy = walker.to.y - walker.from.y;
        sum += std::sqrt(dx * dx + dy * dy);
        ++counted;
    }
    if (counted == 0) return std::nullopt;
    return sum / counted / scale.pixelsPerMetre / scale.secondsPerStep;
}

double SpecificFlow(std::span<const FieldWalker> walkers, int crowd, const MeasurementArea& area,
                    const FieldScale& scale) {
    const double line = area.MiddleY();
    int crossed = 0;
    for (const FieldWalker& walker : walkers) {
        if (walker.crowd != crowd || !walker.stepped) continue;
        if (walker.to.x < area.left || walker.to.x > area.right) continue;
        const bool across = crowd == 1 ? walker.from.y < line && walker.to.y >= line
                                       : walker.from.y > line && walker.to.y <= line;
        crossed += across ? 1 : 0;
    }
    return crossed / (scale.secondsPerStep * area.Width() / scale.pixelsPerMetre);
}

std::optional<double> LaneIndex(std::span<const FieldWalker> walkers, const MeasurementArea& area,
                                double laneLength) {
    std::vector<const FieldWalker*> inside;
    std::array<int, kCrowds + 1> ofCrowd{};
    for (const FieldWalker& walker : walkers) {
        if (!area.Holds(walker.at)) continue;
        inside.push_back(&walker);
        ++ofCrowd[static_cast<std::size_t>(walker.crowd)];
    }
    if (ofCrowd[1] == 0 || ofCrowd[2] == 0) return std::nullopt;
    // By X, so that each walker's lane mates are a run of its neighbours in that order.
    std::sort(inside.begin(), inside.end(),
              [](const FieldWalker* a, const FieldWalker* b) { return a->at.x < b->at.x; });
    const int all = static_cast<int>(inside.size());
    const double reach = laneLength / 2;
    double phi = 0.0;
    double expected = 0.0;
    int counted = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const FieldWalker& self = *inside[i];
        while (self.at.x - inside[first]->at.x > kLaneHalfWidth) ++first;
        int own = 0;
        int other = 0;
        for (std::size_t j = first; j < inside.size(); ++j) {
            const FieldWalker& mate = *inside[j];
            if (mate.at.x - self.at.x > kLaneHalfWidth) break;
            if (j == i || std::abs(mate.at.y - self.at.y) > reach) continue;
            (mate.crowd == self.crowd ? own : other) += 1;
        }
        const int n = own + other;
        if (n == 0) continue;
        const double balance = static_cast<double>(own - other) / n;
        phi += balance * balance;
        // Shuffled labels: own ~ hypergeometric, n drawn from the all - 1 others, of which
        // ofCrowd - 1 share the walker's crowd. E[(2 own / n - 1)^2] = (2p - 1)^2 + 4 Var / n^2.
        const int others = all - 1;
        const double p = static_cast<double>(ofCrowd[static_cast<std::size_t>(self.crowd)] - 1) /
                         others;
        const double variance =
            others > 1 ? n * p * (1 - p) * (others - n) / (others - 1) : 0.0;
        expected += (2 * p - 1) * (2 * p - 1) + 4 * variance / (static_cast<double>(n) * n);
        ++counted;
    }
    if (counted == 0) return std::nullopt;
    const double meanPhi = phi / counted;
    const double meanExpected = expected / counted;
    if (meanExpected >= 1.0) return std::nullopt;
    return (meanPhi - meanExpected) / (1 - meanExpected);
}

int LaneCount(std::span<const FieldWalker> walkers, const MeasurementArea& area) {
    const int strips = std::max(1, static_cast<int>(std::ceil(area.Width() / kLaneStrip)));
    std::vector<std::array<int, kCrowds + 1>> counts(static_cast<std::size_t>(strips));
    for (const FieldWalker& walker : walkers) {
        if (!area.Holds(walker.at)) continue;
        const int strip =
            std::min(strips - 1, static_cast<int>((walker.at.x - area.left) / kLaneStrip));
        ++counts[static_cast<std::size_t>(strip)][static_cast<std::size_t>(walker.crowd)];
    }
    int lanes = 0;
    int held = 0;
    for (const auto& count : counts) {
        const int crowd = count[1] > count[2] ? 1 : count[2] > count[1] ? 2 : 0;
        if (crowd == 0 || crowd == held) continue;
        ++lanes;
        held = crowd;
    }
    return lanes;
}

}  // namespace walkflow
