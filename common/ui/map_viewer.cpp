#include "ui/map_viewer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace common::ui {

namespace {

constexpr int kRedrawMilliseconds = 100;

}  // namespace

MapViewer::MapViewer(const QString& title, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("MapViewer"));
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    const auto button = [&](const char* name, const QString& text, const QString& tip) {
        auto* made = new QPushButton(text, this);
        made->setObjectName(QString::fromUtf8(name));
        made->setToolTip(tip);
        made->setAutoDefault(false);
        tools->addWidget(made);
        return made;
    };
    zoomOut_ =
        button("ZoomOut", QStringLiteral("Zoom out"), QStringLiteral("One pixel less a cell"));
    zoomIn_ = button("ZoomIn", QStringLiteral("Zoom in"), QStringLiteral("One pixel more a cell"));
    fit_ = button("Fit", QStringLiteral("Fit"), QStringLiteral("The largest whole zoom that fits"));
    fullScreen_ = button("FullScreen", QStringLiteral("Full screen"),
                         QStringLiteral("The whole screen for the map (Esc leaves it)"));
    fullScreen_->setCheckable(true);
    zoomLabel_ = new QLabel(this);
    zoomLabel_->setObjectName(QStringLiteral("ZoomLabel"));
    tools->addWidget(zoomLabel_);
    tools->addStretch(1);
    column->addLayout(tools);

    auto* middle = new QHBoxLayout;
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    image_ = new QLabel;
    image_->setObjectName(QStringLiteral("ViewerMap"));
    image_->setCursor(Qt::CrossCursor);
    image_->installEventFilter(this);
    scroll_->setWidget(image_);
    middle->addWidget(scroll_, 1);
    legendLabel_ = new QLabel(this);
    legendLabel_->setObjectName(QStringLiteral("Legend"));
    legendLabel_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    legendLabel_->setTextFormat(Qt::RichText);
    legendLabel_->setMinimumWidth(140);
    middle->addWidget(legendLabel_);
    column->addLayout(middle, 1);

    inspectLabel_ = new QLabel(QStringLiteral("Click a cell to see what it holds."), this);
    inspectLabel_->setObjectName(QStringLiteral("Inspect"));
    inspectLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(inspectLabel_);

    connect(zoomIn_, &QPushButton::clicked, this, [this] { SetZoom(zoom_ + 1); });
    connect(zoomOut_, &QPushButton::clicked, this, [this] { SetZoom(zoom_ - 1); });
    connect(fit_, &QPushButton::clicked, this, [this] { SetZoom(FittingZoom()); });
    connect(fullScreen_, &QPushButton::toggled, this, [this](bool on) {
        if (on) {
            showFullScreen();
        } else {
            showNormal();
        }
    });
    resize(760, 640);
}

void MapViewer::SetPicture(std::function<QImage(int)> picture, std::function<QSize()> cells) {
    pictureOf_ = std::move(picture);
    cells_ = std::move(cells);
}

void MapViewer::SetLegend(std::function<std::vector<LegendEntry>()> legend) {
    legend_ = std::move(legend);
}

void MapViewer::SetInspector(std::function<QString(int, int)> inspect) {
    inspect_ = std::move(inspect);
}

namespace {

QSize AtLeastOne(QSize cells) {
    return {std::max(cells.width(), 1), std::max(cells.height(), 1)};
}

}  // namespace

int MapViewer::LargestZoom() const {
    const QSize cells = AtLeastOne(cells_ ? cells_() : QSize());
    return std::max(kLargestSide / std::max(cells.width(), cells.height()), 1);
}

int MapViewer::FittingZoom() const {
    const QSize cells = AtLeastOne(cells_ ? cells_() : QSize());
    const QSize room = scroll_->viewport()->size();
    const int fits = std::min(room.width() / cells.width(), room.height() / cells.height());
    return std::clamp(fits, 1, LargestZoom());
}

void MapViewer::SetZoom(int zoom) {
    zoom_ = std::clamp(zoom, 1, LargestZoom());
    Redraw();
}

void MapViewer::Refresh(bool now) {
    if (!isVisible()) return;
    if (!now && sinceRedraw_.isValid() && sinceRedraw_.elapsed() < kRedrawMilliseconds) return;
    Redraw();
}

void MapViewer::Redraw() {
    sinceRedraw_.start();
    zoom_ = std::clamp(zoom_, 1, LargestZoom());
    if (pictureOf_) {
        picture_ = pictureOf_(zoom_);
        image_->setPixmap(QPixmap::fromImage(picture_));
        image_->resize(picture_.size());
    }
    zoomLabel_->setText(zoom_ == 1 ? QStringLiteral("1 pixel a cell")
                                   : QStringLiteral("%1 pixels a cell").arg(zoom_));
    zoomIn_->setEnabled(zoom_ < LargestZoom());
    zoomOut_->setEnabled(zoom_ > 1);
    if (legend_) {
        QString text = QStringLiteral("<b>Legend</b><table>");
        for (const LegendEntry& entry : legend_()) {
            text +=
                QStringLiteral("<tr><td bgcolor=\"%1\" width=\"18\">&nbsp;</td><td>%2</td></tr>")
                    .arg(entry.colour.name(), entry.text.toHtmlEscaped());
        }
        legendLabel_->setText(text + QStringLiteral("</table>"));
    }
}

QString MapViewer::LegendText() const {
    return legendLabel_->text();
}

QString MapViewer::InspectText() const {
    return inspectLabel_->text();
}

void MapViewer::InspectAt(QPoint at) {
    if (!inspect_ || zoom_ < 1) return;
    const QString text = inspect_(at.x() / zoom_, at.y() / zoom_);
    inspectLabel_->setText(text.isEmpty() ? QStringLiteral("Nothing there.") : text);
}

bool MapViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == image_ && event->type() == QEvent::MouseButtonPress) {
        InspectAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MapViewer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
        fullScreen_->setChecked(false);
        return;
    }
    if (event->key() == Qt::Key_Plus) {
        SetZoom(zoom_ + 1);
        return;
    }
    if (event->key() == Qt::Key_Minus) {
        SetZoom(zoom_ - 1);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace common::ui
