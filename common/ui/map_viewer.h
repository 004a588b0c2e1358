#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

namespace common::ui {

/// One colour of a map and what it stands for.
struct LegendEntry {
    QColor colour;
    QString text;
};

/// The map for a projector: a window of its own, which may be enlarged and shown full screen,
/// with the world drawn at a whole number of pixels a cell (zoom in, zoom out, the largest that
/// fits), a colour legend beside it, and a line that says what the cell clicked holds. It
/// follows the run: the form calls Refresh() every frame; the map is drawn afresh at most ten
/// times a second while the window shows.
class MapViewer : public QWidget {
    Q_OBJECT

  public:
    /// The largest picture side the viewer draws, in pixels.
    static constexpr int kLargestSide = 4096;

    explicit MapViewer(const QString& title, QWidget* parent = nullptr);

    /// `picture(zoom)`: the map at `zoom` pixels a cell; `cells()`: the cells across and down.
    void SetPicture(std::function<QImage(int zoom)> picture, std::function<QSize()> cells);
    /// What the legend lists, asked at each redraw (it may follow the world's settings).
    void SetLegend(std::function<std::vector<LegendEntry>()> legend);
    /// `inspect(x, y)`: what the cell at pixel (x, y) of the map at 1 pixel a cell holds; an
    /// empty text for none.
    void SetInspector(std::function<QString(int x, int y)> inspect);

    int Zoom() const { return zoom_; }
    /// Draws the map at `zoom` pixels a cell (1 to the largest that kLargestSide allows).
    void SetZoom(int zoom);
    /// The largest zoom at which the whole map fits the window.
    int FittingZoom() const;
    /// Redraws the map when the window shows and a tenth of a second has passed (`now`: at once).
    void Refresh(bool now = false);
    /// Says what the cell at pixel `at` of the picture shown holds (as a click does).
    void InspectAt(QPoint at);

    /// The picture shown, the legend's text and the inspector's line: for tests.
    QImage Picture() const { return picture_; }
    QString LegendText() const;
    QString InspectText() const;
    QPushButton* ZoomInButton() const { return zoomIn_; }
    QPushButton* ZoomOutButton() const { return zoomOut_; }
    QPushButton* FitButton() const { return fit_; }
    QPushButton* FullScreenButton() const { return fullScreen_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    int LargestZoom() const;
    void Redraw();

    std::function<QImage(int)> pictureOf_;
    std::function<QSize()> cells_;
    std::function<std::vector<LegendEntry>()> legend_;
    std::function<QString(int, int)> inspect_;
    int zoom_ = 1;
    QImage picture_;
    QElapsedTimer sinceRedraw_;
    QScrollArea* scroll_ = nullptr;
    QLabel* image_ = nullptr;
    QLabel* legendLabel_ = nullptr;
    QLabel* inspectLabel_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QPushButton* zoomIn_ = nullptr;
    QPushButton* zoomOut_ = nullptr;
    QPushButton* fit_ = nullptr;
    QPushButton* fullScreen_ = nullptr;
};

}  // namespace common::ui
