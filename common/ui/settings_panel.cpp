#include "ui/settings_panel.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <string>

#include "tables/parameter_table.h"
#include "ui/looks.h"

namespace common::ui {

NumberField::NumberField(double low, double high, bool integral, double value, QWidget* parent)
    : QLineEdit(parent), low_(low), high_(high), integral_(integral), value_(value), shown_(value) {
    SetValue(value);
    connect(this, &QLineEdit::textEdited, this, &NumberField::OnEdited);
    connect(this, &QLineEdit::editingFinished, this, &NumberField::OnFinished);
}

double NumberField::Value() const {
    return good_ ? shown_ : value_;
}

void NumberField::SetValue(double value) {
    value_ = value;
    shown_ = value;
    setText(QString::fromStdString(common::NumberText(value)));
    Mark(true);
}

bool NumberField::Read(const QString& text, double& value) const {
    const std::string bytes = text.trimmed().toStdString();
    double number = 0.0;
    const char* end = bytes.data() + bytes.size();
    const auto [stop, error] = std::from_chars(bytes.data(), end, number);
    if (bytes.empty() || error != std::errc() || stop != end || !std::isfinite(number))
        return false;
    if (number < low_ || number > high_) return false;
    if (integral_ && number != std::floor(number)) return false;
    value = number;
    return true;
}

void NumberField::OnEdited(const QString& text) {
    const double before = Value();
    double number = 0.0;
    const bool good = Read(text, number);
    if (good) shown_ = number;
    Mark(good);
    if (Value() != before) emit ValueEdited(Value());
}

void NumberField::OnFinished() {
    if (good_) {
        value_ = shown_;
        return;
    }
    SetValue(value_);  // back to the number in force
}

void NumberField::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) event->accept();
}

void NumberField::Mark(bool good) {
    good_ = good;
    QPalette colours = palette();
    colours.setColor(QPalette::Base,
                     good ? ThemeColour(SystemColour::kWindow) : QColor(255, 200, 200));
    setPalette(colours);
    const QString range =
        QStringLiteral("%1 from %2 to %3")
            .arg(integral_ ? QStringLiteral("a whole number") : QStringLiteral("a number"))
            .arg(QString::fromStdString(common::NumberText(low_)))
            .arg(QString::fromStdString(common::NumberText(high_)));
    setToolTip(good ? range : QStringLiteral("Not taken: give ") + range);
}

SettingsPanel::SettingsPanel(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    auto* title = new QLabel(QStringLiteral("Settings: every value of the run"), this);
    title->setFont(CaptionLook().font);
    column->addWidget(title);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inside = new QWidget(scroll);
    rows_ = new QFormLayout(inside);
    rows_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    scroll->setWidget(inside);
    column->addWidget(scroll, 1);
    plotButton_ = new QPushButton(QStringLiteral("Plot"), this);
    plotButton_->setObjectName(QStringLiteral("PlotButton"));
    plotButton_->setToolTip(QStringLiteral("Back to the plot of the run"));
    column->addWidget(plotButton_);
}

NumberField* SettingsPanel::AddNumber(const QString& option, const QString& caption, double low,
                                      double high, bool integral, double value) {
    auto* field = new NumberField(low, high, integral, value, this);
    field->setObjectName(option + QStringLiteral("Field"));
    rows_->addRow(caption, field);
    connect(field, &NumberField::ValueEdited, this, &SettingsPanel::Changed);
    return field;
}

QComboBox* SettingsPanel::AddItems(const QString& option, const QString& caption,
                                   const QStringList& items, int index) {
    auto* list = new QComboBox(this);
    list->setObjectName(option + QStringLiteral("List"));
    list->addItems(items);
    list->setCurrentIndex(index);
    rows_->addRow(caption, list);
    connect(list, &QComboBox::currentIndexChanged, this, &SettingsPanel::Changed);
    return list;
}

QCheckBox* SettingsPanel::AddSwitch(const QString& option, const QString& caption, bool checked) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(option + QStringLiteral("Box"));
    box->setChecked(checked);
    rows_->addRow(box);
    connect(box, &QCheckBox::toggled, this, &SettingsPanel::Changed);
    return box;
}

}  // namespace common::ui
