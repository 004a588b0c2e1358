#include "ui/form_layout.h"

#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace common::ui {

namespace {

constexpr const char* kSpeedSliderName = "SpeedSlider";

}  // namespace

void SetGround(QWidget* widget, const QColor& ground) {
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, ground);
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
}

void FormLayout::Place(QWidget* widget, const char* name, ControlPlace place) {
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(place.left, place.top, place.width, place.height);
    if (widget->parentWidget() == &form_) {
        form_.resize(std::max(form_.width(), place.Right()),
                     std::max(form_.height(), place.Bottom()));
    }
}

QLabel* FormLayout::AddText(const char* name, ControlPlace place, const QString& text,
                            const TextLook& look, QWidget* parent) {
    auto* label = new QLabel(text, ParentOr(parent));
    label->setFont(look.font);
    label->setAlignment(look.alignment);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, look.ink);
    label->setPalette(colours);
    if (look.ground) SetGround(label, *look.ground);
    Place(label, name, place);
    return label;
}

QFrame* FormLayout::AddPanel(const char* name, ControlPlace place, QWidget* parent) {
    auto* panel = new QFrame(ParentOr(parent));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    SetGround(panel, ThemeColour(SystemColour::kScrollBar));
    Place(panel, name, place);
    return panel;
}

ChoiceGroup* FormLayout::AddChoiceGroup(const char* name, ControlPlace place,
                                        const QString& caption, const QStringList& items,
                                        int columns, int itemIndex, QWidget* parent) {
    auto* group = new ChoiceGroup(caption, items, columns, ParentOr(parent));
    group->SetItemIndex(itemIndex);
    for (int item = 0; item < group->Count(); ++item) {
        QObject::connect(group->Item(item), &QAbstractButton::toggled, &form_, [this](bool on) {
            if (on) ChoicesChangedByControls();
        });
    }
    Place(group, name, place);
    LockDuringRun(group);
    return group;
}

QCheckBox* FormLayout::AddCheckBox(const char* name, ControlPlace place, const QString& caption,
                                   bool checked, const TextLook& look, QWidget* parent) {
    auto* box = new QCheckBox(caption, ParentOr(parent));
    box->setChecked(checked);
    box->setFont(look.font);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Active, QPalette::WindowText, look.ink);
    colours.setColor(QPalette::Inactive, QPalette::WindowText, look.ink);
    box->setPalette(colours);
    // Opaque like the choice groups: over a panel it shows its parent's ground, not the panel's.
    box->setAutoFillBackground(true);
    if (look.ground) SetGround(box, *look.ground);
    QObject::connect(box, &QCheckBox::toggled, &form_, [this] { ChoicesChangedByControls(); });
    Place(box, name, place);
    LockDuringRun(box);
    return box;
}

CounterField* FormLayout::AddCounterField(const char* name, ControlPlace place, QWidget* parent) {
    auto* field = new CounterField(ParentOr(parent));
    Place(field, name, place);
    counters_.push_back(field);
    return field;
}

RunLog* FormLayout::AddRunLog(const char* name, ControlPlace place, RunLog::ScrollBars bars,
                              QWidget* parent) {
    auto* log = new RunLog(bars, ParentOr(parent));
    Place(log, name, place);
    logs_.push_back(log);
    return log;
}

QLabel* FormLayout::AddPicture(const char* name, ControlPlace place, const QPixmap& picture,
                               QWidget* parent) {
    auto* label = new QLabel(ParentOr(parent));
    label->setPixmap(picture);
    label->setAlignment(Qt::AlignCenter);
    label->setScaledContents(false);
    Place(label, name, place);
    return label;
}

CanvasView* FormLayout::AddCanvasView(const char* name, ControlPlace place, QWidget* parent) {
    auto* view = new CanvasView(place.width, place.height, ParentOr(parent));
    Place(view, name, place);
    views_.push_back(view);
    return view;
}

PictureButton* FormLayout::AddStartButton(const char* name, ControlPlace place,
                                          std::function<void()> start, QWidget* parent) {
    auto* button = new PictureButton(QStringLiteral("Start"), CheckMarkPicture(), ParentOr(parent));
    Place(button, name, place);
    LockDuringRun(button);
    QObject::connect(button, &QPushButton::clicked, &form_, std::move(start));
    startButton_ = button;
    return button;
}

PictureButton* FormLayout::AddEndButton(const char* name, ControlPlace place, QWidget* parent) {
    auto* button = new PictureButton(QStringLiteral("End"), ExitDoorPicture(), ParentOr(parent));
    Place(button, name, place);
    SetDefaultButton(button);
    QObject::connect(button, &QPushButton::clicked, &form_, [this] { EndClicked(); });
    endButton_ = button;
    return button;
}

SpeedSlider* FormLayout::AddSpeedSlider(ControlPlace place, double defaultRate, QWidget* parent) {
    auto* slider = new SpeedSlider(defaultRate, ParentOr(parent));
    Place(slider, kSpeedSliderName, place);
    SpeedSliderMade(*slider);
    return slider;
}

PlotPane* FormLayout::AddPlotPane(const char* name, ControlPlace place, PlotSetup setup,
                                  RunLog& log, CounterField& position) {
    auto* pane = new PlotPane(std::move(setup), &form_);
    Place(pane, name, place);
    form_.resize(std::max(form_.width(), place.Right() + kPlotPaneMargin), form_.height());
    plot_ = pane;
    PlotPaneMade(*pane, log, position);
    return pane;
}

SettingsPanel* FormLayout::MakeSettingsPanel() {
    auto* panel = new SettingsPanel(&form_);
    panel->setObjectName(QStringLiteral("SettingsPanel"));
    if (plot_ != nullptr) panel->setGeometry(plot_->geometry());
    SetGround(panel, ThemeColour(SystemColour::kButtonFace));
    panel->hide();
    QObject::connect(panel, &SettingsPanel::Changed, &form_,
                     [this] { ChoicesChangedByControls(); });
    QObject::connect(panel->PlotButton(), &QPushButton::clicked, &form_,
                     [this] { ShowSettings(false); });
    settings_ = panel;
    return panel;
}

void FormLayout::ShowSettings(bool shown) {
    if (settings_ == nullptr) return;
    settings_->setVisible(shown);
    settings_->raise();
    if (plot_ != nullptr) plot_->setVisible(!shown);
}

void FormLayout::LockDuringRun(QWidget* widget) {
    runInputs_.push_back(widget);
}

void FormLayout::SetDefaultButton(QPushButton* button) {
    if (defaultButton_ != nullptr) defaultButton_->setDefault(false);
    defaultButton_ = button;
    if (button != nullptr) button->setDefault(true);
}

}  // namespace common::ui
