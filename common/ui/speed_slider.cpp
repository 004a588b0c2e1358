#include "ui/speed_slider.h"

#include "ui/run_pump.h"

#include <QFontMetrics>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace common::ui {

namespace {

constexpr int kCaptionGap = 4;

}  // namespace

SpeedSlider::SpeedSlider(double defaultRate, QWidget* parent)
    : QWidget(parent),
      defaultRate_(defaultRate),
      caption_(new QLabel(QStringLiteral("Speed"), this)),
      slider_(new QSlider(Qt::Horizontal, this)),
      scale_(new QLabel(this)) {
    scale_->setObjectName(QStringLiteral("SpeedScale"));
    scale_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    scale_->hide();
    caption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    slider_->setObjectName(QStringLiteral("SpeedSliderBar"));
    slider_->setRange(0, kUnlimitedPosition);
    slider_->setPageStep(2);
    slider_->setValue(kDefaultPosition);
    slider_->setToolTip(QStringLiteral("Pace of the run; far right: as fast as possible"));
    connect(slider_, &QSlider::valueChanged, this, [this] {
        if (unitsPerRound_ > 0.0) {
            scale_->setText(ScaleText());
            slider_->setToolTip(
                std::isfinite(Rate())
                    ? QStringLiteral("%1 %2 a second; far right: as fast as possible")
                          .arg(ScaleText().chopped(2), unit_)
                    : QStringLiteral("As fast as possible"));
        }
        emit RateChanged(Rate());
    });
}

double SpeedSlider::RateAt(int position, double defaultRate) {
    if (position >= kUnlimitedPosition) return RunPump::kUnlimited;
    // Positions below 0 count as 0. With a default of 100, position 0 gives 100 / 20 = 5, position
    // 15 gives 100 * 20^0.5, about 447, and position 20 gives 2000.
    const int steps = std::max(position, 0) - kDefaultPosition;
    return defaultRate * std::pow(kRange, static_cast<double>(steps) / kDefaultPosition);
}

double SpeedSlider::Rate() const {
    return RateAt(slider_->value(), defaultRate_);
}

void SpeedSlider::SetScale(double unitsPerRound, const QString& unit) {
    unitsPerRound_ = unitsPerRound;
    unit_ = unit;
    scale_->setVisible(unitsPerRound > 0.0);
    scale_->setToolTip(QStringLiteral("%1 a second").arg(unit));
    emit slider_->valueChanged(slider_->value());  // the label and the tooltip follow
    resizeEvent(nullptr);
}

QString SpeedSlider::ScaleText() const {
    const double rate = Rate();
    if (!std::isfinite(rate)) return QStringLiteral("max");
    const double rounds = unitsPerRound_ > 0.0 ? rate / unitsPerRound_ : rate;
    return QString::number(rounds, 'g', rounds < 1.0 ? 2 : 3) + QStringLiteral("/s");
}

void SpeedSlider::resizeEvent(QResizeEvent* event) {
    if (event != nullptr) QWidget::resizeEvent(event);
    const QFontMetrics metrics(caption_->font());
    const int captionWidth = metrics.horizontalAdvance(caption_->text());
    caption_->setGeometry(0, 0, captionWidth, height());
    const int scaleWidth =
        unitsPerRound_ > 0.0 ? metrics.horizontalAdvance(QStringLiteral("0.88/s")) : 0;
    scale_->setGeometry(width() - scaleWidth, 0, scaleWidth, height());
    const int sliderLeft = captionWidth + kCaptionGap;
    const int sliderRight = width() - (scaleWidth > 0 ? scaleWidth + kCaptionGap : 0);
    slider_->setGeometry(sliderLeft, 0, std::max(sliderRight - sliderLeft, 0), height());
}

}  // namespace common::ui
