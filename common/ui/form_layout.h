#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "tables/choice_table.h"
#include "ui/canvas_view.h"
#include "ui/choice_controls.h"
#include "ui/choice_group.h"
#include "ui/counter_field.h"
#include "ui/layout.h"
#include "ui/looks.h"
#include "ui/picture_button.h"
#include "ui/plot_pane.h"
#include "ui/run_log.h"
#include "ui/settings_panel.h"
#include "ui/speed_slider.h"

class QCheckBox;
class QColor;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace common::ui {

/// UTF-8 text as a QString.
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// Fills `widget`'s background with `ground`.
void SetGround(QWidget* widget, const QColor& ground);

/// The layout of a window: builds its controls at their places of the layout table, named
/// after their layout names (the Qt objectName, which tests look up), and grows the window's
/// client area so that every control shows whole. It keeps the controls by their roles (Start,
/// End, the counters, the run logs, the world views, the plot pane, the settings panel) and the
/// ones that take no input during a run. What a control does when used is the window's: the
/// layout hands it on through the hooks below.
class FormLayout {
  public:
    // The controls by their roles, for tools that click them or read them (tests, benchmarks).
    /// The Start button (AddStartButton).
    PictureButton* StartButton() const { return startButton_; }
    /// The End button (AddEndButton).
    PictureButton* EndButton() const { return endButton_; }
    /// The counter fields (AddCounterField), in the order they were made.
    const std::vector<CounterField*>& Counters() const { return counters_; }
    /// The run logs (AddRunLog), in the order they were made.
    const std::vector<RunLog*>& RunLogs() const { return logs_; }
    /// The world views (AddCanvasView), in the order they were made.
    const std::vector<CanvasView*>& Views() const { return views_; }
    /// The plot pane (AddPlotPane), or nullptr.
    PlotPane* Pane() const { return plot_; }
    /// The settings panel (AddSettingsPanel), or nullptr.
    SettingsPanel* Settings() const { return settings_; }
    /// Shows the settings panel in the plot pane's place (true) or the plot pane (false).
    void ShowSettings(bool shown);
    /// The controls that take no input during a run (LockDuringRun), as the layout grows.
    const std::vector<QWidget*>& RunInputs() const { return runInputs_; }
    /// The button that Enter clicks when the focused control does not take Enter itself.
    QPushButton* DefaultButton() const { return defaultButton_; }

  protected:
    /// The layout of `form`, which must outlive it.
    explicit FormLayout(QWidget& form) : form_(form) {}
    virtual ~FormLayout() = default;
    FormLayout(const FormLayout&) = delete;
    FormLayout& operator=(const FormLayout&) = delete;

    // Building the layout. Each function makes a control named `name`, places it at `place`
    // within `parent` (the form when nullptr), and returns it; the parent owns it.

