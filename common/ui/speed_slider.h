#pragma once

#include <QWidget>

class QLabel;
class QSlider;

namespace common::ui {

/// The "Speed" control: a caption and a small horizontal slider that set the run's pace, live
/// also during a run. The middle position is the program's watchable default; each step to
/// either side multiplies or divides the pace by the same factor, from 1/20 of the default at
/// the left end to 20 times it one step before the right end; the right end runs as fast as
/// the model goes.
class SpeedSlider : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kDefaultPosition = 10;
    static constexpr int kFastestPacedPosition = 2 * kDefaultPosition;
    static constexpr int kUnlimitedPosition = kFastestPacedPosition + 1;
    /// The slowest pace is the default divided by this, the fastest paced one the default
    /// multiplied by it.
    static constexpr double kRange = 20.0;

    /// `defaultRate`: the program's watchable pace in units of work per second.
    explicit SpeedSlider(double defaultRate, QWidget* parent = nullptr);

    /// The pace at `position` for a program whose default is `defaultRate`: units per second,
    /// or RunPump::kUnlimited.
    static double RateAt(int position, double defaultRate);

    /// The chosen pace.
    double Rate() const;
    /// Shows the pace on a scale of rounds (or steps: `unit`) a second beside the slider, a
    /// round being `unitsPerRound` units of work of the default pace's world.
    void SetScale(double unitsPerRound, const QString& unit);
    /// The pace as the scale shows it: "10/s", "max".
    QString ScaleText() const;
    QLabel* ScaleLabel() const { return scale_; }
    QSlider* Slider() const { return slider_; }

  signals:
    void RateChanged(double unitsPerSecond);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    double defaultRate_;
    QLabel* caption_;
    QSlider* slider_;
    QLabel* scale_;
    double unitsPerRound_ = 0.0;  // 0: no scale shown
    QString unit_;
};

}  // namespace common::ui
