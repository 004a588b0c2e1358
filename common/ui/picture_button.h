#pragma once

#include <QPixmap>
#include <QPushButton>

namespace common::ui {

/// The side of a button picture, in pixels.
inline constexpr int kButtonPictureSide = 18;

/// Start's picture: a green check mark, 18 x 18, drawn by code.
QPixmap CheckMarkPicture();
/// End's picture: an open exit door with an arrow leading out, 18 x 18, drawn by code.
QPixmap ExitDoorPicture();
/// The greyed twin of a picture for a disabled button: its shape in grey over a white copy
/// one pixel down and to the right.
QPixmap GreyedTwin(const QPixmap& picture);

/// A push button with an 18 x 18 picture left of its caption (bold black 13 px); when disabled
/// it shows the picture's greyed twin. Enter on a focused button clicks it.
class PictureButton : public QPushButton {
    Q_OBJECT

  public:
    PictureButton(const QString& caption, const QPixmap& picture, QWidget* parent = nullptr);
};

}  // namespace common::ui
