/*
 * Paints the decorative picture in code, from the back of the scene to the front. TerracePicture
 * owns the image and passes one painter through the drawing functions in turn; each paints over
 * what is already there, so their order decides what hides what. Coordinates are pixels from the
 * top left corner with y growing downwards. Pen and brush stay set between functions, so each one
 * sets its own before it draws shapes.
 */
#include "terrace_picture.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <array>

namespace sortgrid {

namespace {

constexpr int kSide = kTerracePictureSide;
constexpr double kHorizon = 46.0;       // where the sky meets the sea
constexpr double kRailTop = 62.0;       // the balustrade's top rail...
constexpr double kTerraceFront = 78.0;  // ...stands on the terrace's far edge
constexpr double kBalusterStep = 7.0;   // between the balustrade's posts

const QColor kSkyHigh(92, 160, 222);
const QColor kSkyLow(198, 228, 246);
const QColor kSeaFar(58, 132, 190);
const QColor kSeaNear(22, 84, 150);
const QColor kHeadland(74, 112, 84);
const QColor kStone(236, 228, 212);
const QColor kStoneShade(188, 176, 156);
const QColor kTileLight(214, 132, 88);
const QColor kTileDark(176, 98, 62);
const QColor kCanopyRed(206, 40, 48);
const QColor kCanopyWhite(250, 248, 240);
const QColor kWood(122, 80, 44);
const QColor kLeaf(52, 132, 60);
const QColor kLeafLight(96, 172, 82);

void DrawSky(QPainter& painter) {
    QLinearGradient sky(0, 0, 0, kHorizon);
    sky.setColorAt(0.0, kSkyHigh);
    sky.setColorAt(1.0, kSkyLow);
    painter.fillRect(QRectF(0, 0, kSide, kHorizon), sky);

    QRadialGradient glow(QPointF(86, 16), 16);
    glow.setColorAt(0.0, QColor(255, 250, 210));
    glow.setColorAt(0.45, QColor(255, 236, 150));
    // The last stop keeps the colour and drops only the opacity to 0, so the glow fades into the
    // sky without a rim.
    glow.setColorAt(1.0, QColor(255, 236, 150, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(86, 16), 16, 16);

    // Two small clouds of overlapping puffs: centre x, centre y, radius.
    constexpr std::array<std::array<double, 3>, 6> kPuffs{
        {{14, 14, 5}, {21, 12, 6}, {28, 15, 4.5}, {50, 26, 4}, {56, 24, 5}, {62, 27, 3.5}}};
    painter.setBrush(QColor(255, 255, 255, 225));
    for (const auto& puff : kPuffs)
        painter.drawEllipse(QPointF(puff[0], puff[1]), puff[2], puff[2]);
}

void DrawSea(QPainter& painter) {
    // The sea runs on behind the balustrade down to the terrace.
    QLinearGradient sea(0, kHorizon, 0, kTerraceFront);
    sea.setColorAt(0.0, kSeaFar);
    sea.setColorAt(1.0, kSeaNear);
    painter.fillRect(QRectF(0, kHorizon, kSide, kTerraceFront - kHorizon), sea);

    // A headland on the left, its foot in the water.
    QPainterPath headland;
    headland.moveTo(0, kHorizon + 1);
    // The curve is pulled towards its control points without reaching them: halfway its height is
    // (47 + 3 * 36 + 3 * 38 + 47) / 8 = 39.5, about 6 pixels above the horizon.
    headland.cubicTo(8, 36, 22, 38, 38, kHorizon + 1);
    headland.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kHeadland);
    painter.drawPath(headland);

    // The sun's glitter on the water below it.
    painter.setPen(QPen(QColor(255, 244, 200, 200), 1.0));
    // Left x, y, right x: the one y serves both ends, which keeps each glint level.
    constexpr std::array<std::array<double, 3>, 5> kGlints{
        {{80, 49, 93}, {77, 52, 90}, {82, 55, 95}, {75, 58, 86}, {84, 61, 92}}};
    for (const auto& glint : kGlints)
        painter.drawLine(QPointF(glint[0], glint[1]), QPointF(glint[2], glint[1]));

    // A sail far out.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 250, 250));
    painter.drawPolygon(QPolygonF({QPointF(56, 40), QPointF(56, 50), QPointF(63, 50)}));
    painter.setBrush(QColor(120, 70, 40));
    painter.drawRect(QRectF(53, 50, 11, 2));
}

void DrawTerraceFloor(QPainter& painter) {
    // Tiles in rows that widen towards the viewer, alternately shaded.
    constexpr std::array<double, 5> kRowEdges{kTerraceFront, 84, 91, 100, kSide};
    constexpr double kVanishingX = kSide / 2.0;
    for (std::size_t row = 0; row + 1 < kRowEdges.size(); ++row) {
        const double top = kRowEdges[row];
        const double bottom = kRowEdges[row + 1];
        // Eight tiles each side of the middle are needed at the far edge, where a tile is 14 * 38
        // / 70 = 7.6 wide: 8 * 7.6 = 60.8 covers the half width of 55, while seven would reach
        // only 53.2.
        for (int tile = -8; tile < 8; ++tile) {
            // The x of a tile edge at height y. The edges fan out from the point (55, 40) and are
            // 14 pixels apart at the bottom of the picture.
            auto x = [&](double y, int edge) {
                return kVanishingX + edge * 14.0 * (y - 40.0) / (kSide - 40.0);
            };
            const QPolygonF shape({QPointF(x(top, tile), top), QPointF(x(top, tile + 1), top),
                                   QPointF(x(bottom, tile + 1), bottom),
                                   QPointF(x(bottom, tile), bottom)});
            // For negative odd sums % gives -1, which is still not 0, so the pattern alternates
            // across the middle too.
            painter.setBrush((static_cast<int>(row) + tile) % 2 == 0 ? kTileLight : kTileDark);
            painter.setPen(QPen(QColor(150, 86, 56), 0.5));
            painter.drawPolygon(shape);
        }
    }
}

void DrawBalustrade(QPainter& painter) {
    painter.setPen(QPen(kStoneShade, 0.8));
    painter.setBrush(kStone);
    for (double x = 2.0; x < kSide; x += kBalusterStep) {
        // A baluster: narrow neck, round belly.
        QPainterPath post;
        post.moveTo(x - 1.2, kRailTop + 3);
        post.cubicTo(x - 3.2, kRailTop + 8, x - 3.2, kRailTop + 11, x - 1.6, kTerraceFront - 3);
        post.lineTo(x + 1.6, kTerraceFront - 3);
        // Mirrors the left side with its control points in reverse order, because the outline now
        // runs upwards.
        post.cubicTo(x + 3.2, kRailTop + 11, x + 3.2, kRailTop + 8, x + 1.2, kRailTop + 3);
        post.closeSubpath();
        painter.drawPath(post);
    }
    // Drawn after the posts to cover their ends. Starting at -1 and ending one pixel past the
    // right side keeps the end outlines out of the picture.
    painter.drawRect(QRectF(-1, kRailTop, kSide + 2, 3));           // the top rail
    painter.drawRect(QRectF(-1, kTerraceFront - 3, kSide + 2, 3));  // the base
}

// `x` is the chair's left edge whichever way it faces; the chair is 10 wide and its back stands on
// the side it faces away from.
void DrawChair(QPainter& painter, double x, bool facingRight) {
    const double back = facingRight ? x : x + 10;
    painter.setPen(QPen(kWood, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(back, 80), QPointF(back, 101));  // back and back leg
    painter.drawLine(QPointF(x, 91), QPointF(x + 10, 91));    // seat
    painter.drawLine(QPointF(facingRight ? x + 10 : x, 91),
                     QPointF(facingRight ? x + 10 : x, 101));  // front leg
    painter.setPen(QPen(kWood, 1.0));
    painter.drawLine(QPointF(back, 84), QPointF(back + (facingRight ? 2 : -2), 84));
}

void DrawParasolAndTable(QPainter& painter) {
    constexpr double kPoleX = 40.0;
    // The parasol's pole, from the canopy down through the table.
    painter.setPen(QPen(QColor(90, 90, 90), 1.4));
    painter.drawLine(QPointF(kPoleX, 28), QPointF(kPoleX, 100));

    // The canopy: a shallow dome of alternating red and white panels.
    constexpr int kPanels = 6;
    constexpr double kLeft = 14.0, kRight = 66.0, kRim = 42.0, kPeak = 26.0;
    for (int panel = 0; panel < kPanels; ++panel) {
        // Multiplying before dividing keeps the arithmetic in double. Panel 0 runs from 14 to
        // about 22.67, where panel 1 begins, so no gap opens between panels.
        const double x1 = kLeft + (kRight - kLeft) * panel / kPanels;
        const double x2 = kLeft + (kRight - kLeft) * (panel + 1) / kPanels;
        QPainterPath shape;
        shape.moveTo(kPoleX, kPeak);
        shape.lineTo(x1, kRim);
        // The control point 3 below the rim makes the edge sag by half of that, to 43.5 in the
        // middle.
        shape.quadTo((x1 + x2) / 2, kRim + 3, x2, kRim);
        shape.closeSubpath();
        painter.setPen(QPen(QColor(150, 30, 36), 0.6));
        painter.setBrush(panel % 2 == 0 ? kCanopyRed : kCanopyWhite);
        painter.drawPath(shape);
    }

    // Both chairs face the pole at 40: their front legs stand at 26 and 54, just clear of the
    // tabletop, which spans 27 to 53.
    DrawChair(painter, 16, true);
    DrawChair(painter, 54, false);

    // The round table with a glass and a small vase on it.
    painter.setPen(QPen(QColor(160, 160, 160), 0.8));
    painter.setBrush(QColor(248, 248, 248));
    painter.drawEllipse(QPointF(kPoleX, 87), 13, 3);
    painter.setPen(QPen(QColor(90, 90, 90), 1.4));
    painter.drawLine(QPointF(kPoleX - 6, 103), QPointF(kPoleX + 6, 103));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 190, 60));
    // Glass and vase both end at y = 86, within the tabletop's ellipse, so they appear to stand on
    // it.
    painter.drawRect(QRectF(32, 80, 3, 6));
    painter.setBrush(QColor(60, 120, 200));
    painter.drawRect(QRectF(45, 81, 3, 5));
}

void DrawPlant(QPainter& painter) {
    // Leaves fanning out above a terracotta pot in the right corner.
    painter.setPen(Qt::NoPen);
    // Centre x, centre y, half length, and tilt in degrees, where a negative tilt leans the tip to
    // the left.
    constexpr std::array<std::array<double, 4>, 7> kLeaves{{{92, 84, 8, -40},
                                                            {96, 82, 9, -15},
                                                            {100, 84, 8, 10},
                                                            {94, 80, 7, -70},
                                                            {101, 80, 7, 40},
                                                            {90, 88, 7, -20},
                                                            {103, 88, 6, 25}}};
    for (std::size_t i = 0; i < kLeaves.size(); ++i) {
        const auto& leaf = kLeaves[i];
        // Each leaf moves and turns the coordinate system; without save and restore the next leaf
        // would start from this one's.
        painter.save();
        painter.translate(leaf[0], leaf[1]);
        // After the translation, so that the leaf turns about its own centre and not about the
        // picture's corner.
        painter.rotate(leaf[3]);
        painter.setBrush(i % 2 == 0 ? kLeaf : kLeafLight);
        painter.drawEllipse(QPointF(0, 0), 2.6, leaf[2]);
        painter.restore();
    }
    painter.setBrush(QColor(186, 96, 54));
    // Painted after the leaves, so the pot hides their lower ends.
    painter.drawPolygon(
        QPolygonF({QPointF(88, 92), QPointF(106, 92), QPointF(103, 106), QPointF(91, 106)}));
    painter.setBrush(QColor(160, 78, 44));
    painter.drawRect(QRectF(87, 91, 20, 3));
}

}  // namespace

// Needs a running QGuiApplication, as any QPixmap does.
QPixmap TerracePicture() {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before anything is blended onto it.
    image.fill(kSkyLow);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawSky(painter);
    DrawSea(painter);
    DrawTerraceFloor(painter);
    DrawBalustrade(painter);
    DrawParasolAndTable(painter);
    DrawPlant(painter);
    // Ends painting before the image is converted, while the painter would otherwise still be
    // active on it.
    painter.end();
    return QPixmap::fromImage(image);
}

}  // namespace sortgrid
