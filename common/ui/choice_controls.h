#pragma once

#include <QCheckBox>

#include <functional>
#include <utility>
#include <vector>

#include "parameter_table.h"
#include "ui/choice_group.h"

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

    /// `group` shows the items of `parameter`.
    template <typename Parameter>
    void Bind(const ChoiceGroup& group, const Parameter& parameter) {
        readers_.push_back([&group, &parameter](Choices& choices) {
            choices.*parameter.field =
                ChosenValue(group, parameter.window, choices.*parameter.field);
        });
    }
    /// `box` is ticked when the switch's field is true.
    void Bind(const QCheckBox& box, const SwitchParameter<Choices>& parameter) {
        readers_.push_back(
            [&box, &parameter](Choices& choices) { choices.*parameter.field = box.isChecked(); });
    }

    /// The choices as the controls show them now.
    Choices Shown() const {
        Choices choices = initial_;
        for (const auto& read : readers_) read(choices);
        return choices;
    }

  private:
    Choices initial_;
    std::vector<std::function<void(Choices&)>> readers_;
};

}  // namespace common::ui