    /// Static text or label: `text` in `look`'s font and colours.
    QLabel* AddText(const char* name, ControlPlace place, const QString& text, const TextLook& look,
                    QWidget* parent = nullptr);
    /// A panel with a raised bevel in the scroll-bar colour; place controls within it by
    /// passing it as their parent.
    QFrame* AddPanel(const char* name, ControlPlace place, QWidget* parent = nullptr);
    /// A titled choice group; `itemIndex` is chosen at first. Disabled during a run.
    ChoiceGroup* AddChoiceGroup(const char* name, ControlPlace place, const QString& caption,
                                const QStringList& items, int columns, int itemIndex,
                                QWidget* parent = nullptr);
    /// A choice group from its table: the table's caption and item texts, with the item whose
    /// value is `value` chosen (none when no item has it).
    template <typename T, std::size_t N>
    ChoiceGroup* AddChoiceGroup(const char* name, ControlPlace place,
                                const common::ChoiceTable<T, N>& table, int columns, T value,
                                QWidget* parent = nullptr) {
        QStringList items;
        for (const auto& item : table.items) items << ToQString(item.text);
        return AddChoiceGroup(name, place, ToQString(table.caption), items, columns,
                              table.ItemOf(value), parent);
    }
    /// A choice group for a parameter of the program's table (parameter_table.h): its caption and
    /// item texts, the item of the parameter's value in `controls.Initial()` chosen, and bound
    /// to the parameter in `controls`.
    template <typename Choices, typename Parameter>
    ChoiceGroup* AddChoiceGroup(const char* name, ControlPlace place, const Parameter& parameter,
                                int columns, ChoiceControls<Choices>& controls,
                                QWidget* parent = nullptr) {
        ChoiceGroup* group = AddChoiceGroup(name, place, parameter.window, columns,
                                            controls.Initial().*parameter.field, parent);
        controls.Bind(*group, parameter);
        return group;
    }
    /// A check box for a switch of the program's table: its caption, ticked as the switch's
    /// field in `controls.Initial()`, and bound to the switch in `controls`.
    template <typename Choices>
    QCheckBox* AddCheckBox(const char* name, ControlPlace place,
                           const SwitchParameter<Choices>& parameter,
                           ChoiceControls<Choices>& controls, const TextLook& look = CaptionLook(),
                           QWidget* parent = nullptr) {
        QCheckBox* box = AddCheckBox(name, place, ToQString(parameter.caption),
                                     controls.Initial().*parameter.field, look, parent);
        controls.Bind(*box, parameter);
        return box;
    }
    /// A check box with its caption in `look`'s font and colour. Disabled during a run.
    QCheckBox* AddCheckBox(const char* name, ControlPlace place, const QString& caption,
                           bool checked, const TextLook& look = CaptionLook(),
                           QWidget* parent = nullptr);
    CounterField* AddCounterField(const char* name, ControlPlace place, QWidget* parent = nullptr);
    RunLog* AddRunLog(const char* name, ControlPlace place, RunLog::ScrollBars bars,
                      QWidget* parent = nullptr);
    /// A picture shown centred and unscaled (cut off where larger than the place).
    QLabel* AddPicture(const char* name, ControlPlace place, const QPixmap& picture,
                       QWidget* parent = nullptr);
    /// A world view with a black canvas of the place's size.
    CanvasView* AddCanvasView(const char* name, ControlPlace place, QWidget* parent = nullptr);
    /// "Start" with the green check mark; clicking it calls `start`, the program's run (inside
    /// RunGuarded). Disabled during a run.
    PictureButton* AddStartButton(const char* name, ControlPlace place, std::function<void()> start,
                                  QWidget* parent = nullptr);
    /// "End" with the exit door, the window's default button; clicking it calls EndClick().
    PictureButton* AddEndButton(const char* name, ControlPlace place, QWidget* parent = nullptr);
    /// The Speed slider (named "SpeedSlider"), whose middle position paces the run at
    /// `defaultRate` units of work per second; it sets the run's pace, live during a run.
    SpeedSlider* AddSpeedSlider(ControlPlace place, double defaultRate, QWidget* parent = nullptr);
    /// The plot pane (one per form), flushed every frame; the form grows to leave
    /// kPlotPaneMargin right of it. Each Start clears its curves; its
    /// Pause holds the run and Stop run stops it (RunStopped), after which `log` gets the line
    /// "Stopped at <setup.unit> <position's number>".
    PlotPane* AddPlotPane(const char* name, ControlPlace place, PlotSetup setup, RunLog& log,
                          CounterField& position);

    /// The settings panel over the plot pane's place (made after the plot pane and every choice
    /// group and check box of the layout): a number field for each NumberParameter of `table`
    /// (tied to its choice group when there is one: choosing an item puts its value in the
    /// field, a value between the items chooses none), and a list or a check box for each
    /// parameter without a control of the layout. Each control is bound in `controls`, so that
    /// the choices read every value as the controls show it.
    template <typename Choices, typename Table>
    SettingsPanel* AddSettingsPanel(const Table& table, ChoiceControls<Choices>& controls) {
        SettingsPanel* panel = MakeSettingsPanel();
        table.ForEach([&](const auto& parameter) { AddSetting(*panel, parameter, controls); });
        return panel;
    }

    /// Makes `widget` take no input during a run (the Add functions do this for choice
    /// groups, check boxes and Start).
    void LockDuringRun(QWidget* widget);
    /// The button that Enter clicks when the focused control does not take Enter itself
    /// (AddEndButton sets End).
    void SetDefaultButton(QPushButton* button);
    /// The widgets that show `parameter` (its choice group, its check box, its setting).
    template <typename Choices, typename Parameter>
    std::vector<QWidget*> WidgetsOf(const Parameter& parameter,
                                    const ChoiceControls<Choices>& controls) const {
        std::vector<QWidget*> widgets;
        if (QWidget* group = controls.GroupOf(&parameter)) widgets.push_back(group);
        if (QWidget* box = controls.BoxOf(&parameter)) widgets.push_back(box);
        if (settings_ != nullptr) {
            const QString option = ToQString(parameter.option);
            for (const char* kind : {"Field", "List", "Box"})
                if (auto* widget = settings_->findChild<QWidget*>(option + QString::fromUtf8(kind)))
                    widgets.push_back(widget);
        }
        return widgets;
    }

