#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <functional>
#include <utility>
#include <vector>

#include "tables/parameter_table.h"
#include "ui/choice_group.h"
#include "ui/settings_panel.h"

namespace common::ui {

/// The value of the item chosen in `group`, through the group's table; with no item chosen
/// (which the window cannot produce: a group always has one), `fallback`.
template <typename T, std::size_t N>
T ChosenValue(const ChoiceGroup& group, const common::ChoiceTable<T, N>& table, T fallback) {
    const int item = group.ItemIndex();
    return item >= 0 && item < table.Count() ? table.Value(item) : fallback;
}

/// A window's controls of its program's parameters (parameter_table.h): each choice group and
/// check box bound to the parameter it shows, so that the window reads its choices through the
/// parameter table. A parameter without a control keeps the value the window was opened with.
template <typename Choices>
class ChoiceControls {
  public:
    /// `initial`: the choices the window opens with (the command line's).
    explicit ChoiceControls(const Choices& initial) : initial_(initial) {}

    const Choices& Initial() const { return initial_; }

    /// `group` shows the items of `parameter`. A number field bound to the same parameter later
    /// (BindField) has the last word: it holds values between the items too.
    template <typename Parameter>
    void Bind(ChoiceGroup& group, const Parameter& parameter) {
        groups_.push_back({&parameter, &group});
        readers_.push_back([&group, &parameter](Choices& choices) {
            choices.*parameter.field =
                ChosenValue(group, parameter.window, choices.*parameter.field);
        });
    }
    /// `box` is ticked when the switch's field is true.
    void Bind(QCheckBox& box, const SwitchParameter<Choices>& parameter) {
        boxes_.push_back({&parameter, &box});
        readers_.push_back(
            [&box, &parameter](Choices& choices) { choices.*parameter.field = box.isChecked(); });
    }
    /// `field` holds the number of `parameter`, any value its option takes.
    template <typename T, std::size_t N>
    void BindField(const NumberField& field, const NumberParameter<Choices, T, N>& parameter) {
        readers_.push_back([&field, &parameter](Choices& choices) {
            choices.*parameter.field = static_cast<T>(field.Value());
        });
    }
    /// `list` shows the items of `parameter`, which has no choice group.
    template <typename T, std::size_t N>
    void BindList(const QComboBox& list, const ItemParameter<Choices, T, N>& parameter) {
        readers_.push_back([&list, &parameter](Choices& choices) {
            const int item = list.currentIndex();
            if (item >= 0 && item < parameter.window.Count())
                choices.*parameter.field = parameter.window.Value(item);
        });
    }

    /// The choice group bound to `parameter`, or nullptr.
    ChoiceGroup* GroupOf(const void* parameter) const {
        for (const auto& [bound, group] : groups_)
            if (bound == parameter) return group;
        return nullptr;
    }
    /// The check box bound to `parameter`, or nullptr.
    QCheckBox* BoxOf(const void* parameter) const {
        for (const auto& [bound, box] : boxes_)
            if (bound == parameter) return box;
        return nullptr;
    }
    bool HasBox(const void* parameter) const { return BoxOf(parameter) != nullptr; }

    /// The choices as the controls show them now.
    Choices Shown() const {
        Choices choices = initial_;
        for (const auto& read : readers_) read(choices);
        return choices;
    }

  private:
    Choices initial_;
    std::vector<std::pair<const void*, ChoiceGroup*>> groups_;
    std::vector<std::pair<const void*, QCheckBox*>> boxes_;
    std::vector<std::function<void(Choices&)>> readers_;
};

}  // namespace common::ui
