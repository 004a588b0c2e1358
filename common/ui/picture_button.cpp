/*
 * Paints the two button pictures in code and builds a push button that shows one of them beside
 * its caption. Both pictures start from a transparent square, so whatever the painter leaves alone
 * stays see-through. GreyedTwin relies on that: it recolours a picture by its coverage alone, and
 * PictureButton gives the result to its icon for the disabled state.
 */
#include "ui/picture_button.h"

#include "ui/looks.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace common::ui {

namespace {

// A new QPixmap has undefined contents, so the fill must come before any painting.
QPixmap BlankPicture() {
    QPixmap picture(kButtonPictureSide, kButtonPictureSide);
    picture.fill(Qt::transparent);
    return picture;
}

/// `picture`'s shape, every pixel in `colour` with the picture's coverage.
QPixmap Silhouette(const QPixmap& picture, const QColor& colour) {
    // Painting on the copy detaches it from the shared pixels, so `picture` keeps its own colours.
    QPixmap silhouette = picture;
    QPainter painter(&silhouette);
    // SourceIn scales the fill by the alpha already there: an edge pixel at half coverage gets
    // `colour` at half strength, and a transparent one stays transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(silhouette.rect(), colour);
    return silhouette;
}

}  // namespace

QPixmap CheckMarkPicture() {
    QPixmap picture = BlankPicture();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygonF mark({{2.5, 9.5}, {6.5, 13.5}, {15.5, 3.5}});
    painter.setPen(QPen(ToQColor(colours::kGreen).darker(130), 4.0, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    // The dark stroke is 4 wide and the light one over it 2, which leaves a dark rim of 1 pixel on
    // both sides.
    painter.drawPolyline(mark);
    painter.setPen(QPen(ToQColor(colours::kLime).darker(115), 2.0, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    painter.drawPolyline(mark);
    return picture;
}

QPixmap ExitDoorPicture() {
    QPixmap picture = BlankPicture();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The doorway: a dark opening in a frame.
    painter.setPen(QPen(ToQColor(colours::kBlack), 1.0));
    painter.setBrush(ToQColor(colours::kGray).darker(160));
    painter.drawRect(QRectF(1.5, 1.5, 9.0, 15.0));
    // The door leaf, swung open towards the viewer on its left hinge.
    const QPolygonF leaf({{1.5, 1.5}, {6.5, 3.5}, {6.5, 17.5}, {1.5, 16.5}});
    painter.setBrush(QColor(160, 96, 40));
    painter.drawPolygon(leaf);
    painter.setBrush(ToQColor(colours::kYellow));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(5.2, 10.5), 0.9, 0.9);  // the knob
    // The way out: an arrow through the doorway to the right.
    QPainterPath arrow;
    arrow.moveTo(8.0, 8.0);
    arrow.lineTo(13.0, 8.0);
    arrow.lineTo(13.0, 5.5);
    arrow.lineTo(17.5, 10.0);
    arrow.lineTo(13.0, 14.5);
    arrow.lineTo(13.0, 12.0);
    arrow.lineTo(8.0, 12.0);
    arrow.closeSubpath();
    painter.setPen(QPen(ToQColor(colours::kNavy), 1.0));
    painter.setBrush(ToQColor(colours::kRed));
    painter.drawPath(arrow);
    return picture;
}

// The white copy goes first, so it shows only where the grey one leaves it uncovered. The twin
// keeps the picture's size, so the white copy's last row and column are cut off.
QPixmap GreyedTwin(const QPixmap& picture) {
    QPixmap twin(picture.size());
    twin.fill(Qt::transparent);
    QPainter painter(&twin);
    painter.drawPixmap(1, 1, Silhouette(picture, Qt::white));
    painter.drawPixmap(0, 0, Silhouette(picture, ToQColor(colours::kGray)));
    return twin;
}

PictureButton::PictureButton(const QString& caption, const QPixmap& picture, QWidget* parent)
    : QPushButton(caption, parent) {
    QIcon icon;
    icon.addPixmap(picture, QIcon::Normal);
    icon.addPixmap(picture, QIcon::Active);
    // Without a pixmap for Disabled, Qt would derive a greyed one from the normal picture itself.
    icon.addPixmap(GreyedTwin(picture), QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(kButtonPictureSide, kButtonPictureSide));
    setFont(GothicFont(13, true));
    QPalette captionColours = palette();
    captionColours.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    captionColours.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
    setPalette(captionColours);
    setAutoDefault(true);
}

}  // namespace common::ui
