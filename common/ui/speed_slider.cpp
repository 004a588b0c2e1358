/*
 * Maps a slider position to a pace on a geometric scale and signals the new pace whenever the
 * value changes. The mapping depends only on position and default, so it works without a widget;
 * the getter and the signal both go through it.
 */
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
      slider_(new QSlider(Qt::Horizontal, this)) {
    caption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    slider_->setObjectName(QStringLiteral("SpeedSliderBar"));
    slider_->setRange(0, kUnlimitedPosition);
    slider_->setPageStep(2);
    // Set before the connection below, so construction emits no RateChanged.
    slider_->setValue(kDefaultPosition);
    slider_->setToolTip(QStringLiteral("Pace of the run; far right: as fast as possible"));
    connect(slider_, &QSlider::valueChanged, this, [this] { emit RateChanged(Rate()); });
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

void SpeedSlider::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int captionWidth = QFontMetrics(caption_->font()).horizontalAdvance(caption_->text());
    caption_->setGeometry(0, 0, captionWidth, height());
    const int sliderLeft = captionWidth + kCaptionGap;
    // A widget narrower than its caption gets a slider of width 0, not a negative one.
    slider_->setGeometry(sliderLeft, 0, std::max(width() - sliderLeft, 0), height());
}

}  // namespace common::ui
