/*
 * Checks that a canvas view paints from its retained canvas: a flush repaints just the damaged
 * area, while a grab or partial expose shows the picture again without any redrawing. Each test
 * starts from a shown 40 by 30 view with one cell drawn but not yet flushed, so the damage is
 * still pending when the test body begins.
 */
#include "ui/canvas_view.h"

#include "ui/looks.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace common::ui {
namespace {

/// A view that records the areas it was asked to paint.
class RecordingView : public CanvasView {
  public:
    using CanvasView::CanvasView;
    std::vector<QRect> painted;

  protected:
    void paintEvent(QPaintEvent* event) override {
        // The rectangle is in the view's own coordinates, which match the canvas's.
        painted.push_back(event->rect());
        CanvasView::paintEvent(event);
    }
};

class CanvasViewTest : public testing::Test {
  protected:
    CanvasViewTest() : view_(40, 30) {
        view_.setGeometry(100, 100, 40, 30);
        view_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view_));
        // Handles paints still queued from showing the window before anything is drawn, so that
        // they don't take part in the flush under test.
        QApplication::processEvents();
        // A red cell with a black outline, as a map cell is drawn.
        view_.Canvas().SetPen(colours::kBlack);
        view_.Canvas().SetBrush(colours::kRed);
        // Right and bottom are exclusive: the cell covers 8 to 15 both ways, with the outline on 8
        // and 15 and red from 9 to 14.
        view_.Canvas().Rectangle(8, 8, 16, 16);
    }

    Colour ScreenPixel(const QImage& image, int x, int y) {
        return ToColour(QColor(image.pixel(x, y)));
    }

    RecordingView view_;
};

TEST_F(CanvasViewTest, AFlushRepaintsOnlyTheDamagedPart) {
    // Drops the paints recorded while the window opened, which covered more than the cell.
    view_.painted.clear();
    view_.Flush();
    QApplication::processEvents();
    ASSERT_FALSE(view_.painted.empty());
    // The cell's damage is 16 - 8 = 8 pixels wide and high.
    for (const QRect& area : view_.painted) EXPECT_EQ(area, QRect(8, 8, 8, 8));
}

TEST_F(CanvasViewTest, EveryPaintShowsTheRetainedPicture) {
    view_.Flush();
    QApplication::processEvents();
    // grab() paints the view afresh, as uncovering the window does.
    const QImage whole = view_.grab().toImage();
    EXPECT_EQ(ScreenPixel(whole, 8, 8), colours::kBlack);
    EXPECT_EQ(ScreenPixel(whole, 12, 12), colours::kRed);
    EXPECT_EQ(ScreenPixel(whole, 15, 15), colours::kBlack);
    // Outside the cell, where nothing has been drawn.
    EXPECT_EQ(ScreenPixel(whole, 30, 20), colours::kBlack);

    view_.hide();
    view_.show();
    const QImage part = view_.grab(QRect(10, 10, 10, 10)).toImage();  // a partial expose
    EXPECT_EQ(ScreenPixel(part, 0, 0), colours::kRed);
    EXPECT_EQ(ScreenPixel(part, 5, 5), colours::kBlack);  // the outline at (15, 15)
    // This is (19, 19) in the view, beyond the cell's edge at 15.
    EXPECT_EQ(ScreenPixel(part, 9, 9), colours::kBlack);
}

TEST_F(CanvasViewTest, AreaBeyondASmallerCanvasIsBlack) {
    view_.Canvas().SetBrush(colours::kWhite);
    view_.Canvas().Fill();
    // Only the canvas shrinks; the view stays 40 wide, so column 19 is the last one with canvas
    // pixels and column 20 lies beyond them.
    view_.Canvas().SetSize(20, 30);
    const QImage image = view_.grab().toImage();
    EXPECT_EQ(ScreenPixel(image, 19, 5), colours::kWhite);
    EXPECT_EQ(ScreenPixel(image, 20, 5), colours::kBlack);
}

TEST_F(CanvasViewTest, ItsImageIsACopyOfTheCanvasPixels) {
    const QImage image = view_.Image();
    ASSERT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(ScreenPixel(image, 10, 10), colours::kRed);
    EXPECT_EQ(ScreenPixel(image, 8, 8), colours::kBlack);
    view_.Canvas().SetBrush(colours::kBlue);
    view_.Canvas().Fill();
    EXPECT_EQ(ScreenPixel(image, 10, 10), colours::kRed);  // a copy, not a view
}

}  // namespace
}  // namespace common::ui
