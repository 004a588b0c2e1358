#include "field_measures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "measures.h"

namespace walkflow {
namespace {

// A convex polygon's corners, counter-clockwise in a frame whose Y grows downwards (the
// orientation does not matter to the clipping).
using Polygon = std::vector<Position>;

// The part of convex `polygon` where a x + b y <= c (Sutherland and Hodgman, one edge), into
// `kept`, which must be another vector. `side` holds a x + b y - c of each corner.
void ClipHalfPlane(const Polygon& polygon, const double* side, Polygon& kept) {
    const std::size_t n = polygon.size();
    // Each edge keeps at most its first corner and a crossing.
    kept.resize(2 * n);
    Position* out = kept.data();
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t next = i + 1 == n ? 0 : i + 1;
        const Position p = polygon[i];
        const Position q = polygon[next];
        const double fp = side[i];
        const double fq = side[next];
        out[k] = p;
        k += fp <= 0 ? 1 : 0;
        if ((fp < 0 && fq > 0) || (fp > 0 && fq < 0)) {
            const double t = fp / (fp - fq);
            out[k++] = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
        }
    }
    kept.resize(k);
}

// `polygon` cut by a x + b y <= c, in place, with `spare` as the other buffer and `side` for
// the corners' sides; false, and the polygon as it was, when the cut leaves out no corner.
bool Cut(Polygon& polygon, double a, double b, double c, Polygon& spare,
         std::vector<double>& side) {
    const std::size_t n = polygon.size();
    if (side.size() < n) side.resize(2 * n);
    double* sides = side.data();
    const Position* corners = polygon.data();
    bool out = false;
    for (std::size_t i = 0; i < n; ++i) {
        sides[i] = a * corners[i].x + b * corners[i].y - c;
        out |= sides[i] > 0;
    }
    if (!out) return false;
    ClipHalfPlane(polygon, sides, spare);
    polygon.swap(spare);
    return true;
}

void ClipToBox(Polygon& polygon, const MeasurementArea& box, Polygon& spare,
               std::vector<double>& side) {
    Cut(polygon, -1.0, 0.0, -box.left, spare, side);
    Cut(polygon, 1.0, 0.0, box.right, spare, side);
    Cut(polygon, 0.0, -1.0, -box.top, spare, side);
    Cut(polygon, 0.0, 1.0, box.bottom, spare, side);
}

double AreaOf(const Polygon& polygon) {
    double twice = 0.0;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Position p = polygon[i];
        const Position q = polygon[i + 1 == n ? 0 : i + 1];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::abs(twice) / 2;
}

// The largest squared distance from `from` to a corner of `polygon`: no point of the convex
// polygon lies farther.
double FarthestSquared(const Polygon& polygon, Position from) {
    double farthest = 0.0;
    for (const Position& corner : polygon) {
        const double dx = corner.x - from.x;
        const double dy = corner.y - from.y;
        farthest = std::max(farthest, dx * dx + dy * dy);
    }
    return farthest;
}

// A stretch of a line across the corridor, from X = low to X = high.
struct Span {
    double low;
    double high;
};

// Where convex `polygon` meets the line Y = y, between X = left and X = right (low > high when
// nowhere).
Span SpanOnLine(const Polygon& polygon, double y, double left, double right) {
    Span span{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Position p = polygon[i];
        const Position q = polygon[i + 1 == n ? 0 : i + 1];
        if ((p.y - y) * (q.y - y) > 0 || p.y == q.y) continue;
        const double x = p.x + (y - p.y) / (q.y - p.y) * (q.x - p.x);
        span.low = std::min(span.low, x);
        span.high = std::max(span.high, x);
    }
    span.low = std::max(span.low, left);
    span.high = std::min(span.high, right);
    return span;
}

// Whether `spans` cover the line from X = left to X = right. Cells that meet share their ends
// but for rounding: gaps narrower than kSpanGap count as none.
constexpr double kSpanGap = 1e-9;
bool Covers(const std::vector<Span>& spans, double left, double right, std::vector<Span>& sorted) {
    sorted = spans;
    std::sort(sorted.begin(), sorted.end(),
              [](const Span& a, const Span& b) { return a.low < b.low; });
    double reached = left;
    for (const Span& span : sorted) {
        if (span.low > reached + kSpanGap) return false;
        reached = std::max(reached, span.high);
    }
    return reached >= right - kSpanGap;
}

// Whether every corner of `polygon` lies in `area`, none on its ends (Y = top, Y = bottom).
bool Within(const Polygon& polygon, const MeasurementArea& area) {
    bool within = true;
    for (const Position& corner : polygon) {
        within = within && corner.y > area.top && corner.y < area.bottom && corner.x >= area.left &&
                 corner.x <= area.right;
    }
    return within;
}

// Whether every corner of `polygon` lies before, after or beside `area`, all on one side.
bool Off(const Polygon& polygon, const MeasurementArea& area) {
    bool before = true;
    bool after = true;
    bool left = true;
    bool right = true;
    for (const Position& corner : polygon) {
        before = before && corner.y < area.top;
        after = after && corner.y > area.bottom;
        left = left && corner.x < area.left;
        right = right && corner.x > area.right;
    }
    return before || after || left || right;
}

// Voronoi sites on a grid of 1/1024 pixel: walkers at the same place on it are one site, and
// the persons of the cells are summed in the order of their sites on it, by X and then by Y
// (the order in which this measure has always summed them, so that a seeded run's values
// stay what they were).
constexpr double kSiteGrid = 1024.0;

// A coordinate on the grid, rounded half away from zero (std::lround, without its call: v +
// 0.5 is exact for |v| < 2^52, and truncation then floors).
std::int32_t OnGrid(double coordinate) {
    const double v = coordinate * kSiteGrid;
    if (!(std::abs(v) < 1e9)) return static_cast<std::int32_t>(std::lround(v));
    return static_cast<std::int32_t>(v >= 0 ? static_cast<std::int64_t>(v + 0.5)
                                            : -static_cast<std::int64_t>(-v + 0.5));
}

// The side in pixels of the buckets the sites are sorted into, so that a site's neighbours
// are read from the buckets around its own.
constexpr double kBucket = 20.0;

// A site's place on the grid may differ from the walker's by half a grid step; the distances
// that bound a search leave this much for it.
constexpr double kGridSlack = 1.0 / kSiteGrid;

constexpr double kNone = std::numeric_limits<double>::infinity();

// One cell's persons in the area, with its site on the grid for the order of the sum.
struct CellPersons {
    std::int64_t place;  // by X, then by Y
    double persons;
};

std::int64_t PlaceOf(std::int32_t x, std::int32_t y) {
    return static_cast<std::int64_t>(x) * (std::int64_t{1} << 32) +
           (static_cast<std::int64_t>(y) + (std::int64_t{1} << 31));
}

// A site that may own a part of the area, `away` from it, before it (end 0) or after it.
struct Waiting {
    double away;
    int site;
    int end;
};

// What the Voronoi density keeps from one step to the next, so that measuring a run
// allocates nothing per step; one for each thread, as a sweep measures its runs side by side.
struct VoronoiWork {
    // The walkers between the walls, as given.
    std::vector<Position> at;
    std::vector<std::int32_t> atX;  // on the grid
    std::vector<std::int32_t> atY;
    std::vector<int> bucketOf;
    std::vector<int> cursor;
    // The sites, bucket by bucket (a walker at the place of an earlier one left out): bucket
    // b's are start[b] to start[b + 1].
    std::vector<int> start;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<std::int32_t> gridX;
    std::vector<std::int32_t> gridY;
    std::vector<int> row;
    std::vector<int> column;
    std::vector<CellPersons> cells;
    std::vector<Waiting> later;
    std::array<std::vector<Span>, 2> ends;  // where the cells read meet each end of the area
    std::vector<Span> spans;
    std::vector<double> side;
    Polygon polygon;
    Polygon part;
    Polygon spare;
};

// The buckets: kBucket-pixel squares, columns from the left wall, rows from the top of the
// measurement area (so that whole rows lie before or after it), `rows` of them from rowFirst.
struct Buckets {
    double left = 0.0;
    double top = 0.0;
    int columns = 1;
    int rowFirst = 0;
    int rows = 1;
    int Index(int row, int column) const { return row * columns + column; }
    int ColumnOf(double x) const {
        return std::clamp(static_cast<int>(std::floor((x - left) / kBucket)), 0, columns - 1);
    }
    int RowOf(double y) const {
        return std::clamp(static_cast<int>(std::floor((y - top) / kBucket)) - rowFirst, 0,
                          rows - 1);
    }
};

// Rows rowLow..rowHigh and columns columnLow..columnHigh of the buckets.
struct BucketBlock {
    int rowLow = 0;
    int rowHigh = -1;
    int columnLow = 0;
    int columnHigh = -1;
};

// The Voronoi cell of site `self` among all sites, cut to `box`, into work.polygon: the box
// cut by the bisector with each other site. A site at distance D from `self` cuts off only
// points farther than D / 2 from it, so a site twice as far as the cell's farthest corner
// leaves the cell as it is: the sites of the site's bucket and the eight around it are read
// first, then the buckets read grow until they hold every site within twice the farthest
// corner's distance. The order of the cuts does not change the cell (only, in the last bits,
// where its corners fall).
//
// Its site in the area, the cell is cut only until it lies wholly in the area (it then spreads
// its one person there, whatever its shape); else only until it lies wholly before, after or
// beside the area (it then spreads none there).
enum class Found { kCell, kInArea, kOffArea };
Found CellOf(int self, const Buckets& buckets, const MeasurementArea& box,
             const MeasurementArea& area, VoronoiWork& work) {
    const double* const xs = work.x.data();
    const double* const ys = work.y.data();
    const int* const start = work.start.data();
    const Position s{xs[self], ys[self]};
    Polygon& polygon = work.polygon;
    polygon.assign({{box.left, box.top},
                    {box.right, box.top},
                    {box.right, box.bottom},
                    {box.left, box.bottom}});
    double reach = FarthestSquared(polygon, s);
    const bool in = area.Holds(s);
    bool wholly = false;
    // |p - self|^2 <= |p - other|^2, when site `other` can cut the cell.
    const auto cutByOne = [&](int other) {
        const Position o{xs[other], ys[other]};
        const double a = o.x - s.x;
        const double b = o.y - s.y;
        if (a * a + b * b > 4 * reach || other == self) return;
        const double c = (o.x * o.x + o.y * o.y - s.x * s.x - s.y * s.y) / 2;
        if (!Cut(polygon, a, b, c, work.spare, work.side) || polygon.empty()) return;
        reach = FarthestSquared(polygon, s);
        wholly = in ? Within(polygon, area) : Off(polygon, area);
    };
    const auto cut = [&]() { return polygon.empty() || wholly; };
    // The sites of buckets first..last of a row (they hold them one after the other).
    const auto cutBy = [&](int first, int last) {
        for (int other = start[first]; other < start[last + 1] && !cut(); ++other) cutByOne(other);
    };
    // The sites of two stretches of buckets by turns, one of each.
    const auto cutByTurns = [&](int first, int last, int otherFirst, int otherLast) {
        int one = start[first];
        int two = start[otherFirst];
        const int oneEnd = start[last + 1];
        const int twoEnd = start[otherLast + 1];
        while ((one < oneEnd || two < twoEnd) && !cut()) {
            if (one < oneEnd) cutByOne(one++);
            if (two < twoEnd && !cut()) cutByOne(two++);
        }
    };
    const int row = work.row[static_cast<std::size_t>(self)];
    const int column = work.column[static_cast<std::size_t>(self)];
    // Its own bucket first, then the two on either side of it by turns and the rows before
    // and after it by turns: its nearest neighbours are likely there, and a cell cut from all
    // sides soon lies too near its site for most others to cut it. For a site in the area the
    // rows before and after come first, as they decide whether its cell lies in the area.
    const BucketBlock around{std::max(0, row - 1), std::min(buckets.rows - 1, row + 1),
                             std::max(0, column - 1), std::min(buckets.columns - 1, column + 1)};
    const int here = buckets.Index(row, column);
    cutBy(here, here);
    const bool above = around.rowLow < row;
    const bool below = around.rowHigh > row;
    const auto beside = [&]() {
        cutByTurns(buckets.Index(row, around.columnLow), here - 1, here + 1,
                   buckets.Index(row, around.columnHigh));
    };
    const auto beforeAndAfter = [&]() {
        cutByTurns(above ? buckets.Index(row - 1, around.columnLow) : 0,
                   above ? buckets.Index(row - 1, around.columnHigh) : -1,
                   below ? buckets.Index(row + 1, around.columnLow) : 0,
                   below ? buckets.Index(row + 1, around.columnHigh) : -1);
    };
    if (in) {
        beforeAndAfter();
        beside();
    } else {
        beside();
        beforeAndAfter();
    }
    BucketBlock read = around;
    while (!cut()) {
        BucketBlock next;
        {
            // Every site beyond the buckets read stands beyond one of their sides that is not
            // an edge of the grid, at least as far away as that side.
            const double covered =
                std::min(
                    {read.columnLow == 0 ? kNone : s.x - (buckets.left + read.columnLow * kBucket),
                     read.columnHigh == buckets.columns - 1
                         ? kNone
                         : buckets.left + (read.columnHigh + 1) * kBucket - s.x,
                     read.rowLow == 0
                         ? kNone
                         : s.y - (buckets.top + (buckets.rowFirst + read.rowLow) * kBucket),
                     read.rowHigh == buckets.rows - 1
                         ? kNone
                         : buckets.top + (buckets.rowFirst + read.rowHigh + 1) * kBucket - s.y}) -
                2 * kGridSlack;
            if (covered == kNone || (covered > 0 && 4 * reach <= covered * covered))
                return Found::kCell;
            // At most twice as far as read so far at a time.
            const double radius =
                std::min(2 * std::sqrt(reach), 2 * std::max(covered, 0.0) + kBucket) +
                2 * kGridSlack;
            next = {std::min(read.rowLow, buckets.RowOf(s.y - radius)),
                    std::max(read.rowHigh, buckets.RowOf(s.y + radius)),
                    std::min(read.columnLow, buckets.ColumnOf(s.x - radius)),
                    std::max(read.columnHigh, buckets.ColumnOf(s.x + radius))};
        }
        for (int r = next.rowLow; r <= next.rowHigh && !cut(); ++r) {
            if (r < read.rowLow || r > read.rowHigh) {
                cutBy(buckets.Index(r, next.columnLow), buckets.Index(r, next.columnHigh));
                continue;
            }
            if (next.columnLow < read.columnLow)
                cutBy(buckets.Index(r, next.columnLow), buckets.Index(r, read.columnLow - 1));
            if (next.columnHigh > read.columnHigh && !cut())
                cutBy(buckets.Index(r, read.columnHigh + 1), buckets.Index(r, next.columnHigh));
        }
        read = next;
    }
    if (polygon.empty() || !wholly) return Found::kCell;
    return in ? Found::kInArea : Found::kOffArea;
}

}  // namespace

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
    thread_local VoronoiWork work;
    // The walkers between the walls, and the box their cells are cut to: the walls, and the
    // corridor's length or beyond to the farthest walker.
    work.at.resize(walkers.size());
    work.atX.resize(walkers.size());
    work.atY.resize(walkers.size());
    work.bucketOf.resize(walkers.size());
    std::size_t walking = 0;
    double top = 0.0;
    double bottom = kViewHeight;
    std::int32_t gridTop = std::numeric_limits<std::int32_t>::max();
    std::int32_t gridBottom = std::numeric_limits<std::int32_t>::min();
    for (const FieldWalker& walker : walkers) {
        if (walker.at.x < sides.left || walker.at.x > sides.right) continue;
        work.at[walking] = walker.at;
        work.atX[walking] = OnGrid(walker.at.x);
        const std::int32_t y = work.atY[walking] = OnGrid(walker.at.y);
        gridTop = std::min(gridTop, y);
        gridBottom = std::max(gridBottom, y);
        top = std::min(top, walker.at.y - 1.0);
        bottom = std::max(bottom, walker.at.y + 1.0);
        ++walking;
    }
    if (walking == 0 || area.Length() <= 0.0) return std::nullopt;
    const MeasurementArea box{sides.left, sides.right, top, bottom};

    // The walkers into buckets by their places on the grid, so that walkers at one place share
    // a bucket; of those, the first makes the site.
    Buckets buckets;
    buckets.left = sides.left;
    buckets.top = area.top;
    buckets.columns = std::max(1, static_cast<int>(std::ceil(sides.Width() / kBucket)));
    buckets.rowFirst = static_cast<int>(std::floor((gridTop / kSiteGrid - area.top) / kBucket));
    buckets.rows = static_cast<int>(std::floor((gridBottom / kSiteGrid - area.top) / kBucket)) -
                   buckets.rowFirst + 1;
    const auto bucketCount = static_cast<std::size_t>(buckets.rows * buckets.columns);
    work.start.assign(bucketCount + 1, 0);
    for (std::size_t i = 0; i < walking; ++i) {
        const int bucket = buckets.Index(buckets.RowOf(work.atY[i] / kSiteGrid),
                                         buckets.ColumnOf(work.atX[i] / kSiteGrid));
        work.bucketOf[i] = bucket;
        ++work.start[static_cast<std::size_t>(bucket) + 1];
    }
    for (std::size_t b = 0; b < bucketCount; ++b) work.start[b + 1] += work.start[b];
    work.cursor.assign(work.start.begin(), work.start.end() - 1);
    work.x.resize(walking);
    work.y.resize(walking);
    work.gridX.resize(walking);
    work.gridY.resize(walking);
    work.row.resize(walking);
    work.column.resize(walking);
    for (std::size_t i = 0; i < walking; ++i) {
        const auto bucket = static_cast<std::size_t>(work.bucketOf[i]);
        const auto k = static_cast<std::size_t>(work.cursor[bucket]++);
        work.x[k] = work.at[i].x;
        work.y[k] = work.at[i].y;
        work.gridX[k] = work.atX[i];
        work.gridY[k] = work.atY[i];
        work.row[k] = static_cast<int>(bucket) / buckets.columns;
        work.column[k] = static_cast<int>(bucket) % buckets.columns;
    }
    // Walkers at one place: all but the first left out.
    bool again = false;
    for (std::size_t b = 0; b < bucketCount && !again; ++b) {
        for (int k = work.start[b] + 1; k < work.start[b + 1]; ++k) {
            for (int j = work.start[b]; j < k; ++j) {
                again = again || (work.gridX[static_cast<std::size_t>(j)] ==
                                      work.gridX[static_cast<std::size_t>(k)] &&
                                  work.gridY[static_cast<std::size_t>(j)] ==
                                      work.gridY[static_cast<std::size_t>(k)]);
            }
        }
    }
    if (again) {
        std::size_t kept = 0;
        for (std::size_t b = 0; b < bucketCount; ++b) {
            const std::size_t first = kept;
            for (int k = work.start[b]; k < work.start[b + 1]; ++k) {
                const auto i = static_cast<std::size_t>(k);
                bool seen = false;
                for (std::size_t j = first; j < kept; ++j)
                    seen =
                        seen || (work.gridX[j] == work.gridX[i] && work.gridY[j] == work.gridY[i]);
                if (seen) continue;
                work.x[kept] = work.x[i];
                work.y[kept] = work.y[i];
                work.gridX[kept] = work.gridX[i];
                work.gridY[kept] = work.gridY[i];
                work.row[kept] = work.row[i];
                work.column[kept] = work.column[i];
                ++kept;
            }
            work.start[b] = static_cast<int>(first);
        }
        work.start[bucketCount] = static_cast<int>(kept);
    }

    // Each site's cell that reaches into the area spreads |cell n area| / |cell| persons over
    // it: the cells of the sites in the area's stretch of the corridor, and of those before
    // and after it, read row of buckets by row outwards, until no site left can own a part
    // of the area. For an area as wide as the walls: a cell that reaches the area from before
    // it holds a stretch of the area's first end (the line Y = area.top between the walls;
    // likewise after it), as it is convex and holds its site. So no site left reaches it
    //  - from before, once the cells read hold all of the first end (from after, the last);
    //  - once every site left is farther from the area than `bound`, the farthest any cell
    //    read reaches from its site along either end: were one to hold a stretch of an end
    //    that no cell read holds, that end would hold a point q where a cell left, of site
    //    t, meets a cell read, of site s (t stands at least its distance from the area away
    //    from q, as far as s).
    // Cells read that lie wholly in or off the area touch neither end. For a narrower area
    // only the second holds, with `bound` the farthest a cell read reaches from its site in
    // the area (the area is in one piece, so it would hold such a q). Until the cells read
    // reach both ends (the area), nothing bounds the search.
    work.cells.clear();
    work.later.clear();
    work.ends[0].clear();
    work.ends[1].clear();
    const bool fullWidth = area.left <= box.left && area.right >= box.right;
    const double endLeft = std::max(area.left, box.left);
    const double endRight = std::min(area.right, box.right);
    std::array<double, 2> endReach{-1.0, -1.0};  // squared, at each end; none yet
    // Whether the cells read hold all of each end, found out when asked.
    std::array<bool, 2> endHeld{false, false};
    std::array<bool, 2> endNew{false, false};
    const auto held = [&](int end) {
        const auto e = static_cast<std::size_t>(end);
        if (!fullWidth) return false;
        if (endNew[e]) endHeld[e] = Covers(work.ends[e], endLeft, endRight, work.spans);
        endNew[e] = false;
        return endHeld[e];
    };
    double partReach = -1.0;
    const auto bound = [&]() {
        if (!fullWidth) return partReach;
        return endReach[0] < 0.0 || endReach[1] < 0.0 ? -1.0 : std::max(endReach[0], endReach[1]);
    };
    // Whether a site `away` from the area before it (end 0) or after it (end 1) may own a
    // part of it.
    const auto mayReach = [&](double away, int end) {
        if (held(end)) return false;
        const double most = bound();
        return most < 0.0 || away * away <= most * (1 + 1e-9) + 1e-9;
    };
    const auto measure = [&](int self) {
        const auto site = static_cast<std::size_t>(self);
        const Position s{work.x[site], work.y[site]};
        const Found found = CellOf(self, buckets, box, area, work);
        if (found == Found::kOffArea) return;
        if (found == Found::kInArea) {
            if (!fullWidth) partReach = std::max(partReach, FarthestSquared(work.polygon, s));
            work.cells.push_back({PlaceOf(work.gridX[site], work.gridY[site]), 1.0});
            return;
        }
        const Polygon& polygon = work.polygon;
        if (polygon.empty()) return;
        double minX = polygon.front().x;
        double maxX = minX;
        double minY = polygon.front().y;
        double maxY = minY;
        for (const Position& corner : polygon) {
            minX = std::min(minX, corner.x);
            maxX = std::max(maxX, corner.x);
            minY = std::min(minY, corner.y);
            maxY = std::max(maxY, corner.y);
        }
        if (maxY < area.top || minY > area.bottom) return;
        if (fullWidth) {
            for (std::size_t end = 0; end < 2; ++end) {
                const double y = end == 0 ? area.top : area.bottom;
                if (minY > y || maxY < y) continue;
                const Span span = SpanOnLine(polygon, y, endLeft, endRight);
                if (span.low > span.high) continue;
                work.ends[end].push_back(span);
                endNew[end] = true;
                const double dy = y - s.y;
                endReach[end] =
                    std::max({endReach[end], (span.low - s.x) * (span.low - s.x) + dy * dy,
                              (span.high - s.x) * (span.high - s.x) + dy * dy});
            }
        }
        const double cellArea = AreaOf(polygon);
        if (cellArea <= 0.0) return;
        // A cell wholly in the area: cut to it, it would stay as it is.
        if (minX >= area.left && maxX <= area.right && minY >= area.top && maxY <= area.bottom) {
            if (!fullWidth) partReach = std::max(partReach, FarthestSquared(polygon, s));
            work.cells.push_back(
                {PlaceOf(work.gridX[site], work.gridY[site]), cellArea / cellArea});
            return;
        }
        work.part = polygon;
        ClipToBox(work.part, area, work.spare, work.side);
        if (!fullWidth && !work.part.empty())
            partReach = std::max(partReach, FarthestSquared(work.part, s));
        work.cells.push_back(
            {PlaceOf(work.gridX[site], work.gridY[site]), AreaOf(work.part) / cellArea});
    };
    // A site that may not own a part of the area yet waits in `later`, from `head` on.
    std::size_t head = 0;
    bool unsorted = false;
    const auto consider = [&](int self) {
        const double y = work.y[static_cast<std::size_t>(self)];
        const int end = y < area.top ? 0 : 1;
        const double away = std::max({0.0, area.top - y, y - area.bottom});
        if (away == 0.0) {
            measure(self);
        } else if (!held(end)) {
            work.later.push_back({away, self, end});
            unsorted = true;
        }
    };
    const auto considerRow = [&](int row) {
        const auto first = static_cast<std::size_t>(buckets.Index(row, 0));
        for (int self = work.start[first]; self < work.start[first + buckets.columns]; ++self)
            consider(self);
    };
    // The rows that hold a part of the area first, then those before and after it, each at
    // least `away` from it, and the sites that wait as the cells read reach farther.
    const int areaFirst = -buckets.rowFirst;
    const int areaLast =
        static_cast<int>(std::floor((area.bottom - area.top) / kBucket)) - buckets.rowFirst;
    for (int row = std::max(0, areaFirst); row <= std::min(buckets.rows - 1, areaLast); ++row)
        considerRow(row);
    int before = std::min(areaFirst - 1, buckets.rows - 1);
    int after = std::max(areaLast + 1, 0);
    for (bool more = true; more;) {
        more = false;
        // Nearest the area first: the cells nearest it are likeliest to cover its ends.
        if (unsorted) {
            std::sort(work.later.begin() + static_cast<std::ptrdiff_t>(head), work.later.end(),
                      [](const Waiting& a, const Waiting& b) { return a.away < b.away; });
            unsorted = false;
        }
        while (head < work.later.size()) {
            const Waiting waiting = work.later[head];
            if (held(waiting.end)) {
                ++head;
                continue;
            }
            if (!mayReach(waiting.away, waiting.end)) break;  // nor may any farther
            ++head;
            measure(waiting.site);
            more = true;
        }
        if (more) continue;
        if (before >= 0 &&
            mayReach(
                area.top - (buckets.top + (buckets.rowFirst + before + 1) * kBucket) - kGridSlack,
                0)) {
            considerRow(before--);
            more = true;
        }
        if (after < buckets.rows &&
            mayReach(buckets.top + (buckets.rowFirst + after) * kBucket - area.bottom - kGridSlack,
                     1)) {
            considerRow(after++);
            more = true;
        }
    }

    // Summed in the sites' order on the grid.
    std::sort(work.cells.begin(), work.cells.end(),
              [](const CellPersons& a, const CellPersons& b) { return a.place < b.place; });
    double persons = 0.0;
    for (const CellPersons& cell : work.cells) persons += cell.persons;
    const double squareMetres =
        area.Width() * area.Length() / (scale.pixelsPerMetre * scale.pixelsPerMetre);
    return persons / squareMetres;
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
        const double p =
            static_cast<double>(ofCrowd[static_cast<std::size_t>(self.crowd)] - 1) / others;
        const double variance = others > 1 ? n * p * (1 - p) * (others - n) / (others - 1) : 0.0;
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