  private:
    // What the window does when its controls are used.
    /// A choice group, check box or setting changed its value (by the user or the program).
    virtual void ChoicesChangedByControls() = 0;
    /// End was clicked.
    virtual void EndClicked() = 0;
    /// The Speed slider is made: it paces the runs.
    virtual void SpeedSliderMade(SpeedSlider& slider) = 0;
    /// The plot pane is made, with the run log that gets the stop line and the counter that says
    /// where the run is.
    virtual void PlotPaneMade(PlotPane& pane, RunLog& log, CounterField& position) = 0;

    SettingsPanel* MakeSettingsPanel();
    /// A setting's control in the panel, bound to it (see AddSettingsPanel).
    template <typename Choices, typename T, std::size_t N>
    void AddSetting(SettingsPanel& panel, const NumberParameter<Choices, T, N>& parameter,
                    ChoiceControls<Choices>& controls) {
        const QString option = ToQString(parameter.option);
        const QString caption =
            parameter.window.caption.empty() ? option : ToQString(parameter.window.caption);
        NumberField* field =
            panel.AddNumber(option, caption, static_cast<double>(parameter.range.low),
                            static_cast<double>(parameter.range.high), std::is_integral_v<T>,
                            static_cast<double>(controls.Initial().*parameter.field));
        LockDuringRun(field);
        controls.BindField(*field, parameter);
        ChoiceGroup* group = controls.GroupOf(&parameter);
        if (group == nullptr) return;
        for (int item = 0; item < group->Count() && item < parameter.window.Count(); ++item) {
            const double value = static_cast<double>(parameter.window.Value(item));
            QObject::connect(
                group->Item(item), &QAbstractButton::toggled, field, [this, field, value](bool on) {
                    if (!on || field->Value() == value) return;
                    field->SetValue(value);
                    ChoicesChangedByControls();  // the field, read last, holds the value now
                });
        }
        QObject::connect(field, &NumberField::ValueEdited, group,
                         [group, &parameter](double value) {
                             group->SetItemIndex(parameter.window.ItemOf(static_cast<T>(value)));
                         });
    }
    template <typename Choices, typename T, std::size_t N>
    void AddSetting(SettingsPanel& panel, const ItemParameter<Choices, T, N>& parameter,
                    ChoiceControls<Choices>& controls) {
        if (controls.GroupOf(&parameter) != nullptr) return;  // its group holds every value
        QStringList items;
        for (const auto& item : parameter.window.items) items << ToQString(item.option);
        const QString option = ToQString(parameter.option);
        QComboBox* list = panel.AddItems(
            option, parameter.window.caption.empty() ? option : ToQString(parameter.window.caption),
            items, parameter.window.ItemOf(controls.Initial().*parameter.field));
        LockDuringRun(list);
        controls.BindList(*list, parameter);
    }
    template <typename Choices>
    void AddSetting(SettingsPanel& panel, const SwitchParameter<Choices>& parameter,
                    ChoiceControls<Choices>& controls) {
        if (controls.HasBox(&parameter)) return;
        QCheckBox* box = panel.AddSwitch(ToQString(parameter.option), ToQString(parameter.caption),
                                         controls.Initial().*parameter.field);
        LockDuringRun(box);
        controls.Bind(*box, parameter);
    }

    /// Places `widget` and names it; grows the client area to show it when it is the form's.
    void Place(QWidget* widget, const char* name, ControlPlace place);
    QWidget* ParentOr(QWidget* parent) { return parent != nullptr ? parent : &form_; }

    QWidget& form_;
    std::vector<QWidget*> runInputs_;
    std::vector<CounterField*> counters_;
    std::vector<RunLog*> logs_;
    std::vector<CanvasView*> views_;
    PlotPane* plot_ = nullptr;
    SettingsPanel* settings_ = nullptr;
    QPushButton* defaultButton_ = nullptr;
    PictureButton* startButton_ = nullptr;
    PictureButton* endButton_ = nullptr;
};

}  // namespace common::ui
