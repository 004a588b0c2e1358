/*
 * Paints a small fixed still life in code on an off-screen image and hands it back as a pixmap.
 * There is no depth sorting: every helper paints over what is already there, so the order of calls
 * in the last function decides what stands in front. The helpers share the geometry and colour
 * constants and the one painter. Most leave their pen and brush behind, so each sets its own
 * before it draws, while changes of transform or clip stand between save and restore. Coordinates
 * are pixels with y growing downwards, so "up" is a subtraction.
 */
#include "flower_basket_picture.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>

namespace normgrid {

namespace {

constexpr double kWidth = kFlowerBasketWidth;
constexpr double kHeight = kFlowerBasketHeight;
constexpr double kTableTop = 96.0;  // where the wall meets the table

// The basket: its rim is an ellipse around (kBasketX, kRimY); the body narrows to its foot.
constexpr double kBasketX = 80.0;
constexpr double kRimY = 72.0;
constexpr double kRimHalfWidth = 46.0;
constexpr double kRimHalfHeight = 7.0;
// The foot's corners lie at 80 - 31 = 49 and 80 + 31 = 111, against 34 and 126 for the ends of the
// rim.
constexpr double kFootY = 108.0;
constexpr double kFootHalfWidth = 31.0;

const QColor kWallHigh(246, 240, 226);
const QColor kWallLow(232, 222, 200);
const QColor kTableNear(170, 122, 82);
const QColor kTableFar(196, 150, 104);
const QColor kWickerLight(222, 182, 112);
const QColor kWickerMid(190, 142, 76);
const QColor kWickerDark(128, 88, 44);
const QColor kStem(70, 128, 52);
const QColor kLeafDark(52, 112, 48);
const QColor kLeafLight(104, 164, 72);

// The two filled rectangles meet at kTableTop and together cover the whole image. The glow and the
// shadow are half transparent, so they have to follow the surface they tint.
void DrawWallAndTable(QPainter& painter) {
    QLinearGradient wall(0, 0, 0, kTableTop);
    wall.setColorAt(0.0, kWallHigh);
    wall.setColorAt(1.0, kWallLow);
    painter.fillRect(QRectF(0, 0, kWidth, kTableTop), wall);

    // Soft light from the upper left.
    QRadialGradient light(QPointF(30, 10), 90);
    // Only the alpha changes, from 150 to 0 at radius 90, so the glow has no visible edge; beyond
    // the radius the gradient goes on with its last, transparent colour.
    light.setColorAt(0.0, QColor(255, 252, 240, 150));
    light.setColorAt(1.0, QColor(255, 252, 240, 0));
    painter.fillRect(QRectF(0, 0, kWidth, kTableTop), light);

    QLinearGradient table(0, kTableTop, 0, kHeight);
    table.setColorAt(0.0, kTableFar);
    table.setColorAt(1.0, kTableNear);
    painter.fillRect(QRectF(0, kTableTop, kWidth, kHeight - kTableTop), table);
    painter.setPen(QPen(QColor(150, 104, 66), 1.0));
    // The half pixel centres the line, 1 wide, on pixel row 96; at 96.0 antialiasing would spread
    // it over two rows.
    painter.drawLine(QPointF(0, kTableTop + 0.5), QPointF(kWidth, kTableTop + 0.5));

    // The basket's shadow on the table.
    QRadialGradient shadow(QPointF(kBasketX + 6, kFootY + 1), 44);
    shadow.setColorAt(0.0, QColor(60, 36, 16, 120));
    shadow.setColorAt(1.0, QColor(60, 36, 16, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    // The ellipse cuts the round gradient flat. Sideways the shadow has faded out at 44, before
    // the ellipse ends at 46; above and below it is cut at 8, where it is still strong.
    painter.drawEllipse(QPointF(kBasketX + 6, kFootY + 1), 46, 8);
}

/// A strand of the braided handle: a wavy band along the arc, shifted by `phase`.
void DrawHandleStrand(QPainter& painter, double phase, const QColor& colour) {
    QPainterPath strand;
    constexpr int kSteps = 60;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = std::numbers::pi * i / kSteps;  // 0 at the right end, pi at the left
        // 10 t runs from 0 to 10 pi, so a strand makes five full waves. The wobble is added to
        // both half axes and moves the line in and out by at most 1.3.
        const double wobble = 1.3 * std::sin(10.0 * t + phase);
        // Five less than the rim's half width puts the feet near x = 39 and 121, just inside the
        // rim. Half way, with phase 0, the wobble is 1.3 * sin(5 pi) = 0 and the point is (80,
        // 10), the top of the handle.
        const double x = kBasketX + (kRimHalfWidth - 5 + wobble) * std::cos(t);
        const double y = kRimY - (62.0 + wobble) * std::sin(t);
        if (i == 0)
            strand.moveTo(x, y);
        else
            strand.lineTo(x, y);
    }
    // drawPath fills an open path as if it were closed, so a brush left by an earlier helper would
    // fill the whole arch.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(strand);
}

/// The inside of the basket seen over its rim, behind the flowers.
void DrawBasketInside(QPainter& painter) {
    // Both x values are 0, so the colour changes with y only, from the back of the rim at 65 to
    // its front at 79.
    QLinearGradient inside(0, kRimY - kRimHalfHeight, 0, kRimY + kRimHalfHeight);
    inside.setColorAt(0.0, kWickerDark);
    inside.setColorAt(1.0, kWickerDark.darker(160));
    painter.setPen(QPen(kWickerMid, 1.0));
    painter.setBrush(inside);
    painter.drawEllipse(QPointF(kBasketX, kRimY), kRimHalfWidth, kRimHalfHeight);
}

// Phases 0 and pi give mirrored waves and pi / 2 one between them, so the strands cross like a
// braid. The basket's opening is painted afterwards and covers the lowest pixels of the handle's
// feet.
void DrawHandle(QPainter& painter) {
    DrawHandleStrand(painter, 0.0, kWickerDark);
    DrawHandleStrand(painter, std::numbers::pi, kWickerMid);
    DrawHandleStrand(painter, std::numbers::pi / 2, kWickerLight);
}

/// A leaf: a pointed blade from (x, y) in direction `degrees` (0 up, clockwise), `length` long.
void DrawLeaf(QPainter& painter, double x, double y, double degrees, double length,
              const QColor& colour) {
    // The blade is built pointing up from the origin and the transform puts it in place.
    // Translating before rotating makes it turn about its foot: a leaf at (46, 72) with -62
    // degrees and length 30 has its tip near (19.5, 57.9).
    painter.save();
    painter.translate(x, y);
    painter.rotate(degrees);
    QPainterPath blade;
    blade.moveTo(0, 0);
    // A quadratic curve reaches half way to its control point, so the blade is 0.11 of its length
    // wide on each side, 3.3 for a length of 30.
    blade.quadTo(length * 0.22, -length * 0.5, 0, -length);
    blade.quadTo(-length * 0.22, -length * 0.5, 0, 0);
    painter.setPen(QPen(colour.darker(125), 0.5));
    painter.setBrush(colour);
    painter.drawPath(blade);
    painter.restore();
}

/// A tulip: a cup of three petals with its stem down to the basket.
void DrawTulip(QPainter& painter, double x, double y, const QColor& colour) {
    painter.setPen(QPen(kStem, 1.6));
    // The stem starts inside the cup, which is painted later and hides its top. Its foot leans 15
    // % towards the basket's middle: for x = 47 it stands at 47 + 33 * 0.15 = 51.95.
    painter.drawLine(QPointF(x, y + 4), QPointF(x + (kBasketX - x) * 0.15, kRimY));
    const QColor shade = colour.darker(130);
    painter.setPen(QPen(shade, 0.6));
    // The back petals, then the front one.
    painter.setBrush(shade);
    // The back petals reach 5.8 to each side and the front one about 4.4, so a darker edge stays
    // visible.
    painter.drawEllipse(QPointF(x - 2.6, y - 1), 3.2, 5.6);
    painter.drawEllipse(QPointF(x + 2.6, y - 1), 3.2, 5.6);
    QPainterPath front;
    // The outline runs from the left shoulder under the cup to the right shoulder and over the tip
    // at y - 7. The last curve ends on the first point, so the pen draws it without a gap.
    front.moveTo(x - 4.4, y - 2);
    front.quadTo(x - 4.6, y + 5, x, y + 5);
    front.quadTo(x + 4.6, y + 5, x + 4.4, y - 2);
    front.quadTo(x + 2, y - 1, x, y - 7);
    front.quadTo(x - 2, y - 1, x - 4.4, y - 2);
    painter.setBrush(colour);
    painter.drawPath(front);
    painter.setPen(QPen(colour.lighter(140), 0.8));
    painter.drawLine(QPointF(x - 1.5, y - 2), QPointF(x - 1.5, y + 2));
}

/// A daffodil: six pale petals around an orange trumpet, seen from the front.
void DrawDaffodil(QPainter& painter, double x, double y) {
    painter.setPen(QPen(kStem, 1.4));
    painter.drawLine(QPointF(x, y + 3), QPointF(x + (kBasketX - x) * 0.2, kRimY));
    painter.setPen(QPen(QColor(214, 184, 40), 0.5));
    painter.setBrush(QColor(255, 228, 80));
    for (int petal = 0; petal < 6; ++petal) {
        painter.save();
        painter.translate(x, y);
        // Each petal reaches from the blossom's centre to 8.4 out, and the turns are 15, 75 and so
        // on to 315 degrees. Without the save and restore around it each turn would add to the one
        // before.
        painter.rotate(60.0 * petal + 15.0);
        painter.drawEllipse(QPointF(0, -4.2), 2.4, 4.2);
        painter.restore();
    }
    // The trumpet comes after the petals because it covers the point where they all meet.
    painter.setPen(QPen(QColor(200, 96, 10), 0.6));
    painter.setBrush(QColor(250, 146, 30));
    painter.drawEllipse(QPointF(x, y), 2.6, 2.6);
    painter.setBrush(QColor(220, 110, 14));
    painter.drawEllipse(QPointF(x, y), 1.2, 1.2);
}

/// A daisy: white petals around a yellow heart.
void DrawDaisy(QPainter& painter, double x, double y) {
    painter.setPen(QPen(kStem, 1.0));
    painter.drawLine(QPointF(x, y + 2), QPointF(x + (kBasketX - x) * 0.1, kRimY));
    painter.setPen(QPen(QColor(200, 200, 210), 0.4));
    painter.setBrush(QColor(255, 255, 255));
    for (int petal = 0; petal < 10; ++petal) {
        painter.save();
        painter.translate(x, y);
        painter.rotate(36.0 * petal);
        // A petal spans 0.2 to 5.0 from the centre; the heart, of radius 1.5, is painted later
        // over the inner ends.
        painter.drawEllipse(QPointF(0, -2.6), 1.0, 2.4);
        painter.restore();
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(246, 196, 30));
    painter.drawEllipse(QPointF(x, y), 1.5, 1.5);
}

/// A grape hyacinth: a cone of small blue bells on a short stem.
void DrawGrapeHyacinth(QPainter& painter, double x, double y) {
    painter.setPen(QPen(kStem, 1.0));
    painter.drawLine(QPointF(x, y + 6), QPointF(x, kRimY));
    painter.setPen(Qt::NoPen);
    constexpr int kTiers = 5;
    for (int tier = 0; tier < kTiers; ++tier) {
        // The tiers go down from y - 6 to y + 4.4 while their half width grows from 0.8 to 2.8,
        // which gives the cone.
        const double ty = y - 6 + 2.6 * tier;
        const double half = 0.8 + 0.5 * tier;
        painter.setBrush(tier % 2 == 0 ? QColor(70, 80, 196) : QColor(96, 108, 222));
        // Bells stand 1.6 apart from the left edge on. The 0.01 absorbs rounding: in the top tier
        // the second bell falls on 0.8, exactly the limit. A half width of 1.3 gives bells at -1.3
        // and 0.3.
        for (double bx = -half; bx <= half + 0.01; bx += 1.6)
            painter.drawEllipse(QPointF(x + bx, ty), 1.2, 1.3);
    }
}

// Positions are fixed tables, and their order is the paint order: a later entry covers an earlier
// one, and each group covers the groups before it.
void DrawFlowers(QPainter& painter) {
    // Leaves first, fanning out behind the blossoms: foot x, foot y, direction, length.
    constexpr std::array<std::array<double, 4>, 12> kLeaves{{{46, 72, -62, 30},
                                                             {54, 72, -35, 34},
                                                             {64, 72, -12, 30},
                                                             {74, 72, -28, 40},
                                                             {86, 72, 18, 38},
                                                             {96, 72, 8, 30},
                                                             {104, 72, 38, 34},
                                                             {112, 72, 64, 30},
                                                             {60, 73, -78, 26},
                                                             {100, 73, 80, 26},
                                                             {80, 73, -4, 36},
                                                             {90, 73, 52, 28}}};
    // The shade follows the index, so inserting or removing a leaf swaps the shade of those after
    // it.
    for (std::size_t i = 0; i < kLeaves.size(); ++i) {
        const auto& leaf = kLeaves[i];
        DrawLeaf(painter, leaf[0], leaf[1], leaf[2], leaf[3], i % 2 == 0 ? kLeafDark : kLeafLight);
    }

    // Grape hyacinths low at the sides, daffodils and daisies between the tulips.
    constexpr std::array<std::array<double, 2>, 4> kGrapeHyacinths{
        {{42, 60}, {52, 54}, {110, 56}, {119, 62}}};
    for (const auto& at : kGrapeHyacinths) DrawGrapeHyacinth(painter, at[0], at[1]);

    constexpr std::array<std::array<double, 2>, 4> kDaffodils{
        {{58, 40}, {96, 30}, {112, 44}, {70, 56}}};
    for (const auto& at : kDaffodils) DrawDaffodil(painter, at[0], at[1]);

    // Tulips: x, y, and a colour index into kTulipColours.
    const std::array<QColor, 3> kTulipColours{QColor(220, 34, 48), QColor(240, 120, 170),
                                              QColor(250, 204, 40)};
    // The colour index is stored as a double beside the coordinates and cast back for use. It must
    // be 0, 1 or 2, since the array's operator[] does not check it.
    constexpr std::array<std::array<double, 3>, 7> kTulips{{{47, 48, 0},
                                                            {68, 30, 1},
                                                            {81, 22, 0},
                                                            {84, 44, 2},
                                                            {104, 58, 1},
                                                            {122, 50, 0},
                                                            {92, 54, 0}}};
    for (const auto& tulip : kTulips)
        DrawTulip(painter, tulip[0], tulip[1], kTulipColours[static_cast<std::size_t>(tulip[2])]);

    constexpr std::array<std::array<double, 2>, 5> kDaisies{
        {{38, 66}, {62, 62}, {78, 62}, {100, 66}, {126, 67}}};
    for (const auto& at : kDaisies) DrawDaisy(painter, at[0], at[1]);
}

// The outline of the front wall: down the left side, along the foot, up the right side and back
// along the rim. Qt counts arc angles counter-clockwise from three o'clock, so a sweep of -180
// from 0 passes the rim's lowest point (80, 79), which leaves the opening above it uncovered.
QPainterPath BasketBody() {
    QPainterPath body;
    body.moveTo(kBasketX - kRimHalfWidth, kRimY);
    body.cubicTo(kBasketX - kRimHalfWidth + 2, kRimY + 22, kBasketX - kFootHalfWidth - 6,
                 kFootY - 2, kBasketX - kFootHalfWidth, kFootY);
    // With its control point at 112 the bottom edge sinks to 110 in the middle, which makes the
    // foot look round.
    body.quadTo(kBasketX, kFootY + 4, kBasketX + kFootHalfWidth, kFootY);
    body.cubicTo(kBasketX + kFootHalfWidth + 6, kFootY - 2, kBasketX + kRimHalfWidth - 2,
                 kRimY + 22, kBasketX + kRimHalfWidth, kRimY);
    // Along the front half of the rim back to the start.
    body.arcTo(QRectF(kBasketX - kRimHalfWidth, kRimY - kRimHalfHeight, 2 * kRimHalfWidth,
                      2 * kRimHalfHeight),
               0, -180);
    body.closeSubpath();
    return body;
}

// Paints from the bottom up: the shaded body, the weave, the outline over the weave's cut ends,
// then the beads over the outline's top edge.
void DrawBasket(QPainter& painter) {
    const QPainterPath body = BasketBody();
    QLinearGradient shade(kBasketX - kRimHalfWidth, 0, kBasketX + kRimHalfWidth, 0);
    shade.setColorAt(0.0, kWickerMid);
    // The brightest part is at 34 + 0.35 * 92 = 66.2, left of the middle, in keeping with the
    // light from the left.
    shade.setColorAt(0.35, kWickerLight);
    shade.setColorAt(1.0, kWickerDark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawPath(body);

    // The weave, inside the body: rows of short strands passing over and under the stakes.
    painter.save();
    // The rows run past the body at the sides, so the clip trims them to its shape. The restore
    // after the loops must lift it again, or the outline and the beads would be cut too.
    painter.setClipPath(body);
    constexpr double kRowStep = 4.0;
    constexpr double kStakeStep = 7.0;
    int row = 0;
    for (double y = kRimY + 2; y < kFootY + 4; y += kRowStep, ++row) {
        // Odd rows are shifted by half a stake step, 3.5, so their strands sit between those of
        // the row above, like bricks.
        const double offset = row % 2 == 0 ? 0.0 : kStakeStep / 2;
        // Starting one step outside the rim, at 27 or 30.5, keeps the left edge covered in shifted
        // rows as well.
        for (double x = kBasketX - kRimHalfWidth - kStakeStep + offset;
             x < kBasketX + kRimHalfWidth; x += kStakeStep) {
            QPainterPath strand;
            strand.moveTo(x, y + 1.6);
            strand.quadTo(x + kStakeStep / 2, y - 1.2, x + kStakeStep - 0.6, y + 1.6);
            painter.setPen(QPen(QColor(255, 230, 170, 130), 1.1, Qt::SolidLine, Qt::RoundCap));
            // The brush is still the body's gradient, so the fill under the arch repeats the
            // colours already there and only the stroke shows.
            painter.drawPath(strand);
        }
        painter.setPen(QPen(QColor(96, 62, 28, 140), 0.8));
        painter.drawLine(QPointF(kBasketX - kRimHalfWidth, y + 2.2),
                         QPointF(kBasketX + kRimHalfWidth, y + 2.2));
    }
    painter.restore();
    painter.setPen(QPen(kWickerDark, 0.8));
    // The restore brought back the body's gradient as brush; left in place, it would paint over
    // the finished weave.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(body);

    // The braided rim: slanted beads along the front of the rim ellipse.
    constexpr int kBeads = 28;
    // Counting up to and including kBeads puts a bead on both ends of the rim: 0 at (126, 72), 14
    // at (80, 79), 28 at (34, 72). Equal steps of the angle crowd them towards the ends.
    for (int bead = 0; bead <= kBeads; ++bead) {
        const double t = std::numbers::pi * bead / kBeads;  // along the front, right to left
        const double x = kBasketX + kRimHalfWidth * std::cos(t);
        const double y = kRimY + kRimHalfHeight * std::sin(t);
        painter.save();
        painter.translate(x, y);
        painter.rotate(35.0);
        painter.setPen(QPen(kWickerDark, 0.6));
        painter.setBrush(bead % 2 == 0 ? kWickerLight : kWickerMid);
        painter.drawEllipse(QPointF(0, 0), 3.4, 2.0);
        painter.restore();
    }
}

}  // namespace

// Paints the scene afresh on each call. As with any QPixmap, the GUI application object must exist
// first.
QPixmap FlowerBasketPicture() {
    QImage image(kFlowerBasketWidth, kFlowerBasketHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(kWallHigh);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawWallAndTable(painter);
    DrawHandle(painter);
    DrawBasketInside(painter);
    DrawFlowers(painter);
    DrawBasket(painter);
    // Painting has to be finished before the image is read for the conversion.
    painter.end();
    return QPixmap::fromImage(image);
}

}  // namespace normgrid
